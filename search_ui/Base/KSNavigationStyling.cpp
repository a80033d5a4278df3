/*
 * Turns the current theme and the host's configuration into bar settings for a screen. The methods
 * are static and keep nothing between calls: a screen base fetches the two colours, hands them to
 * configureNavigationbar, then calls configureStatusbar, while dropBackTitleIfAsked serves its
 * willShow callback. The bar belongs to the navigation controller, which the screens of one stack
 * share, so a screen has to style it again whenever it appears.
 */
#include "search_ui/Base/KSNavigationStyling.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SystemVersion.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

// From this system version on, configureStatusbar leaves the bar style alone and
// preferredStatusBarStyle hands back the platform's answer, so both must test the same number.
constexpr int kStatusBarFollowsSystem = 13;

std::shared_ptr<const Theme> theme() { return ThemeService::sharedInstance().theme(); }

}  // namespace

ui::Color KSNavigationStyling::themeBarColor() {
  // The theme may leave the bar colour unset; the fallback goes through searchKitConfigOrDefault,
  // so it also works while searchKitConfig is still null.
  if (auto bar = theme()->navigationBarTintColor()) return *bar;
  return KeloSearchKit::sharedInstance()->searchKitConfigOrDefault()->getSearchKitThemeColor();
}

std::optional<ui::Color> KSNavigationStyling::themeButtonColor() {
  return theme()->navigationBarButtonColor();
}

void KSNavigationStyling::configureNavigationbar(const ui::ViewController& screen, const ui::Color& barColor,
                                                 const std::optional<ui::Color>& buttonColor) {
  const auto navigation = screen.navigationController();
  if (!navigation) return;
  const auto current = theme();
  const auto& bar = navigation->navigationBar();
  bar->setBarTintColor(barColor);
  bar->setTranslucent(current->navigationBarTranslucent());
  navigation->view()->setBackgroundColor(barColor);
  // Passed on even when empty, so a theme without a button colour does not skip this step.
  bar->setTintColor(buttonColor);
  ui::TextAttributes title;
  title.foregroundColor = current->navigationTitleColor();
  title.font = current->navigationTitleFont();
  bar->setTitleTextAttributes(title);
}

void KSNavigationStyling::configureStatusbar(const ui::ViewController& screen, bool lightStatusBar) {
  if (ui::SystemVersion::isAtLeast(kStatusBarFollowsSystem)) return;
  if (const auto navigation = screen.navigationController()) {
    navigation->navigationBar()->setBarStyle(lightStatusBar ? ui::NavigationBar::BarStyle::black
                                                            : ui::NavigationBar::BarStyle::standard);
  }
}

ui::StatusBarStyle KSNavigationStyling::preferredStatusBarStyle(bool lightStatusBar,
                                                                ui::StatusBarStyle platformStyle) {
  if (ui::SystemVersion::isAtLeast(kStatusBarFollowsSystem)) return platformStyle;
  return lightStatusBar ? ui::StatusBarStyle::lightContent : ui::StatusBarStyle::automatic;
}

void KSNavigationStyling::dropBackTitleIfAsked(ui::ViewController& shown) {
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  // The title stays when there is no configuration yet or when backButtonAvailability is true;
  // only an explicit false replaces the back item.
  if (!config || config->getSearchKitNavigationBarConfig()->backButtonAvailability()) return;
  shown.navigationItem().setBackBarButtonItem(
      ui::BarButtonItem::withTitle("", ui::BarButtonItemStyle::plain));
}

}  // namespace searchkit
