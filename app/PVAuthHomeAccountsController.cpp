/*
 * Runs the drawer that lists the saved accounts and carries out what their cards ask for.
 * viewDidLoad takes the accounts from PVUserHandler, and cellForRow chooses a card for each and
 * becomes its delegate. A switch of account first goes through the free function
 * makeCurrentAccount and then through didChangeCurrentAccount, which renews the cards, tells home
 * and closes the drawer. Showing codes and scanning start with afterOwnerCheck, whose outcome
 * stays in ownerCheckPassed_ until a scanned code is handed to QRSignInApproval.
 */
#include "app/PVAuthHomeAccountsController.h"

#include <algorithm>
#include <cstddef>
#include <string>

#include "app/AppAssets.h"
#include "app/AppDelegate.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthHomeAccountCell.h"
#include "app/PVAuthHomeMFACell.h"
#include "app/PVAuthHomeNoMFACell.h"
#include "app/PVAuthHomeRecoveryCell.h"
#include "app/PVAuthHomeSecondaryCell.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVTOTPViewController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/QRSignInApproval.h"
#include "app/SlideInPresentationManager.h"
#include "app/SwitchAccountDelegate.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/StoryboardSegue.h"
#include "platform/ui/TableView.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kDrawerHeaderHeight = 64;
constexpr double kDrawerCloseSide = 44;

// The drawer's card for the account; the first test that holds wins.
const char* drawerCardIdentifier(const PVUser& user) {
  // Tested before the device, so an account with modePref 3 or -1 gets this card even if its
  // device is primary.
  if (user.modePref < 0 || user.modePref > 2) return PVAuthHomeNoMFACell::kReuseIdentifier;
  // An account without a device falls through to the recovery test.
  if (user.device && user.device->isPrimary) return PVAuthHomeMFACell::kReuseIdentifier;
  if (user.isRecovery) return PVAuthHomeRecoveryCell::kReuseIdentifier;
  return PVAuthHomeSecondaryCell::kReuseIdentifier;
}

// The account becomes current, the search follows it as a new tab shell's does, and it is synced
// again.
void makeCurrentAccount(const std::string& kuid) {
  // The id is switched first, so that whatever the search set-up and the sync read as current is
  // already the new account.
  PVUserHandler::shared()->setCurrentUserKuid(kuid);
  PVTabBarController::initialiseSearchSDK();
  // Without an app delegate the switch stands and only the sync is left out.
  if (const auto app = AppDelegate::current()) {
    app->launchSync(kuid);
  }
}

std::shared_ptr<ui::View> drawerClearView(ui::Rect frame = {}) {
  auto view = std::make_shared<ui::View>(frame);
  view->setBackgroundColor(ui::Color::clear());
  return view;
}

}  // namespace

void PVAuthHomeAccountsController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = root->bounds().width();
  // Centred in the header: (64 - 44) / 2 puts it at y 10, and a width of 375 puts it at x 315.
  auto close = std::make_shared<ui::Button>(ui::Rect{width - 16 - kDrawerCloseSide,
                                                     (kDrawerHeaderHeight - kDrawerCloseSide) / 2,
                                                     kDrawerCloseSide, kDrawerCloseSide});
  close->setAccessibilityIdentifier("buttonClose");
  close->setTitle(Localized::string("PV_accountChooser_close"));
  close->setTitleFont(AppAssets::font("NunitoSans-SemiBold", 15));
  close->addTarget(sharedAs<PVAuthHomeAccountsController>(),
                   static_cast<void (PVAuthHomeAccountsController::*)(ui::Control&)>(
                       &PVAuthHomeAccountsController::dismiss),
                   ui::ControlEvent::touchUpInside);
  auto table = std::make_shared<ui::TableView>(
      ui::Rect{0, kDrawerHeaderHeight, width, root->bounds().height() - kDrawerHeaderHeight});
  // Only an estimate; heightForRow leaves the real height to the layout of each card.
  table->setEstimatedRowHeight(kEstimatedCardHeight);
  // Each identifier that drawerCardIdentifier can return needs its registration here, or
  // cellForRow has no card to fill for it.
  table->registerCell(PVAuthHomeNoMFACell::kReuseIdentifier, PVAuthHomeNoMFACell::make);
  table->registerCell(PVAuthHomeMFACell::kReuseIdentifier, PVAuthHomeMFACell::make);
  table->registerCell(PVAuthHomeRecoveryCell::kReuseIdentifier, PVAuthHomeRecoveryCell::make);
  table->registerCell(PVAuthHomeSecondaryCell::kReuseIdentifier, PVAuthHomeSecondaryCell::make);
  table->setDataSource(sharedAs<PVAuthHomeAccountsController>());
  table->setDelegate(sharedAs<PVAuthHomeAccountsController>());
  // Ends one margin before the close button: at width 375 it runs from 16 with width 283 to 299,
  // and the button starts at 315.
  auto title =
      std::make_shared<ui::Label>(ui::Rect{16, 0, width - 48 - kDrawerCloseSide, kDrawerHeaderHeight});
  title->setText(Localized::string("PV_accountChooser_title"));
  title->setFont(AppAssets::font("NunitoSans-Bold", 20));
  root->addSubview(title);
  root->addSubview(table);
  root->addSubview(close);
  // The root is built here and set directly, without the base class's loadView.
  setView(root);
  tableAccounts = table;
  registerOutlet("tableAccounts", table);
  registerOutlet("buttonClose", close);
}

