/*
 * Supplies what the entity classes build on: an insert that logs when no row comes back, and text
 * access that keeps an absent text apart from an empty one.
 */
#include "search_ui/DataStore/StoreRow.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {

std::shared_ptr<platform::objectstore::ManagedObject> StoreRow::insertRow(
    platform::objectstore::ManagedObjectContext& context, const std::string& entityName) {
  auto row = context.insertNewObject(entityName);
  // Only logged: the null travels on through insertInto to make, which returns it to its caller.
  if (!row) SearchKitLogger::errorLog("Unable to find Entity name!");
  return row;
}

std::optional<std::string> StoreRow::optionalText(const std::string& key) const {
  const auto stored = value(key);
  // An empty string is still returned as a text; only a value of another kind, or none, gives
  // nullopt.
  if (const auto* text = std::get_if<std::string>(&stored)) return *text;
  return std::nullopt;
}

// None means no write, so on a row that already holds a text the old text stays; this cannot be
// used to clear an attribute.
void StoreRow::setText(const std::string& key, const std::optional<std::string>& text) {
  if (text) setValue(key, *text);
}

}  // namespace searchkit
