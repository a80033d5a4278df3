#pragma once

#include <functional>
#include <string>

namespace keyvant {

// One row of the settings list: its localised title, its icon's asset name and what a tap does.
struct SettingsRow {
  std::string title;
  std::string imageName;
  std::function<void()> action;
};

}  // namespace keyvant
