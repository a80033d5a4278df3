#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace platform::web {

// Reads one script string literal, as a script engine would, for the web view's few known scripts.
class JavaScriptStringLiteral {
 public:
  // `text` starts with the literal's quote (single or double). The value, in UTF-8, with `end` just
  // past the closing quote; absent when the literal is malformed: unterminated, a raw line break,
  // or a bad escape.
  static std::optional<std::string> read(std::string_view text, std::size_t& end);
};

}  // namespace platform::web