void PVAuthHomeAccountsController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // The drawer's own header holds its title and close control.
  if (const auto stack = navigationController()) stack->setNavigationBarHidden(true, animated);
}

// Puts the current account first and leaves the others in stored order. With B current, A B C B
// becomes B B A C after the partition and B A C after the erase.
std::vector<std::shared_ptr<PVUser>> PVAuthHomeAccountsController::displayOrder(
    std::vector<std::shared_ptr<PVUser>> saved, const std::shared_ptr<PVUser>& current) {
  // With no current account the list is returned as stored, repeats included.
  if (!current) return saved;
  // Has to be the stable form; a plain partition could shuffle the other accounts.
  std::stable_partition(saved.begin(), saved.end(),
                        [&](const std::shared_ptr<PVUser>& user) { return user->kuid == current->kuid; });
  // Only one card for the current account, even when its id is stored twice.
  const auto others = std::find_if(saved.begin(), saved.end(), [&](const std::shared_ptr<PVUser>& user) {
    return user->kuid != current->kuid;
  });
  // If no saved account is the current one, or the list is empty, `others` is the beginning, and
  // erasing from the second place up to it would be an invalid range. With a single match the
  // range is empty and nothing is erased.
  if (others != saved.begin()) saved.erase(saved.begin() + 1, others);
  return saved;
}

void PVAuthHomeAccountsController::viewDidLoad() {
  ViewController::viewDidLoad();
  const auto handler = PVUserHandler::shared();
  // When the handler has no saved list, allUsersArr is left as it was.
  if (const auto saved = handler->getAllSavedUsers())
    allUsersArr = displayOrder(*saved, handler->getCurrentUser());
  if (const auto table = tableAccounts.lock()) {
    table->setTableFooterView(drawerClearView({0, 0, table->frame().width(), kFooterHeight}));
  }
}

void PVAuthHomeAccountsController::dismiss(ui::Control&) { ViewController::dismiss(true); }

// Each account has a section of its own and so a header of its own; zero height and a clear view
// keep these headers out of sight.
double PVAuthHomeAccountsController::heightForHeader(ui::TableView&, int) { return 0; }

std::shared_ptr<ui::View> PVAuthHomeAccountsController::viewForHeader(ui::TableView&, int) {
  return drawerClearView();
}

double PVAuthHomeAccountsController::heightForRow(ui::TableView&, const ui::IndexPath&) {
  // The table measures each card itself, since the card classes may differ in height.
  return ui::TableView::kAutomaticDimension;
}

// One section per account, each with one row, so the section number is the index into allUsersArr.
int PVAuthHomeAccountsController::numberOfSections(ui::TableView&) {
  return static_cast<int>(allUsersArr.size());
}

int PVAuthHomeAccountsController::numberOfRows(ui::TableView&, int) { return 1; }

std::shared_ptr<ui::TableViewCell> PVAuthHomeAccountsController::cellForRow(ui::TableView& tableView,
                                                                            const ui::IndexPath& indexPath) {
  const auto section = static_cast<std::size_t>(indexPath.section);
  // A section outside the list gets a blank cell; the sign is tested as well because the cast
  // turns a negative number into a huge one.
  if (indexPath.section < 0 || section >= allUsersArr.size()) return std::make_shared<ui::TableViewCell>();
  const auto& user = allUsersArr[section];
  // Gives null when the table has no card for the identifier or has one of another class; a blank
  // cell then takes its place.
  const auto card = std::dynamic_pointer_cast<PVAuthHomeAccountCell>(
      tableView.dequeueReusableCell(drawerCardIdentifier(*user)));
  if (!card) return std::make_shared<ui::TableViewCell>();
  card->setUser(user);
  // Set each time a card is handed out. The pointer is weak, so cards do not keep the drawer
  // alive.
  card->delegate = std::weak_ptr<MultiAccountsDelegate>(sharedAs<PVAuthHomeAccountsController>());
  return card;
}

