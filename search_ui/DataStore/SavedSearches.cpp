#include "search_ui/DataStore/SavedSearches.h"

#include "platform/objectstore/ManagedObjectContext.h"

namespace searchkit {

std::shared_ptr<SavedSearches> SavedSearches::make(const std::string& savedSearchName, const std::string& serviceName,
                                                   const std::string& fullQueryStateJSON, std::int64_t lmtime,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context,
                                                   std::optional<std::string> portalID) {
  auto row = std::dynamic_pointer_cast<SavedSearches>(context.insertNewObject(kEntityName));
  if (!row) return nullptr;
  row->setValue("saved_search_name", savedSearchName);
  row->setValue("service_name", serviceName);
  row->setValue("query_state_json", fullQueryStateJSON);
  row->setValue("lmtime", lmtime);
  row->setValue("account_kuid", userAccountKUID);
  if (portalID) row->setValue("portal_id", *portalID);
  return row;
}

std::optional<std::string> SavedSearches::optionalText(const std::string& key) const {
  const auto stored = value(key);
  if (const auto* text = std::get_if<std::string>(&stored)) return *text;
  return std::nullopt;
}

}  // namespace searchkit
