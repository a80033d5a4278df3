#pragma once

#include <memory>
#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationControllerDelegate.h"
#include "search_ui/Base/KSNavigationStyling.h"

namespace searchkit {

// What the table and collection bases share over their platform screen: the host's bar styled
// from the theme's own rules on every appearance, the status bar by the screen's light-content
// rule, and, as navigation delegate, back titles dropped on every shown screen when the host asks.
template <class Screen>
class KSStyledScreen : public Screen, public platform::ui::NavigationControllerDelegate {
 public:
  using Screen::Screen;

  std::optional<platform::ui::Color> buttonTintColor() const {
    return KSNavigationStyling::themeButtonColor();
  }
  platform::ui::Color navBGColor() const { return KSNavigationStyling::themeBarColor(); }

  virtual void configureNavigationbar() {
    KSNavigationStyling::configureNavigationbar(*this, navBGColor(), buttonTintColor());
  }
  virtual void configureStatusbar() { KSNavigationStyling::configureStatusbar(*this, lightStatusBar()); }

  void viewWillAppear(bool animated) override {
    Screen::viewWillAppear(animated);
    configureNavigationbar();
    configureStatusbar();
  }
  platform::ui::StatusBarStyle preferredStatusBarStyle() const override {
    return KSNavigationStyling::preferredStatusBarStyle(lightStatusBar(), Screen::preferredStatusBarStyle());
  }
  void willShow(platform::ui::NavigationController&,
                const std::shared_ptr<platform::ui::ViewController>& controller, bool) override {
    KSNavigationStyling::dropBackTitleIfAsked(*controller);
  }

 protected:
  virtual bool lightStatusBar() const = 0;

  void becomeNavigationDelegate() {
    if (const auto navigation = this->navigationController())
      navigation->setDelegate(std::weak_ptr<platform::ui::NavigationControllerDelegate>(
          std::dynamic_pointer_cast<KSStyledScreen>(this->shared_from_this())));
  }
};

}  // namespace searchkit
