#pragma once

#include <cstdint>
#include <initializer_list>
#include <map>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace searchclient {

// The named rules by which the client reads members of the server's JSON objects. Reading is
// lenient: a member of another JSON type counts as absent, and each rule says what it gives then.
// Keys are matched exactly, case included; anything but an object reads as an empty one.
class JSONFieldReader {
 public:
  using TextMap = std::map<std::string, std::string>;

  // The dictionary must outlive the reader.
  explicit JSONFieldReader(const nlohmann::json& dictionary);

  bool has(const char* key) const;
  // The first of `keys`, in order, that is absent.
  std::optional<std::string> firstMissing(std::initializer_list<const char*> keys) const;
  // The first of `keys`, in order, that is absent or holds no text.
  std::optional<std::string> firstMissingText(std::initializer_list<const char*> keys) const;

  // Any text as received, the empty one included.
  std::optional<std::string> text(const char* key) const;
  std::string textOr(const char* key, const std::string& fallback) const;
  std::optional<std::string> nonEmptyText(const char* key) const;
  // Any text but exactly "null".
  std::optional<std::string> notNullText(const char* key) const;
  std::optional<std::string> nonEmptyNotNullText(const char* key) const;
  // A non-empty text with its HTML character references replaced.
  std::optional<std::string> decodedText(const char* key) const;

  // A text read as a signed decimal integer (Base10Integer); absent when unparsable.
  std::optional<std::int64_t> base10(const char* key) const;
  // A JSON number that is exactly a signed 64-bit integer (55.0 is, 55.5 is not); never a Boolean
  // or a text.
  std::optional<std::int64_t> number(const char* key) const;

  // A JSON Boolean only.
  std::optional<bool> boolean(const char* key) const;
  // A JSON Boolean, or the JSON numbers 0 and 1.
  std::optional<bool> booleanOrBit(const char* key) const;
  // True exactly for the text "true".
  bool isTrueText(const char* key) const;

  // The member of any JSON type.
  const nlohmann::json* member(const char* key) const { return find(key); }
  // The member when it is an object.
  const nlohmann::json* object(const char* key) const;
  // The member when it is an object whose values are all texts.
  std::optional<TextMap> textMap(const char* key) const;
  static std::optional<TextMap> asTextMap(const nlohmann::json& value);

  // Shapes of whole values.
  static bool isArrayOfTexts(const nlohmann::json& value);
  static bool isArrayOfObjects(const nlohmann::json& value);
  // An array of objects whose values are all texts.
  static bool isArrayOfTextMaps(const nlohmann::json& value);

 private:
  const nlohmann::json* find(const char* key) const;
  const std::string* findText(const char* key) const;

  const nlohmann::json& dictionary_;
};

}  // namespace searchclient
