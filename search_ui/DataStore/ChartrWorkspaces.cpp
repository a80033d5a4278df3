/*
 * Creates one reporting-workspace row in the caller's context, or returns nullptr with no value
 * set when the insert gives null.
 */
#include "search_ui/DataStore/ChartrWorkspaces.h"

namespace searchkit {

std::shared_ptr<ChartrWorkspaces> ChartrWorkspaces::make(
    std::int64_t workspaceID, std::int32_t displayOrder, const std::string& workspaceName,
    std::int16_t workspaceType, bool isDefault, std::int64_t userAccountKUID,
    platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("workspace_id", workspaceID);
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("workspace_name", workspaceName);
  row->setValue("workspace_type", std::int64_t{workspaceType});
  // The flag is kept here, unlike in BlastrModules::make, because is_default() reads it back.
  row->setValue("is_default", isDefault);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
