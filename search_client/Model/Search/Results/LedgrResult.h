#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/OrganisationModuleResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// A record of the accounting service.
class LedgrResult : public OrganisationModuleResult {
 public:
  // Fails naming "id" when it is absent or not text.
  static SearchResultOutcome<LedgrResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<LedgrResult> ledgrResultsFromResponse(const nlohmann::json& results);

  // The display text of the record's module; absent for `all`.
  std::optional<std::string> getModule() const;

  bool operator==(const LedgrResult& other) const { return entityID() == other.entityID(); }

 private:
  using OrganisationModuleResult::OrganisationModuleResult;
};

}  // namespace searchclient
