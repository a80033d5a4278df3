#pragma once

#include "search_client/Model/APIRequestError.h"

namespace searchclient {

// The error of the search and streamed-search families.
class SearchError : public APIRequestError {
 public:
  using APIRequestError::APIRequestError;
};

}  // namespace searchclient
