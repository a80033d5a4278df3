/*
 * Creates a folder row tied to its mail account by number alone; nothing here checks that a
 * QuilloAccounts row with that account_id exists.
 */
#include "search_ui/DataStore/QuilloAcntFolders.h"

namespace searchkit {

std::shared_ptr<QuilloAcntFolders> QuilloAcntFolders::make(
    std::int64_t folderID, const std::string& folderName, std::int64_t accountID,
    platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("folder_id", folderID);
  row->setValue("folder_name", folderName);
  row->setValue("account_id", accountID);
  return row;
}

}  // namespace searchkit
