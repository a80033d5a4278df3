#pragma once

#include <string>

#include "search_client/Model/APIRequestErrorCode.h"

namespace searchclient {

// The one error every request of the client hands to its caller; each request family derives its
// own type from it, adding nothing, so callers tell the families apart by type and outcomes by code.
class APIRequestError {
 public:
  APIRequestError() = default;
  APIRequestError(APIRequestErrorCode errorCode, std::string cause);

  APIRequestErrorCode getErrorCode() const { return apiRequestErrorCode_; }
  const std::string& getErrorCause() const { return errorCause_; }

  // For log lines: the code's message and the cause.
  std::string description() const;

  bool operator==(const APIRequestError&) const = default;

 private:
  APIRequestErrorCode apiRequestErrorCode_ = APIRequestErrorCode::SUCCESS;
  std::string errorCause_ = "Error cause not available";
};

}  // namespace searchclient
