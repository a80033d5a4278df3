#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace platform::objectstore {

class ManagedObject;

// An attribute's value; monostate is absent (NULL).
using Value = std::variant<std::monostate, std::int64_t, double, std::string, bool>;

enum class AttributeType { integer, real, text, boolean };

struct Attribute {
  std::string name;
  AttributeType type = AttributeType::text;
};

struct EntityDescription {
  std::string name;
  std::vector<Attribute> attributes;
  // Makes the entity's class; a plain object when absent.
  std::function<std::shared_ptr<ManagedObject>()> make;
};

// The entities of a store and the version of their schema: a store of an older version gains the
// new attributes in place.
struct ObjectModel {
  std::int64_t version = 1;
  std::vector<EntityDescription> entities;

  const EntityDescription* entity(const std::string& name) const;
};

// Equal numbers compare equal whatever their type; absent is below everything.
bool valuesEqual(const Value& left, const Value& right);
bool valueLess(const Value& left, const Value& right);

}  // namespace platform::objectstore
