#pragma once

#include <cstddef>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace platform::net {

// HTTP header fields in the order they were first given. Names keep the spelling they came with
// and compare without regard to case; each name appears once, repeated values joined by ", ".
class HTTPHeaderFields {
 public:
  using Field = std::pair<std::string, std::string>;

  HTTPHeaderFields() = default;
  HTTPHeaderFields(std::initializer_list<Field> fields);

  // Replaces the value of that field, taking this spelling of the name.
  void set(std::string_view name, std::string_view value);
  // Appends to the value of that field, as HTTP allows for a repeated field.
  void add(std::string_view name, std::string_view value);
  // Appends a folded line's text to the value of that field, after a blank.
  void continueValue(std::string_view name, std::string_view text);
  void remove(std::string_view name);

  std::optional<std::string> value(std::string_view name) const;
  bool contains(std::string_view name) const;
  const std::vector<Field>& fields() const { return fields_; }

  static bool namesEqual(std::string_view a, std::string_view b);

 private:
  // A reply may carry many fields: each is found through its lower-cased name, not by a walk.
  static std::string key(std::string_view name);
  Field* find(std::string_view name);
  const Field* find(std::string_view name) const;
  void append(std::string_view name, std::string_view separator, std::string_view text);

  std::vector<Field> fields_;
  std::unordered_map<std::string, std::size_t> positions_;
};

}  // namespace platform::net
