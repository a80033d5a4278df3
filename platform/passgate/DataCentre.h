#pragma once

#include <map>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"

namespace platform::passgate {

// Where an account's data lives: its accounts server and the hosts of its data centre, read from
// the location and location meta stored at sign-in. The meta is a JSON object from location to
// {"accounts": base URL, "hosts": {host: host in this data centre}}.
class DataCentre {
 public:
  // Absent when the meta is not JSON or has no object for the location.
  static std::optional<DataCentre> make(const std::string& location, const Data& meta);

  // "https://" and the host, without a trailing slash; absent when the meta names none.
  const std::optional<std::string>& accountsBaseURL() const { return accountsBaseURL_; }
  // The URL with its host replaced by this data centre's; unchanged for a host the data centre
  // does not list; absent when the text is not an absolute URL.
  std::optional<std::string> transform(const std::string& url) const;

 private:
  std::optional<std::string> accountsBaseURL_;
  std::map<std::string, std::string> hosts_;
};

}  // namespace platform::passgate
