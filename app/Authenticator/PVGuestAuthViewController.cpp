/*
 * Styles the guest list's title, sends its sync button to the first tab, and runs a
 * pull-to-refresh sync that ends in a toast and reload or in a failure message.
 */
#include "app/Authenticator/PVGuestAuthViewController.h"

#include <nlohmann/json.hpp>

#include "app/AppAssets.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/UIViewControllerExtension.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kTitleSize = 19;
constexpr double kAppWideTitleSize = 17;

}  // namespace

void PVGuestAuthViewController::viewDidLoad() {
  AuthCodeListController::viewDidLoad();
  // Only this stack's own bar gets the 19-point title and its colour, with black standing in when
  // the named colour is not found.
  if (const auto navigation = navigationController()) {
    ui::TextAttributes title;
    title.font = AppAssets::font("NunitoSans-ExtraBold", kTitleSize);
    title.foregroundColor = ui::Color::named("PVDarkTitle").value_or(ui::Color::black());
    navigation->navigationBar()->setTitleTextAttributes(std::move(title));
  }
  // Goes to the shared appearance, so it reaches beyond this screen; it changes the font alone and
  // runs even without a navigation stack.
  ui::NavigationBar::appearance().titleTextAttributes.font =
      AppAssets::font("NunitoSans-Bold", kAppWideTitleSize);
  setTitles();
  loadCodeTable();
}

void PVGuestAuthViewController::clickSync() {
  if (const auto tabs = tabBarController()) tabs->setSelectedIndex(0);
}

void PVGuestAuthViewController::pullToRefresh() {
  AuthenticatorDataHandler::shared()->syncAuthenticatorCodesWithServer(
      [weak = std::weak_ptr<PVGuestAuthViewController>(sharedAs<PVGuestAuthViewController>())](
          std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        const auto list = weak.lock();
        if (!list) return;
        const auto table = list->tableAuthCodes.lock();
        // Ends the refresh for failures too, so it comes before the error check. Unlike the
        // signed-in list, a failure here is only shown and no passphrase is asked for.
        if (table && table->refreshControl()) table->refreshControl()->endRefreshing();
        if (error) return UIViewControllerExtension::showFailure(list, *error);
        list->showToast("Codes are now saved in cloud", true);
        list->loadCodeTable();
      });
}

}  // namespace keyvant
