/*
 * Creates the row of one rereverov and ties it to its organisation by number.
 */
#include "search_ui/DataStore/RereverovModules.h"

namespace searchkit {

std::shared_ptr<RereverovModules> RereverovModules::make(
    std::int64_t orgId, std::int32_t displayOrder, std::int64_t rereverovID, const std::string& rereverovName,
    std::int64_t userAccountKUID, platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  // RereverovOrgs rows use the same attribute name, so the two can be matched on this id; the
  // insert does not check that such an organisation row exists.
  row->setValue("rereverov_org_id", orgId);
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("rereverov_id", rereverovID);
  row->setValue("rereverov_name", rereverovName);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
