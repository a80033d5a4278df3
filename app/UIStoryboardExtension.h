#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Storyboard.h"
#include "platform/ui/ViewController.h"

namespace keyvant {

// The app's additions to storyboards.
class UIStoryboardExtension {
 public:
  // The app's storyboard for this device: "PVIPad" on a pad, else "Main"; absent when the app
  // has not registered it.
  static std::optional<platform::ui::Storyboard> currentStoryboard();

  // The scene's screen from the current storyboard; null without the storyboard or the scene, or
  // when the screen is not a `Screen`.
  template <class Screen = platform::ui::ViewController>
  static std::shared_ptr<Screen> instantiate(const std::string& identifier) {
    const auto storyboard = currentStoryboard();
    return storyboard ? storyboard->instantiate<Screen>(identifier) : nullptr;
  }
  // The scene from `screen`'s own storyboard, else from the current one.
  template <class Screen = platform::ui::ViewController>
  static std::shared_ptr<Screen> instantiate(const std::string& identifier, const platform::ui::ViewController& screen) {
    const auto own = screen.storyboard();
    return own ? own->instantiate<Screen>(identifier) : instantiate<Screen>(identifier);
  }
};

}  // namespace keyvant
