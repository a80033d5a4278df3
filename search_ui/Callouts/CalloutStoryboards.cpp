/*
 * Supplies the callout storyboards by class name, registering each on first request. A class name
 * is turned into a storyboard name and looked up among the kit's scenes; a known one goes through
 * `oneScene`, which registers it if needed and then fetches it from the registry like any other
 * storyboard.
 */
#include "search_ui/Callouts/CalloutStoryboards.h"

#include <functional>
#include <map>

#include "platform/ui/StoryboardRegistry.h"
#include "search_ui/Callouts/NoPreViewVC.h"
#include "search_ui/Callouts/SalixCalloutViewController.h"
#include "search_ui/Callouts/UserDetailsCalloutViewController.h"
#include "search_ui/Callouts/WebViewCalloutViewController.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// The factory makes a new screen on each call, so two requests for a scene do not share one
// controller.
template <class Screen>
ui::Storyboard::SceneFactory plain() {
  return [](const ui::Storyboard&) { return std::make_shared<Screen>(); };
}

// Each storyboard's one scene, which is also its initial one, by the class it is named after.
const std::map<std::string, ui::Storyboard::SceneFactory>& kitScenes() {
  // Built on first use. The keys are bare class names; the prefix belongs to the storyboard name
  // alone, so "NoPreViewVC" here is found under "SearchKit_NoPreViewVC" in the registry.
  static const std::map<std::string, ui::Storyboard::SceneFactory> scenes = {
      {"NoPreViewVC", plain<NoPreViewVC>()},
      {"SalixCalloutViewController", plain<SalixCalloutViewController>()},
      {"UserDetailsCalloutViewController", plain<UserDetailsCalloutViewController>()},
      {"WebViewCalloutViewController", plain<WebViewCalloutViewController>()},
  };
  return scenes;
}

}  // namespace

std::optional<ui::Storyboard> CalloutStoryboards::named(const std::string& className) {
  const auto name = storyboardName(className);
  const auto scene = kitScenes().find(className);
  // A class outside the table is only looked up, not registered, so it is found just when someone
  // else has registered its storyboard.
  if (scene == kitScenes().end()) return ui::Storyboard::named(name);
  return oneScene(name, className, scene->second);
}

std::optional<ui::Storyboard> CalloutStoryboards::oneScene(const std::string& name,
                                                           const std::string& identifier,
                                                           const ui::Storyboard::SceneFactory& factory) {
  auto& registry = ui::StoryboardRegistry::shared();
  // A storyboard already registered under the name wins, and `factory` is then ignored.
  if (!registry.hasStoryboard(name)) {
    registry.registerScene(name, identifier, factory);
    registry.setInitialScene(name, identifier);
  }
  return ui::Storyboard::named(name);
}

}  // namespace searchkit
