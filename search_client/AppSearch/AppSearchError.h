#pragma once

#include "search_client/Model/APIRequestError.h"

namespace searchclient {

// The error of the related-products search.
class AppSearchError : public APIRequestError {
 public:
  using APIRequestError::APIRequestError;
};

}  // namespace searchclient
