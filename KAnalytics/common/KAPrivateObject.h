#pragma once

#include <optional>
#include <string>
#include <utility>

namespace kanalytics {

// The host catalogue's answer for one event: its id when asked by name, its group and event names
// when asked by id.
struct KAPrivateObject {
  KAPrivateObject() = default;
  // An answer by name: the id alone.
  explicit KAPrivateObject(std::optional<std::string> value) : value(std::move(value)) {}
  // An answer by id: the names alone.
  KAPrivateObject(std::optional<std::string> group, std::optional<std::string> event)
      : group(std::move(group)), event(std::move(event)) {}

  std::optional<std::string> value;
  std::optional<std::string> group;
  std::optional<std::string> event;
};

}  // namespace kanalytics
