#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/objectstore/ManagedObject.h"

namespace platform::objectstore {
class ManagedObjectContext;
}

namespace searchkit {

// What every row of the store's entities shares: how it is inserted and how its attributes read.
class StoreRow : public platform::objectstore::ManagedObject {
 public:
  explicit StoreRow(std::string entityName) : ManagedObject(std::move(entityName)) {}

 protected:
  // A new row of the entity in the context, on its queue; never saved. None, logged, when the model
  // lacks the entity.
  static std::shared_ptr<platform::objectstore::ManagedObject> insertRow(
      platform::objectstore::ManagedObjectContext& context, const std::string& entityName);

  std::optional<std::string> optionalText(const std::string& key) const;
  bool boolValue(const std::string& key) const { return int64Value(key) != 0; }
  // An absent text leaves the attribute absent.
  void setText(const std::string& key, const std::optional<std::string>& text);
};

}  // namespace searchkit
