#pragma once

#include <string>

#include "search_client/Model/Search/Results/SearchResultError.h"

namespace searchclient {

// A result item that was left out because it lacked a required key.
class FailedSearchResult {
 public:
  FailedSearchResult(std::string fieldName, SearchResultError errorType);

  const std::string& fieldName() const { return fieldName_; }
  const SearchResultError& errorType() const { return errorType_; }

 private:
  std::string fieldName_;
  SearchResultError errorType_;
};

}  // namespace searchclient
