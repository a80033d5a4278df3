/*
 * Creates the row that says whether one service is supported and enabled for an account.
 */
#include "search_ui/DataStore/UserApps.h"

namespace searchkit {

std::shared_ptr<UserApps> UserApps::make(const std::string& serviceName, const std::string& displayName,
                                         bool isSupported, bool isEnabled, std::int64_t userAccountKUID,
                                         platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("service_name", serviceName);
  row->setValue("display_name", displayName);
  // The two flags are stored independently, so a row can be enabled yet unsupported; readers that
  // need both must test both. boolValue reads any non-zero number as true.
  row->setValue("is_supported", isSupported);
  row->setValue("is_enabled", isEnabled);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
