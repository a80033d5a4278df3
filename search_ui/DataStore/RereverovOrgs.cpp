/*
 * Creates the row of one organisation for one user in the caller's context, leaving the save to
 * the caller.
 */
#include "search_ui/DataStore/RereverovOrgs.h"

namespace searchkit {

std::shared_ptr<RereverovOrgs> RereverovOrgs::make(std::int64_t orgID, std::int32_t displayOrder,
                                                   const std::string& rereverovName,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("rereverov_org_id", orgID);
  row->setValue("display_order", std::int64_t{displayOrder});
  // Despite the parameter's name, this text is the organisation's name; the name of a single
  // rereverov is kept under rereverov_name in RereverovModules.
  row->setValue("rereverov_org_name", rereverovName);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
