#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>

namespace searchclient {

// Addresses as a host's adapter rewrites them for the user's data centre, each asked for once;
// safe to use from several threads. Both frameworks keep one, for the life of the process.
class TransformedURLMemo {
 public:
  // Absent when there is no adapter to ask.
  using Rewrite = std::function<std::optional<std::string>(const std::string&)>;

  // Puts "https://" in front unless the text already contains it anywhere, then answers the
  // rewrite of that text, asking `rewrite` once per distinct text. Without an answer the text is
  // answered unrewritten and not remembered, so that a later adapter still gets asked.
  std::string transformed(const std::string& url, const Rewrite& rewrite);
  void reset();

 private:
  std::mutex mutex_;
  std::map<std::string, std::string> entries_;
};

}  // namespace searchclient
