/*
 * Prepares the guest's tab shell once its view has loaded: it uses up a pending screen request,
 * picks the opening tab and styles the tab bar and the navigation title.
 */
#include "app/PVGuestTabBarController.h"

#include "app/AppAssets.h"
#include "app/PVUIUtil.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBar.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kNavigationTitleSize = 19;

}  // namespace

void PVGuestTabBarController::viewDidLoad() {
  ui::TabBarController::viewDidLoad();
  // It opens there anyway, so the request is simply used up.
  PVUIUtil::takeFlag("showTPAScreen");
  setSelectedIndex(kAuthenticatorTab);
  tabBar()->setUnselectedItemTintColor(ui::Color::named("PVTabUnselectedColor"));
  // The title is styled only when the shell sits in a navigation stack. A missing named colour
  // falls back to black.
  if (const auto navigation = navigationController()) {
    ui::TextAttributes title;
    title.font = AppAssets::font("NunitoSans-ExtraBold", kNavigationTitleSize);
    title.foregroundColor = ui::Color::named("PVDarkTitle").value_or(ui::Color::black());
    navigation->navigationBar()->setTitleTextAttributes(std::move(title));
  }
}

}  // namespace keyvant
