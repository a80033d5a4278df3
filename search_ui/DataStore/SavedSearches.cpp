/*
 * Creates the row of a saved search, with the whole query state kept as one JSON text that is
 * neither parsed nor checked here.
 */
#include "search_ui/DataStore/SavedSearches.h"

namespace searchkit {

std::shared_ptr<SavedSearches> SavedSearches::make(const std::string& savedSearchName, const std::string& serviceName,
                                                   const std::string& fullQueryStateJSON, std::int64_t lmtime,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context,
                                                   std::optional<std::string> portalID) {
  // No earlier search of the same name is looked up first, so two calls insert two rows.
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("saved_search_name", savedSearchName);
  row->setValue("service_name", serviceName);
  row->setValue("query_state_json", fullQueryStateJSON);
  row->setValue("lmtime", lmtime);
  row->setValue("account_kuid", userAccountKUID);
  // Without a portal the attribute is left unwritten instead of being set to an empty text.
  row->setText("portal_id", portalID);
  return row;
}

}  // namespace searchkit
