#pragma once

#include "search_client/Model/APIRequestError.h"

namespace searchclient {

// The error of a callout request.
class CalloutError : public APIRequestError {
 public:
  using APIRequestError::APIRequestError;
};

}  // namespace searchclient
