#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "search_ui/DataStore/StoreEntity.h"

namespace searchkit {

// A search the user saved from the results screen.
class SavedSearches final : public StoreEntity<SavedSearches> {
 public:
  static constexpr const char* kEntityName = "SavedSearches";

  // Inserts a row into the context; never saves. The context comes before the portal, as callers
  // have always passed it.
  static std::shared_ptr<SavedSearches> make(const std::string& savedSearchName, const std::string& serviceName,
                                             const std::string& fullQueryStateJSON, std::int64_t lmtime,
                                             std::int64_t userAccountKUID,
                                             platform::objectstore::ManagedObjectContext& context,
                                             std::optional<std::string> portalID);

  std::optional<std::string> portal_id() const { return optionalText("portal_id"); }
  std::int64_t account_kuid() const { return int64Value("account_kuid"); }
  std::optional<std::string> query_state_json() const { return optionalText("query_state_json"); }
  std::optional<std::string> saved_search_name() const { return optionalText("saved_search_name"); }
  std::optional<std::string> service_name() const { return optionalText("service_name"); }
  std::int64_t lmtime() const { return int64Value("lmtime"); }
};

}  // namespace searchkit
