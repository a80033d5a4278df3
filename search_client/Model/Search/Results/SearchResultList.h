#pragma once

#include <memory>
#include <vector>

#include "search_client/Model/Search/Results/FailedSearchResult.h"

namespace searchclient {

// What a service's parse entry makes of one portal's result items: the records and the items
// that lacked a required key, each in the order of the items.
template <typename Record>
struct SearchResultList {
  std::vector<std::shared_ptr<Record>> results;
  std::vector<FailedSearchResult> failedResults;
};

}  // namespace searchclient
