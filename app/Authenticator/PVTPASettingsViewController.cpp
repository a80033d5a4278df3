/*
 * Shows the sync switch with the preferred account, and carries out turning sync on or off through
 * AuthenticatorDataHandler. Turning on is one request; turning off asks first, then deletes the
 * secrets and disables sync in two chained requests. Both paths begin a change under the same
 * backupChange() key and hold it until their last reply, so a path that gets no change sends
 * nothing. After a reply, the stored sync flag depends on success and on the account still being
 * signed in, while the views also need this screen alive and the account current.
 */
#include "app/Authenticator/PVTPASettingsViewController.h"

#include <nlohmann/json.hpp>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/ChangesUnderWay.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVSwitch.h"
#include "app/PVUIUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using SettingsScreen = PVTPASettingsViewController;

constexpr double kDimmedSwitchAlpha = 0.3;

}  // namespace

void SettingsScreen::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  // The row is 32 narrower than the screen, and its children are placed in the row's own
  // coordinates. On a width of 390 the row is 358 wide, the labels run from 16 to 286 and the
  // switch from 290 to 341, so the two do not overlap.
  const double width = root->bounds().size.width;
  auto syncRow = addSceneView<ui::View>(root, {{16, 24}, {width - 32, 72}});
  labelCellTitle = addSceneView<ui::Label>(syncRow, {{16, 8}, {width - 120, 24}});
  labelCellSubTitle = addSceneView<ui::Label>(syncRow, {{16, 36}, {width - 120, 28}});
  auto toggle = std::make_shared<PVSwitch>();
  toggle->setFrame({{width - 100, 20}, {51, 31}});
  toggle->setAccessibilityIdentifier("switchEnable");
  toggle->addTarget(sharedAs<SettingsScreen>(), &SettingsScreen::switchSync, ui::ControlEvent::valueChanged);
  syncRow->addSubview(toggle);
  switchEnable = toggle;
  auto accountRow = addSceneView<ui::View>(root, {{16, 112}, {width - 32, 56}});
  accountRow->setAccessibilityIdentifier("viewPreferredSyncAccount");
  viewPreferredSyncAccount = accountRow;
  labelPreferredAccount = addSceneView<ui::Label>(accountRow, {{16, 16}, {width - 64, 24}});
}

void SettingsScreen::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  navigationItem().setTitle(Localized::string("PV_authenticator_title"));
  setSceneText(labelCellTitle, Localized::string("PVSettings_authenticator_cell_title"));
  setSceneText(labelCellSubTitle, Localized::string("PVSettings_authenticator_cell_subtitle"));
  // The recogniser is made here and not in loadView, but the row it is attached to must already
  // exist, which loadView sees to.
  tapGesture = std::make_shared<ui::TapGestureRecognizer>();
  tapGesture->addTarget(sharedAs<SettingsScreen>(), &SettingsScreen::changePreferedAccount);
  if (const auto row = viewPreferredSyncAccount.lock()) row->addGestureRecognizer(tapGesture);
  if (const auto toggle = switchEnable.lock()) {
    // The switch only displays the stored state: it takes no touches and is dimmed to show it.
    toggle->setUserInteractionEnabled(false);
    toggle->setAlpha(kDimmedSwitchAlpha);
  }
}

void SettingsScreen::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // The labels are read once now and once more when a running change ends, since that change may
  // rewrite the sync flag while this screen is covered.
  setLabels();
  // A change of the backup started from a screen left runs on: this one waits for it.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
      AuthenticatorDataHandler::backupChange(), view(), [weak = std::weak_ptr<SettingsScreen>(sharedAs<SettingsScreen>())] {
        if (const auto screen = weak.lock()) screen->setLabels();
      });
}

// Brings the switch and the account label in line with what is stored. A preferred account that is
// signed in shows its e-mail. Failing that, the current account is stored as the preferred one and
// its full name is shown, or an empty text if there is no account or no profile.
void SettingsScreen::setLabels() {
  if (const auto toggle = switchEnable.lock())
    toggle->setOn(platform::UserDefaults::standard().boolForKey(PreferredSyncAccount::kAuthSyncEnable), true);
  if (const auto preferred = PreferredSyncAccount::signedInAccount())
    return setSceneText(labelPreferredAccount, preferred->userEmail.value_or(""));
  const auto current = PreferredSyncAccount::storeCurrentAccount();
  setSceneText(labelPreferredAccount, current && current->profile ? current->profile->fullName() : "");
}

