/*
 * Connects the signed-in code list to its synced backup and to the camera. A tap on Sync goes
 * through clickSync, which settles which account syncs and whether its passphrase is known, then
 * to syncCodes, which turns the backup on first if needed. Replies end in a table reload or in
 * showSyncError, which leads on to the passphrase screen when the passphrase was the cause. The
 * preferred account, the sync-on flag and the last-synced time live in UserDefaults, so they
 * outlast this screen. Reply callbacks hold the list weakly and leave it alone once it is gone.
 */
#include "app/Authenticator/PVAuthenticatorTableViewController.h"

#include <nlohmann/json.hpp>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PVPassphraseViewController.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/DateExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/ChangesUnderWay.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using List = PVAuthenticatorTableViewController;
using platform::camera::AuthorizationStatus;
using platform::camera::CaptureDevice;
using platform::camera::MediaType;

// The core's answer when a passphrase does not open the server's list.
constexpr const char* kInvalidPassphrase = "Invalid passphrase";

}  // namespace

// The base version runs first, because the table and the add button used below are read from its
// members. A list without a table gets no pull control but still gets its bar items.
void List::loadView() {
  AuthCodeListController::loadView();
  if (const auto table = tableAuthCodes.lock()) {
    auto refresh = std::make_shared<ui::RefreshControl>();
    refresh->addTarget(sharedAs<List>(), &List::pullToRefresh, ui::ControlEvent::valueChanged);
    table->setRefreshControl(refresh);
  }
  // The handlers end up in this list's own navigation item, so they capture it weakly; a strong
  // capture would let the list keep itself alive.
  const auto weak = std::weak_ptr<List>(sharedAs<List>());
  const auto onTap = [weak](void (List::*action)()) {
    return [weak, action](ui::BarButtonItem&) {
      if (const auto list = weak.lock()) (*list.*action)();
    };
  };
  auto& item = navigationItem();
  item.setRightBarButtonItems(
      {buttonAdd.lock(), ui::BarButtonItem::withTitle("Sync", ui::BarButtonItemStyle::plain, onTap(&List::clickSync))});
  item.setLeftBarButtonItem(ui::BarButtonItem::withTitle("Settings", ui::BarButtonItemStyle::plain,
                                                         onTap(&List::showSyncSettings)));
}

// Does nothing unless the list sits in a navigation stack and the storyboard yields the settings
// screen.
void List::showSyncSettings() {
  const auto storyboard = this->storyboard();
  const auto stack = navigationController();
  auto settings = storyboard ? storyboard->instantiateViewController("PVTPASettingsViewController") : nullptr;
  if (stack && settings) stack->pushViewController(settings, true);
}

void List::viewDidLoad() {
  AuthCodeListController::viewDidLoad();
  setTitles();
  loadCodeTable();
}

// As a tab's root the list's left item opens the sync settings; pushed onto another screen it
// leads back there instead, under its own title.
void List::viewWillAppear(bool animated) {
  AuthCodeListController::viewWillAppear(animated);
  const auto stack = navigationController();
  // front() is the stack's root. With a stack of {list} the method stops here and Settings stays;
  // with {other, list} it goes on to replace the left item and the title. The empty check has to
  // come before front().
  if (!stack || stack->viewControllers().empty() || stack->viewControllers().front().get() == this) return;
  auto& item = navigationItem();
  item.setLeftBarButtonItem(nullptr);
  item.setTitle("Authenticator");
}

void List::setTitles() {
  AuthCodeListController::setTitles();
  collapseSyncButton();
}

void List::showLastSynced() {
  const auto label = labelPullDown.lock();
  if (!label) return;
  auto& defaults = platform::UserDefaults::standard();
  // Asks for the object first, since integerForKey alone reads a missing time as 0 and the label
  // would then count from 0 milliseconds. Without a stored time the text is emptied.
  if (!defaults.object(PreferredSyncAccount::kLastSyncedTime)) return label->setText("");
  const auto syncedMillis = defaults.integerForKey(PreferredSyncAccount::kLastSyncedTime);
  // Shown again after an empty list hid it: the list has synced since.
  label->setHidden(false);
  label->setText(Localized::string("PV_authenticator_pullDown") + DateExtension::timeAgo(syncedMillis, true));
}

// Presents the scanner only once camera access is authorized. An undecided status asks for access
// and continues from the answer, while a denied one offers the way to the app's settings.
void List::openScanner() {
  switch (CaptureDevice::authorizationStatus(MediaType::video)) {
    case AuthorizationStatus::notDetermined:
      CaptureDevice::requestAccess(MediaType::video,
                                   [weak = std::weak_ptr<List>(sharedAs<List>())](bool granted) {
                                     if (!granted) return;
                                     // The answer need not arrive on the main queue, so presenting
                                     // is moved there, and the list is locked only when that block
                                     // runs, as it may have closed by then.
                                     platform::DispatchQueue::main()->async([weak] {
                                       if (const auto list = weak.lock()) list->presentScanner();
                                     });
                                   });
      return;
    case AuthorizationStatus::restricted:
      return;
    case AuthorizationStatus::denied:
      UIViewControllerExtension::showPopUpAlert(
          sharedAs<List>(), std::string("Permissions needed"),
          "Please allow camera access in the settings app.", ui::Image::named("scanqr_failled"),
          Localized::string("PV_MFA_verify_alert_settings"), Localized::string("Common_cancel"),
          [weak = std::weak_ptr<List>(sharedAs<List>())] {
            platform::DispatchQueue::main()->async([weak] {
              if (const auto list = weak.lock()) UIViewControllerExtension::openAppSettings(list);
            });
          },
          {});
      return;
    case AuthorizationStatus::authorized:
      presentScanner();
      return;
  }
}

