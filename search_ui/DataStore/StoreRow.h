#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/objectstore/ObjectModel.h"

namespace platform::objectstore {
class ManagedObject;
class ManagedObjectContext;
}  // namespace platform::objectstore

namespace searchkit {

// Makes one row of a plain entity of the store: the widget-data tables have no behaviour of their
// own, so their rows are made from attribute and value pairs.
class StoreRow {
 public:
  using Values = std::vector<std::pair<std::string, platform::objectstore::Value>>;

  // Inserted into the context, on its queue; never saved. None for an entity the model lacks.
  static std::shared_ptr<platform::objectstore::ManagedObject> insert(
      platform::objectstore::ManagedObjectContext& context, const std::string& entityName, const Values& values);
};

}  // namespace searchkit
