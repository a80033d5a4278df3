#pragma once

#include <initializer_list>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <utility>

namespace localkelo {

// The JSON type a member of a request body must have; the phone sends flags as "true"/"false"
// texts except where a boolean is asked for.
enum class ValueKind { integer, text, boolean, flagText };

// A request body of one top-level key naming the resource, whose value is an object of fields.
class ResourceBody {
 public:
  // The fields, when `body` is exactly {resource: {...}}.
  static std::optional<nlohmann::json> fields(const std::string& body, const char* resource);
  // Whether `fields` has exactly these members, each of its kind.
  static bool hasExactly(const nlohmann::json& fields,
                         std::initializer_list<std::pair<const char*, ValueKind>> members);
};

}  // namespace localkelo