void PVAuthHomeAccountsController::changeCurrentAccount(const std::shared_ptr<PVUser>& user) {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // The tick of the current account asks nothing and changes nothing.
  if (current && current->kuid == user->kuid) return;
  const auto name = user->profile ? user->profile->fullName() : "";
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<PVAuthHomeAccountsController>(), "Switch account",
      "Do you want to set " + name + " as your primary account?", nullptr, Localized::string("Common_ok"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountsController>()), kuid = user->kuid] {
        makeCurrentAccount(kuid);
        if (const auto drawer = weak.lock()) drawer->didChangeCurrentAccount();
      },
      nullptr);
}

// Expects the new account to be current already. `afterClosing` runs once the drawer has been
// dismissed.
void PVAuthHomeAccountsController::didChangeCurrentAccount(std::function<void()> afterClosing) {
  // Reloading makes each card compare itself with the current account again, which moves the tick.
  // allUsersArr is not sorted anew, so the cards keep their places.
  if (const auto table = tableAccounts.lock()) table->reloadData();
  const auto home = delegate.lock();
  // Without home the drawer stays open and `afterClosing` is not run; setUpMFA tests for home
  // before it relies on it.
  if (!home) return;
  KAnalytics::trackEvent(KAEventType::AUTHENTICATION_SWITCHED_ACCOUNTS);
  home->didSwitchAccount(sharedAs<PVAuthHomeAccountsController>());
  // The tabs stay: the screens opened in them for the former account go, said where something
  // typed goes with them, once the drawer is gone.
  const auto homeScreen = std::dynamic_pointer_cast<ui::ViewController>(home);
  // Home is known here only as a delegate, so it is cast to a view controller to reach its tab
  // bar. If either cast fails the shell is null, and no screens are closed and no message is
  // shown.
  const auto shell =
      std::dynamic_pointer_cast<PVTabBarController>(homeScreen ? homeScreen->tabBarController() : nullptr);
  // Called before the drawer is dismissed, with the result kept, because the message about lost
  // input has to wait until the drawer no longer covers the shell.
  const bool inputLost = shell && shell->closeFormerAccountsScreens();
  // `afterClosing` goes first and the message second. The shell is captured as a shared pointer,
  // so it is still there when the dismissal ends.
  ViewController::dismiss(true, [shell, inputLost, afterClosing = std::move(afterClosing)] {
    if (afterClosing) afterClosing();
    if (inputLost) {
      UIViewControllerExtension::showToast(shell, Localized::string("PV_accountSwitch_unsavedDiscarded"), false);
    }
  });
}

void PVAuthHomeAccountsController::setUpMFA(const std::shared_ptr<PVUser>& user) {
  // Home sets MFA up for the current account, and only home can.
  if (!delegate.lock()) return;
  // Captures home weakly and looks it up again when it runs, since that is only after the drawer
  // has closed.
  auto setUp = [home = delegate] {
    if (const auto shown = home.lock()) shown->setUpMFAForCurrentAccount();
  };
  const auto current = PVUserHandler::shared()->getCurrentUser();
  // The account is already current: no switch, no sync and no notice to home, just the closing and
  // then the set-up.
  if (current && current->kuid == user->kuid) return ViewController::dismiss(true, std::move(setUp));
  // Switches without the question that changeCurrentAccount asks. The switch comes before the
  // set-up because home works on whichever account is current.
  makeCurrentAccount(user->kuid);
  didChangeCurrentAccount(std::move(setUp));
}

// Runs `next` at once for an account without biometrics, otherwise only after the check has
// succeeded.
void PVAuthHomeAccountsController::afterOwnerCheck(const PVUser& user,
                                                   std::function<void(PVAuthHomeAccountsController&)> next) {
  // Cleared at each start, so that a check passed for one account does not count for the next
  // request.
  ownerCheckPassed_ = false;
  // The flag stays false here: an account that was not checked is not recorded as having passed.
  if (!user.isBiometric) return next(*this);
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<PVAuthHomeAccountsController>(),
      [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountsController>()),
       next](std::optional<platform::Error> error) {
        const auto drawer = weak.lock();
        // A failed or cancelled check arrives as an error, and the request ends there without
        // `next`.
        if (!drawer || error) return;
        // Set before `next`, since the scan that `next` may open leads to didScanQRCodeWithSecret,
        // which reads it.
        drawer->ownerCheckPassed_ = true;
        next(*drawer);
      });
}

