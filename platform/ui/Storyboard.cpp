/*
 * Turns storyboard and scene names into screens through the factories in StoryboardRegistry. A
 * Storyboard holds just its name, so each request consults the registry afresh, and the initial
 * scene takes the same path as a named one.
 */
#include "platform/ui/Storyboard.h"

#include "platform/foundation/Console.h"
#include "platform/ui/StoryboardRegistry.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {

std::optional<Storyboard> Storyboard::named(const std::string& name) {
  if (!StoryboardRegistry::shared().hasStoryboard(name)) return std::nullopt;
  return Storyboard(name);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewController(const std::string& identifier) const {
  auto factory = StoryboardRegistry::shared().sceneFactory(name_, identifier);
  // The scene may be unregistered, its factory empty or the factory's result null; all three end
  // in the log line below.
  auto controller = factory && *factory ? (*factory)(*this) : nullptr;
  if (!controller) {
    Console::log("Storyboard " + name_ + " has no scene " + identifier);
    return nullptr;
  }
  // Set first so that awakeFromNib runs on a screen that knows its scene.
  controller->setStoryboard(name_, identifier);
  controller->awakeFromNib();
  return controller;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() const {
  auto identifier = StoryboardRegistry::shared().initialScene(name_);
  if (!identifier) {
    Console::log("Storyboard " + name_ + " has no initial scene");
    return nullptr;
  }
  return instantiateViewController(*identifier);
}

}  // namespace platform::ui
