#pragma once

#include <optional>
#include <string>

namespace kanalytics {

// The host catalogue's answer for one named event: its id as text, or none.
struct KAPrivateObject {
  std::optional<std::string> value;
};

}  // namespace kanalytics
