#pragma once

#include <string>

#include "platform/foundation/PropertyValue.h"

namespace searchclient {

// One GET to the search server: host name (no scheme), path and query parameters (texts, numbers,
// booleans or null).
class SearchAPIURLComponents {
 public:
  using Parameters = platform::PropertyValue::Dictionary;

  SearchAPIURLComponents(std::string hostURL, std::string apiPath, Parameters parameters);

  const std::string& hostURL() const { return hostURL_; }
  void setHostURL(std::string hostURL) { hostURL_ = std::move(hostURL); }
  const std::string& apiPath() const { return apiPath_; }
  void setApiPath(std::string apiPath) { apiPath_ = std::move(apiPath); }
  const Parameters& parameters() const { return parameters_; }
  void setParameters(Parameters parameters) { parameters_ = std::move(parameters); }

 private:
  std::string hostURL_;
  std::string apiPath_;
  Parameters parameters_;
};

}  // namespace searchclient
