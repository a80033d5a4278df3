#pragma once

#include <memory>

#include "platform/objectstore/Predicate.h"
#include "search_ui/DataStore/StoreRow.h"

namespace searchkit {

// The base of each entity's class: the row knows its entity's name, and the class makes its rows
// and its requests.
template <class Entity>
class StoreEntity : public StoreRow {
 public:
  StoreEntity() : StoreRow(Entity::kEntityName) {}

  // Every row of the entity, of every user: no predicate, no sort.
  static platform::objectstore::FetchRequest fetchRequest() {
    return platform::objectstore::FetchRequest{Entity::kEntityName};
  }

 protected:
  static std::shared_ptr<Entity> insertInto(platform::objectstore::ManagedObjectContext& context) {
    return std::dynamic_pointer_cast<Entity>(insertRow(context, Entity::kEntityName));
  }
};

}  // namespace searchkit
