/*
 * Builds an entity model from a property list and defines how attribute values are checked and
 * compared. Text goes through parse, which hands each entity entry to entityOf and gives up on the
 * whole model at the first entry out of shape, so a caller gets a complete model or none. The
 * value functions stand apart from parsing: they take a Value as it is, and the store calls
 * valueFits before it writes one.
 */
#include "platform/objectstore/ObjectModel.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyList.h"

namespace platform::objectstore {
namespace {

// Puts integers, doubles and booleans on one scale, with true as 1 and false as 0; absent and text
// have no number. An integer beyond 2^53 may be rounded here, so the comparisons below treat a
// pair of integers separately.
std::optional<double> numberOf(const Value& value) {
  if (const auto* integer = std::get_if<std::int64_t>(&value)) return static_cast<double>(*integer);
  if (const auto* real = std::get_if<double>(&value)) return *real;
  if (const auto* flag = std::get_if<bool>(&value)) return *flag ? 1.0 : 0.0;
  return std::nullopt;
}

template <class Integer>
bool within(std::int64_t value) {
  return value >= std::numeric_limits<Integer>::min() && value <= std::numeric_limits<Integer>::max();
}

std::optional<AttributeType> attributeTypeNamed(const std::string& name) {
  static const std::pair<const char*, AttributeType> kTypes[] = {
      {"integer16", AttributeType::integer16}, {"integer32", AttributeType::integer32},
      {"integer64", AttributeType::integer64}, {"real", AttributeType::real},
      {"text", AttributeType::text},           {"boolean", AttributeType::boolean}};
  for (const auto& [typeName, type] : kTypes) {
    if (name == typeName) return type;
  }
  return std::nullopt;
}

const std::string* textFor(const PropertyValue& dictionary, const std::string& key) {
  const auto* value = dictionary.valueForKey(key);
  return value ? value->stringValue() : nullptr;
}

const PropertyValue::Array* arrayFor(const PropertyValue& dictionary, const std::string& key) {
  const auto* value = dictionary.valueForKey(key);
  return value ? value->arrayValue() : nullptr;
}

// Absent when the name or the attribute array is missing, or when one attribute lacks a name or a
// known type: skipping just that attribute would leave a column out of the model unnoticed. An
// empty attribute array is accepted.
std::optional<EntityDescription> entityOf(const PropertyValue& entry) {
  const auto* name = textFor(entry, "name");
  const auto* attributes = arrayFor(entry, "attributes");
  if (!name || !attributes) return std::nullopt;
  EntityDescription entity{*name, {}, {}};
  for (const auto& attribute : *attributes) {
    const auto* attributeName = textFor(attribute, "name");
    const auto* typeName = textFor(attribute, "type");
    const auto type = typeName ? attributeTypeNamed(*typeName) : std::nullopt;
    if (!attributeName || !type) return std::nullopt;
    entity.attributes.push_back({*attributeName, *type});
  }
  return entity;
}

}  // namespace

std::optional<ObjectModel> ObjectModel::read(const std::filesystem::path& path) {
  const auto text = AtomicFile::read(path, AtomicFile::kDocumentBytes);
  return text ? parse(*text) : std::nullopt;
}

std::optional<ObjectModel> ObjectModel::parse(std::string_view propertyList) {
  const auto root = PropertyList::parse(propertyList);
  if (!root) return std::nullopt;
  const auto* version = root->valueForKey("version");
  const auto* entities = arrayFor(*root, "entities");
  if (!version || !version->integerValue() || !entities) return std::nullopt;
  ObjectModel model;
  model.version = *version->integerValue();
  for (const auto& entry : *entities) {
    auto entity = entityOf(entry);
    if (!entity) return std::nullopt;
    model.entities.push_back(std::move(*entity));
  }
  return model;
}

// The order of the checks matters: absent passes for every type, then text is split from the rest,
// so the switch sees only numbers and booleans. Width is tested for integers alone: 40000 fails
// integer16, which ends at 32767, and passes integer32.
bool valueFits(const Value& value, AttributeType type) {
  if (std::holds_alternative<std::monostate>(value)) return true;
  if (type == AttributeType::text) return std::holds_alternative<std::string>(value);
  if (std::holds_alternative<std::string>(value)) return false;
  const auto* integer = std::get_if<std::int64_t>(&value);
  switch (type) {
    case AttributeType::integer16:
      return !integer || within<std::int16_t>(*integer);
    case AttributeType::integer32:
      return !integer || within<std::int32_t>(*integer);
    default:
      return true;
  }
}

// The pointer leads into the attributes vector, so it lasts only until that vector changes or the
// description goes. Among duplicate names the first wins.
const Attribute* EntityDescription::attribute(const std::string& attributeName) const {
  const auto found = std::find_if(attributes.begin(), attributes.end(),
                                  [&attributeName](const Attribute& attribute) { return attribute.name == attributeName; });
  return found == attributes.end() ? nullptr : &*found;
}

const EntityDescription* ObjectModel::entity(const std::string& name) const {
  const auto found = std::find_if(entities.begin(), entities.end(),
                                  [&name](const EntityDescription& entity) { return entity.name == name; });
  return found == entities.end() ? nullptr : &*found;
}

// The integer 1, the double 1.0 and true are all equal here. Without two numbers the variant's own
// comparison decides, and there the held types must match: absent equals absent, but the text "1"
// does not equal the integer 1.
bool valuesEqual(const Value& left, const Value& right) {
  const auto leftNumber = numberOf(left);
  const auto rightNumber = numberOf(right);
  if (leftNumber && rightNumber) {
    // Integers beyond a double's precision still compare exactly.
    const auto* leftInteger = std::get_if<std::int64_t>(&left);
    const auto* rightInteger = std::get_if<std::int64_t>(&right);
    if (leftInteger && rightInteger) return *leftInteger == *rightInteger;
    return *leftNumber == *rightNumber;
  }
  return left == right;
}

// Absent comes first, then numbers and booleans, then texts in byte order. Of two absent values
// neither is less, as a sort expects of equal items.
bool valueLess(const Value& left, const Value& right) {
  if (std::holds_alternative<std::monostate>(left)) return !std::holds_alternative<std::monostate>(right);
  if (std::holds_alternative<std::monostate>(right)) return false;
  const auto* leftInteger = std::get_if<std::int64_t>(&left);
  const auto* rightInteger = std::get_if<std::int64_t>(&right);
  if (leftInteger && rightInteger) return *leftInteger < *rightInteger;
  const auto leftNumber = numberOf(left);
  const auto rightNumber = numberOf(right);
  if (leftNumber && rightNumber) return *leftNumber < *rightNumber;
  const auto* leftText = std::get_if<std::string>(&left);
  const auto* rightText = std::get_if<std::string>(&right);
  if (leftText && rightText) return *leftText < *rightText;
  // Numbers before texts.
  return leftNumber.has_value() && rightText != nullptr;
}

}  // namespace platform::objectstore
