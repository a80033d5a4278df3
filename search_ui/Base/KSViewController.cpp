/*
 * Applies the shared styling rules to plain screens on load and again on each appearance. The
 * colours come from the virtual buttonTintColor and navBGColor, so KSQueryBaseController changes
 * the look by overriding those two while the styling steps stay the same. On load the screen also
 * becomes the navigation controller's delegate, which is what makes willShow run.
 */
#include "search_ui/Base/KSViewController.h"

#include "platform/ui/NavigationController.h"
#include "search_ui/Base/KSNavigationStyling.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

std::optional<ui::Color> KSViewController::buttonTintColor() const { return KSNavigationStyling::themeButtonColor(); }

ui::Color KSViewController::navBGColor() const { return KSNavigationStyling::themeBarColor(); }

void KSViewController::configureNavigationbar() {
  KSNavigationStyling::configureNavigationbar(*this, navBGColor(), buttonTintColor());
}

void KSViewController::configureStatusbar() { KSNavigationStyling::configureStatusbar(*this, isLightStatusBar()); }

void KSViewController::viewDidLoad() {
  ViewController::viewDidLoad();
  // The delegate is handed over as a weak pointer, so the navigation controller does not keep this
  // screen alive. A screen loaded outside a navigation controller is not registered, and
  // viewWillAppear does not try again.
  if (const auto navigation = navigationController())
    navigation->setDelegate(std::weak_ptr<ui::NavigationControllerDelegate>(sharedAs<KSViewController>()));
  configureNavigationbar();
  configureStatusbar();
}

void KSViewController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  configureNavigationbar();
  configureStatusbar();
}

ui::StatusBarStyle KSViewController::preferredStatusBarStyle() const {
  return KSNavigationStyling::preferredStatusBarStyle(isLightStatusBar(), ViewController::preferredStatusBarStyle());
}

void KSViewController::willShow(ui::NavigationController&, const std::shared_ptr<ui::ViewController>& controller,
                                bool) {
  // The host's own screen keeps its back title here, unlike under the table base, which has no
  // such exception.
  if (const auto host = KeloSearchKit::sharedInstance()->appViewController(); host && host == controller) return;
  KSNavigationStyling::dropBackTitleIfAsked(*controller);
}

std::optional<ui::Color> KSQueryBaseController::buttonTintColor() const {
  const bool themed = KeloSearchKit::sharedInstance()->isSuggestionNavColorAsThemeColor();
  // In the theme colour both arguments are white, so the buttons look the same in either
  // appearance; otherwise they are gray or white.
  return KSDynamicResolved(KSDynamicColor(themed ? ui::Color::white() : ui::Color::gray(), ui::Color::white()));
}

ui::Color KSQueryBaseController::navBGColor() const {
  if (KeloSearchKit::sharedInstance()->isSuggestionNavColorAsThemeColor()) return KSNavigationStyling::themeBarColor();
  return ThemeService::sharedInstance().theme()->viewBackGroundColor();
}

void KSQueryBaseController::viewWillAppear(bool animated) {
  KSViewController::viewWillAppear(animated);
  configureNavigationbar();
}

}  // namespace searchkit
