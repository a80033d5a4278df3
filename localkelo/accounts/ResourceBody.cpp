/*
 * Accepts a request body only in its exact shape: one function unwraps the single resource object,
 * the other checks the names and kinds of its members.
 */
#include "localkelo/accounts/ResourceBody.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

bool isOfKind(const nlohmann::json& value, ValueKind kind) {
  switch (kind) {
    case ValueKind::integer:
      return value.is_number_integer();
    case ValueKind::text:
      return value.is_string();
    case ValueKind::boolean:
      return value.is_boolean();
    case ValueKind::flagText:
      // Compares with JSON strings, so a real boolean true does not pass as a flag text.
      return value == "true" || value == "false";
  }
  return false;
}

}  // namespace

std::optional<nlohmann::json> ResourceBody::fields(const std::string& body, const char* resource) {
  const auto parsed = platform::BoundedJSON::parse(body);
  // The order matters: indexing a const JSON object needs the key to be present.
  if (!parsed.is_object() || parsed.size() != 1 || !parsed.contains(resource) ||
      !parsed[resource].is_object()) {
    return std::nullopt;
  }
  return parsed[resource];
}

bool ResourceBody::hasExactly(const nlohmann::json& fields,
                              std::initializer_list<std::pair<const char*, ValueKind>> members) {
  // With equal sizes, finding each listed key rules out extra ones, provided that the list names
  // no key twice.
  if (!fields.is_object() || fields.size() != members.size()) return false;
  for (const auto& [key, kind] : members) {
    if (!fields.contains(key) || !isOfKind(fields[key], kind)) return false;
  }
  return true;
}

}  // namespace localkelo