// Picks the account before anything is sent. A stored preferred account that is still known syncs
// at once if it has a passphrase and is asked for one if not.
void List::clickSync() {
  auto& defaults = platform::UserDefaults::standard();
  const auto handler = PVUserHandler::shared();
  if (const auto preferred = defaults.stringForKey(k_PreferredSyncAccountKUID)) {
    if (const auto account = handler->getUser(*preferred)) {
      if (account->passPhrase) return syncCodes();
      return promptForPassphrase(*preferred);
    }
  }
  // Reached when no preferred account is stored or the stored one is no longer found. The current
  // account then becomes the preferred one, replacing a stale id, and is asked to confirm before
  // its first sync unless its passphrase is still missing.
  const auto current = handler->getCurrentUser();
  if (!current) return;
  defaults.set(current->kuid, k_PreferredSyncAccountKUID);
  if (!current->passPhrase) return promptForPassphrase(current->kuid);
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<List>(), Localized::string("PV_authenticator_sync_alert_title"),
      Localized::string("PV_authenticator_sync_alert_subtitle") + current->userEmail.value_or(""), nullptr,
      Localized::string("Common_proceed"), Localized::string("Common_cancel"),
      [weak = std::weak_ptr<List>(sharedAs<List>())] {
        const auto list = weak.lock();
        if (!list) return;
        list->pullToRefresh();
        list->syncCodes();
      },
      {});
}

void List::syncCodes() {
  // Shared by both paths below, so a sync ends in syncFinished whether or not the backup had to be
  // turned on first.
  const auto finish = [weak = std::weak_ptr<List>(sharedAs<List>())](std::optional<nlohmann::json>,
                                                                     std::optional<platform::Error> error) {
    if (const auto list = weak.lock()) list->syncFinished(std::move(error));
  };
  if (platform::UserDefaults::standard().boolForKey(PreferredSyncAccount::kAuthSyncEnable))
    return AuthenticatorDataHandler::shared()->syncAuthenticatorCodesWithServer(finish);
  // Turning the backup on is registered under the same key the passphrase screen uses for clearing
  // the secrets. A null result means the change could not begin, so nothing is sent.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(AuthenticatorDataHandler::backupChange(), view());
  if (!change) return;
  AuthenticatorDataHandler::shared()->enableTPSync(
      *change, [weak = std::weak_ptr<List>(sharedAs<List>()), finish, change](
                   std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        change->end();
        // Sync is on for the account's backup whatever shows now: the phone keeps it while the
        // account is signed in, and the sync it was turned on for goes ahead.
        if (!error && PVUserHandler::shared()->getUser(kuid)) {
          auto& defaults = platform::UserDefaults::standard();
          defaults.set(true, PreferredSyncAccount::kAuthSyncEnable);
          defaults.synchronize();
          AuthenticatorDataHandler::shared()->syncAuthenticatorCodesWithServer(finish);
        }
        // An error is shown only while the account that asked is still the current one, so a
        // switch of accounts in between does not bring up another account's failure.
        const auto list = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (list && error) list->showSyncError(*error);
      });
}

void List::syncFinished(std::optional<platform::Error> error) {
  if (error) return showSyncError(*error);
  if (const auto sync = buttonSync.lock()) sync->setHidden(true);
  loadCodeTable();
}

// Shows the failure, and only for the exact text in kInvalidPassphrase also opens the passphrase
// screen. Changing that text on one side alone would leave the person with the alert and no
// prompt.
void List::showSyncError(const platform::Error& error) {
  UIViewControllerExtension::showFailure(sharedAs<List>(), error);
  if (error.localizedDescription() != kInvalidPassphrase) return;
  if (const auto preferred = platform::UserDefaults::standard().stringForKey(k_PreferredSyncAccountKUID))
    promptForPassphrase(*preferred);
}

void List::pullToRefresh() {
  AuthenticatorDataHandler::shared()->syncAuthenticatorCodesWithServer(
      [weak = std::weak_ptr<List>(sharedAs<List>())](std::optional<nlohmann::json>,
                                                     std::optional<platform::Error> error) {
        const auto list = weak.lock();
        if (!list) return;
        const auto table = list->tableAuthCodes.lock();
        // Stops the spinner before the error is looked at, so a failed sync does not leave it
        // turning.
        if (table && table->refreshControl()) table->refreshControl()->endRefreshing();
        // A successful sync stored its time already; a failed one is no sync.
        if (error) return list->showSyncError(*error);
        list->showToast("Codes are now saved in cloud", true);
        list->loadCodeTable();
      });
}

// The fields are set before presenting, because the screen's viewDidLoad picks its labels by
// verifyPassphrase and its save() checks the passphrase instead of setting a new one. Once
// accepted, the passphrase is stored in the record of this kuid and the list is told through
// reloadCodes().
void List::promptForPassphrase(const std::string& kuid) {
  const auto storyboard = this->storyboard();
  const auto screen = storyboard
                          ? storyboard->instantiate<PVPassphraseViewController>("PVPassphraseViewController")
                          : nullptr;
  if (!screen) return;
  screen->verifyPassphrase = true;
  screen->kuid = kuid;
  screen->delegate = sharedAs<List>();
  present(screen, true);
}

}  // namespace keyvant
