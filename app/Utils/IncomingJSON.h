#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace keyvant {

// Reads values out of server replies and push payloads, which may lack any key or hold a value of
// another type: every answer is absent then, never an error. An input that is not an object has
// no keys.
class IncomingJSON {
 public:
  static std::optional<std::string> string(const nlohmann::json& object, const char* key);
  // The text, or "" where the records show a missing text as empty.
  static std::string stringOrEmpty(const nlohmann::json& object, const char* key);
  static std::optional<bool> boolean(const nlohmann::json& object, const char* key);
  // A number with an integral value inside the 64-bit range.
  static std::optional<std::int64_t> integer(const nlohmann::json& object, const char* key);
  // Any JSON number, integral or not.
  static std::optional<double> number(const nlohmann::json& object, const char* key);
  // The member when it is an object; null otherwise.
  static const nlohmann::json* object(const nlohmann::json& object, const char* key);

  // The member when it is a list of nothing but objects; null otherwise.
  static const nlohmann::json* objectList(const nlohmann::json& object, const char* key);

  // The same test for a value on its own.
  static std::optional<std::int64_t> integerValue(const nlohmann::json& value);
};

}  // namespace keyvant
