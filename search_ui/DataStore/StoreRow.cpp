#include "search_ui/DataStore/StoreRow.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {

std::shared_ptr<platform::objectstore::ManagedObject> StoreRow::insert(
    platform::objectstore::ManagedObjectContext& context, const std::string& entityName, const Values& values) {
  auto row = context.insertNewObject(entityName);
  if (!row) {
    SearchKitLogger::errorLog("Unable to find Entity name!");
    return nullptr;
  }
  for (const auto& [key, value] : values) row->setValue(key, value);
  return row;
}

}  // namespace searchkit
