/*
 * Carries the search's answer as two separately optional values, so that "not given" stays
 * distinct from a zero count or an empty list.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/APIResponse.h"

namespace searchclient {

// The answer of a related-products search: the names of the related apps.
class AppSearchResponse : public APIResponse {
 public:
  AppSearchResponse(std::optional<std::int64_t> noOfResults,
                    std::optional<std::vector<std::string>> serviceList);

  std::optional<std::int64_t> noOfResults() const { return noOfResults_; }
  void setNoOfResults(std::optional<std::int64_t> noOfResults) { noOfResults_ = noOfResults; }
  // Refers into this object: the reference ends with it and shows what a later setServiceList()
  // stores.
  const std::optional<std::vector<std::string>>& serviceList() const { return serviceList_; }
  void setServiceList(std::optional<std::vector<std::string>> serviceList) {
    serviceList_ = std::move(serviceList);
  }

 private:
  // KSAppSearchAPI leaves this absent.
  std::optional<std::int64_t> noOfResults_;
  std::optional<std::vector<std::string>> serviceList_;
};

}  // namespace searchclient
