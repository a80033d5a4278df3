#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>

namespace platform {

// The JSON text of a value that may hold text from outside (a request, a command line, a file):
// bytes that are not UTF-8 are written as U+FFFD, where the library's plain dump() would throw.
struct JSONText {
  // `indent` as dump() takes it: -1 for one line.
  static std::string of(const nlohmann::json& value, int indent = -1);
  static std::string of(const nlohmann::ordered_json& value, int indent = -1);
  // `text` as this writer writes a text: bytes that are not UTF-8 as U+FFFD. For outside text that
  // is encoded some other way before it goes into JSON (percent-encoded, say).
  static std::string replacingInvalidBytes(const std::string& text);
};

}  // namespace platform
