#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace platform::objectstore {

class ManagedObject;

// An attribute's value; monostate is absent (NULL).
using Value = std::variant<std::monostate, std::int64_t, double, std::string, bool>;

// Integers are signed; a save refuses a value beyond its attribute's width.
enum class AttributeType { integer16, integer32, integer64, real, text, boolean };

struct Attribute {
  std::string name;
  AttributeType type = AttributeType::text;
};

struct EntityDescription {
  std::string name;
  std::vector<Attribute> attributes;
  // Makes the entity's class; a plain object when absent.
  std::function<std::shared_ptr<ManagedObject>()> make;

  const Attribute* attribute(const std::string& attributeName) const;
};

// The entities of a store and the version of their schema: a store of an older version gains the
// new attributes in place.
struct ObjectModel {
  std::int64_t version = 1;
  std::vector<EntityDescription> entities;

  const EntityDescription* entity(const std::string& name) const;

  // A model kept as a property list: a dictionary of "version" (integer) and "entities", an array
  // of dictionaries of "name" and "attributes", each attribute a dictionary of "name" and "type"
  // ("integer16", "integer32", "integer64", "real", "text" or "boolean"). Absent when the file
  // is missing or not of that shape. Entities are made as plain objects.
  static std::optional<ObjectModel> read(const std::filesystem::path& path);
  // The same from the file's text; absent when it is not of that shape.
  static std::optional<ObjectModel> parse(std::string_view propertyList);
};

// Whether the value fits the attribute: absent always does; an integer within its width; a
// Boolean, number or text where the attribute holds one.
bool valueFits(const Value& value, AttributeType type);

// Equal numbers compare equal whatever their type; absent is below everything.
bool valuesEqual(const Value& left, const Value& right);
bool valueLess(const Value& left, const Value& right);

}  // namespace platform::objectstore
