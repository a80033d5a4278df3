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
};

}  // namespace platform
