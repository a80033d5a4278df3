#pragma once

#include <string>

namespace searchkit {

// One option: what the screen shows and what the request sends. Carries a drop-down's default into
// its constructor.
struct FilterNameAndValueModule {
  FilterNameAndValueModule(std::string name, std::string value)
      : name(std::move(name)), value(std::move(value)) {}

  std::string name;
  std::string value;
};

}  // namespace searchkit
