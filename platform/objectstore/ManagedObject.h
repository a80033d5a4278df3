#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/objectstore/ObjectModel.h"

namespace platform::objectstore {

class ManagedObjectContext;
class PersistentStore;

// One row of an entity as a context holds it. Used on its context's queue only.
class ManagedObject {
 public:
  explicit ManagedObject(std::string entityName) : entityName_(std::move(entityName)) {}
  virtual ~ManagedObject() = default;
  ManagedObject(const ManagedObject&) = delete;
  ManagedObject& operator=(const ManagedObject&) = delete;

  const std::string& entityName() const { return entityName_; }
  // Absent for an attribute never set.
  Value value(const std::string& key) const;
  // Kept in memory until its context saves.
  void setValue(const std::string& key, Value value);
  std::int64_t int64Value(const std::string& key) const;
  std::string stringValue(const std::string& key) const;

  // Deleted in its context, or its row gone from the store (a batch delete tells no context).
  bool isDeleted() const;

 private:
  friend class ManagedObjectContext;

  std::string entityName_;
  std::map<std::string, Value> values_;
  // The same object in a parent and its children.
  std::uint64_t objectID_ = 0;
  // The row, once saved to the store.
  std::optional<std::int64_t> primaryKey_;
  std::weak_ptr<ManagedObjectContext> context_;
  std::weak_ptr<PersistentStore> store_;
  bool deleted_ = false;
};

}  // namespace platform::objectstore
