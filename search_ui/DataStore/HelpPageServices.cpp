/*
 * Creates one help-page application row from two texts, or returns nullptr with neither set when
 * the insert gives null.
 */
#include "search_ui/DataStore/HelpPageServices.h"

namespace searchkit {

std::shared_ptr<HelpPageServices> HelpPageServices::make(
    const std::string& serviceServerKey, const std::string& serviceName,
    platform::objectstore::ManagedObjectContext& context) {
  auto row = insertInto(context);
  if (!row) return nullptr;
  row->setValue("service_key", serviceServerKey);
  row->setValue("service_name", serviceName);
  return row;
}

}  // namespace searchkit
