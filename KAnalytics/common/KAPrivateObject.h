#pragma once

#include <optional>
#include <string>

namespace kanalytics {

// The host catalogue's answer for one event: its id when asked by name, its group and event names
// when asked by id.
struct KAPrivateObject {
  std::optional<std::string> value;
  std::optional<std::string> group;
  std::optional<std::string> event;
};

}  // namespace kanalytics
