#pragma once

#include <cstddef>
#include <nlohmann/json_fwd.hpp>
#include <string_view>

#include "platform/foundation/Data.h"

namespace platform {

// JSON from outside (server replies, pushes, stored records) nested deeper than any real document
// is refused: copying, printing and comparing a value recurse once per level, and a few thousand
// levels overflow the stack.
class BoundedJSON {
 public:
  static constexpr std::size_t kMaxDepth = 128;

  // The document; a discarded value when the text is not JSON or nests deeper than kMaxDepth.
  static nlohmann::json parse(std::string_view text);
  static nlohmann::json parse(const Data& bytes);
  // Whether a value built elsewhere nests no deeper than kMaxDepth; walks it without recursing.
  static bool withinDepth(const nlohmann::json& value);
};

}  // namespace platform
