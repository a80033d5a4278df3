/*
 * Creates one help-desk module row under its portal's number, or returns nullptr when the insert
 * gives null.
 */
#include "search_ui/DataStore/HelpaModules.h"

namespace searchkit {

std::shared_ptr<HelpaModules> HelpaModules::make(std::int16_t moduleID, const std::string& moduleName,
                                                 std::int64_t portalID,
                                                 platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  // Widened without loss to the 64-bit value that module_id() reads.
  row->setValue("module_id", std::int64_t{moduleID});
  row->setValue("module_name", moduleName);
  row->setValue("portal_id", portalID);
  return row;
}

}  // namespace searchkit
