/*
 * Creates one campaign-module row in the caller's context, then sets its values under the
 * attribute names that the header's getters read; when insertInto gives null, it returns nullptr
 * before setting any value.
 */
#include "search_ui/DataStore/BlastrModules.h"

namespace searchkit {

std::shared_ptr<BlastrModules> BlastrModules::make(std::int64_t moduleId, std::int32_t displayOrder,
                                                   const std::string& moduleName, bool /*isDefault*/,
                                                   std::int64_t userAccountKUID,
                                                   platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("module_id", moduleId);
  row->setValue("display_order", std::int64_t{displayOrder});
  row->setValue("module_name", moduleName);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
