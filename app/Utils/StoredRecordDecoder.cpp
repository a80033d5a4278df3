/*
 * Parses stored text once and hands out light containers, each pointing at one object inside the
 * shared tree. Reads pass through value, which checks presence, and typedValue, which checks the
 * type. A broken rule sets a flag common to all containers of the document and yields a default,
 * so decoding carries on and the verdict is read at the end. Nothing clears the flag once it is
 * set.
 */
#include "app/Utils/StoredRecordDecoder.h"

#include <nlohmann/json.hpp>

#include "app/Utils/IncomingJSON.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/BoundedJSON.h"

namespace keyvant {
namespace {

bool isString(const nlohmann::json& value) { return value.is_string(); }
bool isBoolean(const nlohmann::json& value) { return value.is_boolean(); }
// Accepts whole numbers as well as fractions, so a double stored as 3 is read as 3.0.
bool isNumber(const nlohmann::json& value) { return value.is_number(); }
// Uses the same conversion as the integer reads, so whatever passes here is sure to convert there.
bool isInteger(const nlohmann::json& value) { return IncomingJSON::integerValue(value).has_value(); }
bool isObject(const nlohmann::json& value) { return value.is_object(); }
bool isArray(const nlohmann::json& value) { return value.is_array(); }

}  // namespace

// `object` has to point into the tree that `document` owns. Sharing that ownership keeps the
// pointer valid after the container it came from is gone.
StoredRecordDecoder::StoredRecordDecoder(std::shared_ptr<const nlohmann::json> document,
                                         const nlohmann::json* object, std::shared_ptr<bool> failed)
    : document_(std::move(document)), object_(object), failed_(std::move(failed)) {}

StoredRecordDecoder StoredRecordDecoder::document(std::string_view text) {
  auto parsed = std::make_shared<nlohmann::json>(platform::BoundedJSON::parse(text));
  const bool readable = parsed->is_object();
  // Puts an empty object in place of any other JSON value, so keyed reads on a failed document
  // still have an object to search.
  if (!readable) *parsed = nlohmann::json::object();
  // Taken before the shared pointer is moved from in the next statement. The move leaves the tree
  // where it is, so the address stays good.
  const nlohmann::json* object = parsed.get();
  return StoredRecordDecoder(std::move(parsed), object, std::make_shared<bool>(!readable));
}

// An empty array is readable and gives an empty list, not an absent one.
std::optional<std::vector<StoredRecordDecoder>> StoredRecordDecoder::arrayDocument(std::string_view text) {
  auto parsed = std::make_shared<nlohmann::json>(platform::BoundedJSON::parse(text));
  if (!parsed->is_array()) return std::nullopt;
  // Stands over an array, so it is not for keyed reads; it supplies the shared tree and a fresh
  // flag to the element containers.
  const StoredRecordDecoder root(parsed, parsed.get(), std::make_shared<bool>(false));
  auto containers = root.objectsOf(parsed.get());
  if (root.failed()) return std::nullopt;
  return containers;
}

// The reference has to be to a value inside document_; a copy or a temporary would leave object_
// dangling.
StoredRecordDecoder StoredRecordDecoder::nested(const nlohmann::json& object) const {
  return StoredRecordDecoder(document_, &object, failed_);
}

const nlohmann::json* StoredRecordDecoder::value(const char* key, bool required) const {
  const auto found = object_->find(key);
  // The end test comes first because the end iterator must not be dereferenced.
  if (found == object_->end() || found->is_null()) {
    if (required) fail();
    return nullptr;
  }
  return &*found;
}

// Being optional excuses only a missing or null value: the text "5" under an optional integer key
// still fails the document.
const nlohmann::json* StoredRecordDecoder::typedValue(const char* key, bool required,
                                                      bool (*accepts)(const nlohmann::json&)) const {
  const nlohmann::json* found = value(key, required);
  if (found == nullptr) return nullptr;
  if (!accepts(*found)) {
    fail();
    return nullptr;
  }
  return found;
}

// An empty string may be the stored text or the default of a failed read; only failed() tells them
// apart.
std::string StoredRecordDecoder::decodeString(const char* key) const {
  const auto* found = typedValue(key, true, isString);
  return found ? found->get<std::string>() : std::string();
}

bool StoredRecordDecoder::decodeBool(const char* key) const {
  const auto* found = typedValue(key, true, isBoolean);
  return found ? found->get<bool>() : false;
}

std::int64_t StoredRecordDecoder::decodeInt64(const char* key) const {
  const auto* found = typedValue(key, true, isInteger);
  // Dereferenced without a check because isInteger has just run the same conversion on this value.
  return found ? *IncomingJSON::integerValue(*found) : 0;
}

std::optional<std::string> StoredRecordDecoder::decodeStringIfPresent(const char* key) const {
  const auto* found = typedValue(key, false, isString);
  if (found == nullptr) return std::nullopt;
  return found->get<std::string>();
}

std::optional<bool> StoredRecordDecoder::decodeBoolIfPresent(const char* key) const {
  const auto* found = typedValue(key, false, isBoolean);
  if (found == nullptr) return std::nullopt;
  return found->get<bool>();
}

std::optional<std::int64_t> StoredRecordDecoder::decodeInt64IfPresent(const char* key) const {
  const auto* found = typedValue(key, false, isInteger);
  if (found == nullptr) return std::nullopt;
  return IncomingJSON::integerValue(*found);
}

std::optional<double> StoredRecordDecoder::decodeDoubleIfPresent(const char* key) const {
  const auto* found = typedValue(key, false, isNumber);
  if (found == nullptr) return std::nullopt;
  return found->get<double>();
}

std::optional<platform::Data> StoredRecordDecoder::decodeBase64IfPresent(const char* key) const {
  const auto text = decodeStringIfPresent(key);
  if (!text) return std::nullopt;
  auto data = platform::Base64::decode(*text);
  // Without this, undecodable text would look like a missing key, as both give an absent value.
  if (!data) fail();
  return data;
}

std::optional<std::vector<std::int64_t>> StoredRecordDecoder::decodeInt64ArrayIfPresent(
    const char* key) const {
  const auto* array = typedValue(key, false, isArray);
  if (array == nullptr) return std::nullopt;
  std::vector<std::int64_t> numbers;
  for (const auto& element : *array) {
    const auto number = IncomingJSON::integerValue(element);
    // One bad element discards the list: [1, 2, 2.5] gives an absent value and a failed document,
    // not [1, 2].
    if (!number) {
      fail();
      return std::nullopt;
    }
    numbers.push_back(*number);
  }
  return numbers;
}

std::optional<StoredRecordDecoder> StoredRecordDecoder::nestedIfPresent(const char* key) const {
  const auto* object = typedValue(key, false, isObject);
  if (object == nullptr) return std::nullopt;
  return nested(*object);
}

// A missing array and an empty one both give an empty list, but the missing one also sets the
// flag.
std::vector<StoredRecordDecoder> StoredRecordDecoder::nestedArray(const char* key) const {
  return objectsOf(typedValue(key, true, isArray)).value_or(std::vector<StoredRecordDecoder>{});
}

std::optional<std::vector<StoredRecordDecoder>> StoredRecordDecoder::nestedArrayIfPresent(
    const char* key) const {
  return objectsOf(typedValue(key, false, isArray));
}

std::optional<std::vector<StoredRecordDecoder>> StoredRecordDecoder::objectsOf(
    const nlohmann::json* array) const {
  // Lets callers pass the result of typedValue straight in. If the null came from a broken rule,
  // typedValue has already set the flag.
  if (array == nullptr) return std::nullopt;
  std::vector<StoredRecordDecoder> containers;
  containers.reserve(array->size());
  for (const auto& element : *array) {
    if (!element.is_object()) {
      fail();
      return std::nullopt;
    }
    containers.push_back(nested(element));
  }
  return containers;
}

}  // namespace keyvant
