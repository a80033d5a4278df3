/*
 * Builds an in-app browser coloured to match the framework and presents it on the topmost screen.
 * The system version decides which initialiser, colour source and tinting call are used.
 */
#include "search_ui/Utils/URLExtensions.h"

#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/ApplicationExtensions.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;
using platform::web::BrowserViewController;

constexpr int kReaderModeSystem = 11;
constexpr int kPreferredTintSystem = 10;
constexpr int kDynamicColorSystem = 13;

std::shared_ptr<BrowserViewController> makeBrowser(const platform::URL& url) {
  // From this version on the bar colour comes from the kit's configuration, or its default, as a
  // light and dark pair; below it, from the current theme as a single colour.
  if (ui::SystemVersion::isAtLeast(kReaderModeSystem)) {
    auto browser = std::make_shared<BrowserViewController>(url, BrowserViewController::Configuration{true});
    const auto bar = KeloSearchKit::sharedInstance()
                         ->searchKitConfigOrDefault()
                         ->getSearchKitNavigationBarConfig()
                         ->navigationBarTintColor();
    // Below version 13 the light colour is taken without asking for the style. From 13 on, any
    // style other than light gets the dark colour.
    const bool light = !ui::SystemVersion::isAtLeast(kDynamicColorSystem) ||
                       browser->traitCollection().userInterfaceStyle == ui::UserInterfaceStyle::light;
    browser->setPreferredBarTintColor(light ? bar.light : bar.dark);
    browser->setPreferredControlTintColor(ui::Color::white());
    return browser;
  }
  auto browser = std::make_shared<BrowserViewController>(url);
  const auto themeBar = ThemeService::sharedInstance().theme()->navigationBarTintColor();
  if (ui::SystemVersion::isAtLeast(kPreferredTintSystem)) {
    browser->setPreferredBarTintColor(themeBar);
  } else {
    // Below version 10 the theme colour goes on the browser's view as its tint, in place of the
    // preferred bar colour.
    browser->view()->setTintColor(themeBar);
  }
  return browser;
}

}  // namespace

void openInSafariExtension(const platform::URL& url) {
  const auto window = ui::Application::shared().keyWindow();
  // Without a key window the search starts from nullptr. The browser is built only once a screen
  // is found, so a call that cannot present reads no configuration or theme.
  const auto top = topViewController(window ? window->rootViewController() : nullptr);
  if (!top) return;
  top->present(makeBrowser(url), true);
}

}  // namespace searchkit
