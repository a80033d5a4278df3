#pragma once

#include <string>

namespace searchclient {

// A service block of a search reply that is not in the expected form.
class SearchResponseFormatError {
 public:
  SearchResponseFormatError(std::string service, std::string msg);
  // The error of a malformed block of that service, with the service's fixed message.
  static SearchResponseFormatError invalidFormat(const std::string& serviceName);

  const std::string& serviceName() const { return serviceName_; }
  void setServiceName(std::string name) { serviceName_ = std::move(name); }
  const std::string& errorMsg() const { return errorMsg_; }
  void setErrorMsg(std::string msg) { errorMsg_ = std::move(msg); }

 private:
  std::string serviceName_;
  std::string errorMsg_;
};

}  // namespace searchclient
