/*
 * Holds one object's attribute values in memory and reports edits to its context, which gathers
 * them for the next save. Typed readers go through value() and fall back to a default.
 */
#include "platform/objectstore/ManagedObject.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/PersistentStore.h"

namespace platform::objectstore {

Value ManagedObject::value(const std::string& key) const {
  const auto found = values_.find(key);
  return found == values_.end() ? Value() : found->second;
}

void ManagedObject::setValue(const std::string& key, Value value) {
  values_[key] = std::move(value);
  // Before a context has adopted the object, or after it is gone, the value is only stored.
  if (const auto context = context_.lock()) context->markUpdated(objectID_);
}

std::int64_t ManagedObject::int64Value(const std::string& key) const {
  const auto stored = value(key);
  if (const auto* integer = std::get_if<std::int64_t>(&stored)) return *integer;
  // The cast cuts toward zero, so 2.9 reads as 2; text and unset attributes read as 0.
  if (const auto* real = std::get_if<double>(&stored)) return static_cast<std::int64_t>(*real);
  if (const auto* flag = std::get_if<bool>(&stored)) return *flag ? 1 : 0;
  return 0;
}

std::string ManagedObject::stringValue(const std::string& key) const {
  const auto stored = value(key);
  const auto* text = std::get_if<std::string>(&stored);
  return text ? *text : std::string();
}

bool ManagedObject::isDeleted() const {
  if (deleted_) return true;
  const auto store = store_.lock();
  // An object without a primary key has no row to miss, so it doesn't count as deleted here.
  return primaryKey_ && store && !store->exists(entityName_, *primaryKey_);
}

}  // namespace platform::objectstore