void PVAuthHomeAccountsController::showTOTP(const std::shared_ptr<PVUser>& user) {
  // The account travels as the segue's sender. prepare looks for exactly a shared pointer to
  // PVUser, so another type here would leave the code sheet without its secret.
  afterOwnerCheck(*user,
                  [user](PVAuthHomeAccountsController& drawer) { drawer.performSegue(kTOTPSegue, user); });
}

void PVAuthHomeAccountsController::showScanQR(const std::shared_ptr<PVUser>& user) {
  afterOwnerCheck(*user, [](PVAuthHomeAccountsController& drawer) { drawer.showScanScreen(); });
}

std::shared_ptr<SlideInPresentationManager> PVAuthHomeAccountsController::slideInTransitioningDelegate() {
  // Made at the first request and kept in the field, so the same manager serves each later
  // presentation and lives as long as the drawer.
  if (!slideInTransitioningDelegate_)
    slideInTransitioningDelegate_ = std::make_shared<SlideInPresentationManager>();
  return slideInTransitioningDelegate_;
}

void PVAuthHomeAccountsController::prepare(ui::StoryboardSegue& segue, const std::any& sender) {
  const auto totp = std::dynamic_pointer_cast<PVTOTPViewController>(segue.destination());
  // Segues to other screens pass through unchanged.
  if (!totp) return;
  totp->setTransitioningDelegate(slideInTransitioningDelegate());
  // The custom style goes with the transitioning delegate set above: it is what makes the
  // presentation ask that delegate how to slide in.
  totp->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
  // The pointer form of any_cast gives null for a sender of another type instead of throwing. The
  // sheet then still slides in, but without an account.
  const auto* user = std::any_cast<std::shared_ptr<PVUser>>(&sender);
  if (!user || !*user) return;
  totp->secret = (*user)->totpSecret.value_or("");
  totp->otherUser = true;
  // Lets the code sheet ask for the scanner through showScanQRScreen. Weak, so the sheet does not
  // keep the drawer alive.
  totp->scanQRDelegate = std::weak_ptr<ShowScanQRScreen>(sharedAs<PVAuthHomeAccountsController>());
}

// Called from the code sheet. It goes straight to showScanScreen and not through showScanQR, so
// the owner is not asked twice and ownerCheckPassed_ keeps the result from showTOTP.
void PVAuthHomeAccountsController::showScanQRScreen(
    const std::shared_ptr<ui::ViewController>& viewController) {
  QRSignInApproval::dismissThenScan(viewController,
                                    [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountsController>())] {
                                      if (const auto drawer = weak.lock()) drawer->showScanScreen();
                                    });
}

// Shared by the card's scan request and the code sheet's. The closure returns the drawer for as
// long as it exists and null afterwards, so the scan does not extend its life.
void PVAuthHomeAccountsController::showScanScreen() {
  QRSignInApproval::showScanScreen(
      sharedAs<PVAuthHomeAccountsController>(),
      [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountsController>())]()
          -> std::shared_ptr<ui::ViewController> { return weak.lock(); },
      std::weak_ptr<ScanQRDelegate>(sharedAs<PVAuthHomeAccountsController>()));
}

// Receives the scanned text and passes it on unread. ownerCheckPassed_ comes from the latest
// afterOwnerCheck: true after a successful biometric check, false for an account that has none.
void PVAuthHomeAccountsController::didScanQRCodeWithSecret(const std::string& secret) {
  // The drawer has no code-sheet check that covers other accounts: their own check always runs.
  QRSignInApproval::approve(sharedAs<PVAuthHomeAccountsController>(), secret,
                            {.ownerCheckPassed = ownerCheckPassed_, .checkCoversOtherAccounts = false},
                            [weak = std::weak_ptr(sharedAs<PVAuthHomeAccountsController>())](
                                const std::string& kuid, const std::string& code, const std::string& accountURL) {
                              // Reached only when the approval calls back, and only if the drawer
                              // still exists; otherwise the code is not verified.
                              if (const auto drawer = weak.lock()) drawer->verifyQRCode(kuid, code, accountURL);
                            });
}

void PVAuthHomeAccountsController::verifyQRCode(const std::string& kuid, const std::string& code,
                                                const std::string& accountURL) {
  QRSignInApproval::verifyQRCode(sharedAs<PVAuthHomeAccountsController>(), kuid, code, accountURL);
}

}  // namespace keyvant
