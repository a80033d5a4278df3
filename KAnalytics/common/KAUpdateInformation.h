#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace kanalytics {

// The update information the analytics server sends, as the SDK reads it: the answer's "result"
// is its JSON text, and numbers, booleans and decimal texts all count as numbers, since the
// server's values come either way. The update manager and the host's own update screen (through
// the engine) read it alike.
class KAUpdateInformation {
 public:
  // The information of an answer; absent unless its "result" is the JSON text of an object nested
  // no deeper than outside JSON may be.
  static std::optional<nlohmann::json> fromAnswer(const nlohmann::json& answer);

  // A member of an object; null when absent or when `object` is no object.
  static const nlohmann::json& member(const nlohmann::json& object, const char* key);
  // 0 when absent, unreadable or beyond the 64-bit integers.
  static std::int64_t integer(const nlohmann::json& object, const char* key);
  static bool flag(const nlohmann::json& object, const char* key);
  // A text as it is, null as the empty text, anything else as its JSON.
  static std::string text(const nlohmann::json& value);
  // The details' store address without the spaces and tabs at its ends (line breaks stay).
  static std::string storeUrl(const nlohmann::json& updateDetails);
};

}  // namespace kanalytics
