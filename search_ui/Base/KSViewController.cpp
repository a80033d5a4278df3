#include "search_ui/Base/KSViewController.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ColorExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

constexpr int kStatusBarFollowsSystem = 13;

std::shared_ptr<const Theme> theme() { return ThemeService::sharedInstance().theme(); }

// The theme's bar colour, else the host's theme colour.
ui::Color themeBarColor() {
  if (auto bar = theme()->navigationBarTintColor()) return *bar;
  return KeloSearchKit::sharedInstance()->searchKitConfigOrDefault()->getSearchKitThemeColor();
}

}  // namespace

std::optional<ui::Color> KSViewController::buttonTintColor() const { return theme()->navigationBarButtonColor(); }

ui::Color KSViewController::navBGColor() const { return themeBarColor(); }

void KSViewController::configureNavigationbar() {
  const auto current = theme();
  if (const auto navigation = navigationController()) navigation->navigationBar()->setBarTintColor(navBGColor());
  if (const auto navigation = navigationController())
    navigation->navigationBar()->setTranslucent(current->navigationBarTranslucent());
  if (const auto navigation = navigationController()) navigation->view()->setBackgroundColor(navBGColor());
  if (const auto navigation = navigationController()) navigation->navigationBar()->setTintColor(buttonTintColor());
  if (const auto navigation = navigationController()) {
    ui::TextAttributes title;
    title.foregroundColor = current->navigationTitleColor();
    title.font = current->navigationTitleFont();
    navigation->navigationBar()->setTitleTextAttributes(title);
  }
}

void KSViewController::configureStatusbar() {
  if (ui::SystemVersion::isAtLeast(kStatusBarFollowsSystem)) return;
  if (const auto navigation = navigationController()) {
    navigation->navigationBar()->setBarStyle(isLightStatusBar() ? ui::NavigationBar::BarStyle::black
                                                                : ui::NavigationBar::BarStyle::standard);
  }
}

void KSViewController::viewDidLoad() {
  ViewController::viewDidLoad();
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
  if (ui::SystemVersion::isAtLeast(kStatusBarFollowsSystem)) return ViewController::preferredStatusBarStyle();
  return isLightStatusBar() ? ui::StatusBarStyle::lightContent : ui::StatusBarStyle::automatic;
}

void KSViewController::willShow(ui::NavigationController&, const std::shared_ptr<ui::ViewController>& controller,
                                bool) {
  const auto kit = KeloSearchKit::sharedInstance();
  if (const auto host = kit->appViewController(); host && host == controller) return;
  const auto config = kit->searchKitConfig();
  // Before start-up there is no host choice to follow.
  if (!config || config->getSearchKitNavigationBarConfig()->backButtonAvailability()) return;
  controller->navigationItem().setBackBarButtonItem(ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::plain));
}

std::optional<ui::Color> KSQueryBaseController::buttonTintColor() const {
  const bool themed = KeloSearchKit::sharedInstance()->isSuggestionNavColorAsThemeColor();
  return KSDynamicResolved(KSDynamicColor(themed ? ui::Color::white() : ui::Color::gray(), ui::Color::white()));
}

ui::Color KSQueryBaseController::navBGColor() const {
  if (KeloSearchKit::sharedInstance()->isSuggestionNavColorAsThemeColor()) return themeBarColor();
  return theme()->viewBackGroundColor();
}

void KSQueryBaseController::viewWillAppear(bool animated) {
  KSViewController::viewWillAppear(animated);
  configureNavigationbar();
}

}  // namespace searchkit
