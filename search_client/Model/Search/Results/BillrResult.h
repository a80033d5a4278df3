#pragma once

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "search_client/Model/Search/Results/OrganisationModuleResult.h"
#include "search_client/Model/Search/Results/SearchResultError.h"
#include "search_client/Model/Search/Results/SearchResultList.h"

namespace searchclient {

// A record of the invoicing service.
class BillrResult : public OrganisationModuleResult {
 public:
  // Fails naming "id" when it is absent or not text.
  static SearchResultOutcome<BillrResult> fromDictionary(const nlohmann::json& dictionary);
  static SearchResultList<BillrResult> billrResultsFromResponse(const nlohmann::json& results);

  // The server value of the record's module, as stored.
  std::optional<std::string> getModule() const { return module(); }

  bool operator==(const BillrResult& other) const { return entityID() == other.entityID(); }

 private:
  using OrganisationModuleResult::OrganisationModuleResult;
};

}  // namespace searchclient