void SettingsScreen::changePreferedAccount() { performSegue(kChooserSegue); }

void SettingsScreen::switchSync() {
  const auto toggle = switchEnable.lock();
  if (!toggle) return;
  // The switch has already flipped when this runs, so isOn() is the state being asked for, not the
  // one before.
  if (toggle->isOn()) return enableSync();
  confirmDisableSync();
}

void SettingsScreen::enableSync() {
  auto change = PVUIUtil::shared()->changesUnderWay().begin(AuthenticatorDataHandler::backupChange(), view());
  // No change was granted, so nothing is sent, and setLabels puts the switch back to the stored
  // state.
  if (!change) return setLabels();
  AuthenticatorDataHandler::shared()->enableTPSync(
      *change, [weak = std::weak_ptr<SettingsScreen>(sharedAs<SettingsScreen>()), change](
                   std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        // The change ends before any of the checks below, so no early return can leave it running.
        // The callback holds its own shared pointer to it, which keeps it alive until the reply.
        change->end();
        // Sync is on for the account's backup whatever shows now: the phone keeps it while the
        // account is signed in.
        if (!error && PVUserHandler::shared()->getUser(kuid)) {
          // The flag is one device-wide setting, so a reply for an account signed out meanwhile
          // must not set it.
          platform::UserDefaults::standard().set(true, PreferredSyncAccount::kAuthSyncEnable);
        }
        // The reply may arrive after the person has moved to another account; the screen then
        // counts as gone and shows neither the error nor the new state.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) return screen->showError(*error);
        if (const auto toggle = screen->switchEnable.lock()) toggle->setOn(true, false);
      });
}

void SettingsScreen::confirmDisableSync() {
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<SettingsScreen>(), Localized::string("Disable_sync_title"),
      Localized::string("Disable_sync_subtitle"), nullptr, Localized::string("Common_disable"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr<SettingsScreen>(sharedAs<SettingsScreen>())] {
        if (const auto screen = weak.lock()) screen->disableSync();
      },
      {});
}

// Deletes the secrets first and disables sync only if that worked. One change spans both requests:
// a failed deletion ends it at once and the second request is never sent, otherwise the second
// reply ends it. Each route therefore ends it exactly once.
void SettingsScreen::disableSync() {
  auto change = PVUIUtil::shared()->changesUnderWay().begin(AuthenticatorDataHandler::backupChange(), view());
  if (!change) return setLabels();
  const auto weak = std::weak_ptr<SettingsScreen>(sharedAs<SettingsScreen>());
  // Evaluated anew at each reply rather than once at the start, because the current account or the
  // screen can change between the two requests.
  const auto shown = [weak](const std::string& kuid) { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
  AuthenticatorDataHandler::shared()->deleteAllTPSecrets(
      *change, [shown, change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                               const std::string& kuid) {
        if (error) {
          change->end();
          if (const auto screen = shown(kuid)) screen->showError(*error);
          return;
        }
        AuthenticatorDataHandler::shared()->disableTPSync(
            *change, [shown, change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                     const std::string& kuid) {
              change->end();
              // Sync is off for the account's backup whatever shows now.
              if (!error && PVUserHandler::shared()->getUser(kuid)) {
                // Written only once both requests have succeeded; after an error in either, the
                // stored flag keeps its value.
                platform::UserDefaults::standard().set(false, PreferredSyncAccount::kAuthSyncEnable);
              }
              const auto screen = shown(kuid);
              if (!screen) return;
              if (error) return screen->showError(*error);
              // Set without animation and straight from the outcome, with no second read of the
              // stored flag.
              if (const auto toggle = screen->switchEnable.lock()) toggle->setOn(false, false);
            });
      });
}

// Callers reach this through a locked pointer, so the screen is alive while sharedAs hands it to
// the alert.
void SettingsScreen::showError(const platform::Error& error) {
  UIViewControllerExtension::showFailure(sharedAs<SettingsScreen>(), error);
}

}  // namespace keyvant
