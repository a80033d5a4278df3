/*
 * Creates a folder row in the given context and fills its columns, including the team and account
 * it belongs to; saving is left to the caller.
 */
#include "search_ui/DataStore/VaultoFolders.h"

namespace searchkit {

std::shared_ptr<VaultoFolders> VaultoFolders::make(const std::string& folder_id, std::int32_t displayOrder,
                                                   const std::string& folder_name, const std::string& team_id,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  // Nothing is written when the insert fails, and the caller gets null.
  if (!row) return nullptr;
  row->setValue("folder_id", folder_id);
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("folder_name", folder_name);
  // The team's id as text, the form VaultoTeams stores too.
  row->setValue("team_id", team_id);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
