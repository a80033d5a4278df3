/*
 * Creates a module row that keeps three separate texts for one module, none of them derived from
 * another.
 */
#include "search_ui/DataStore/SalixModules.h"

namespace searchkit {

// The three texts are neighbouring parameters of the same type, so swapped arguments still
// compile; the order is name, query name, display name.
std::shared_ptr<SalixModules> SalixModules::make(std::int64_t moduleID, const std::string& moduleName,
                                                 const std::string& moduleQueryName,
                                                 const std::string& moduleDisplayName,
                                                 std::int64_t userAccountKUID,
                                                 platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("module_id", moduleID);
  row->setValue("module_name", moduleName);
  row->setValue("module_query_name", moduleQueryName);
  row->setValue("module_display_name", moduleDisplayName);
  row->setValue("account_kuid", userAccountKUID);
  return row;
}

}  // namespace searchkit
