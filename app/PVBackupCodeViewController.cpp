/*
 * Shows the current account's backup codes, to be copied by a tap or shared as a whole.
 * viewDidLoad starts the work: showBackupCodes asks for biometrics if the account uses them,
 * fetchBackupCodesAndReload asks the server, and showCodes fills the table. A refused check or a
 * failed load puts up the failure view, whose retry runs the step that failed. Loading starts
 * before the screen has appeared, so onScreen_ and noMFAPending_ hold back the pop-ups until
 * viewDidAppear.
 */
#include "app/PVBackupCodeViewController.h"

#include <cstdint>

#include "app/ChangesUnderWay.h"
#include "app/LoadFailureView.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBackupCodesTableViewCell.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVUIUtil.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/RoundedButton.h"
#include "app/StringExtension.h"
#include "app/UIApplicationExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/Console.h"
#include "platform/ui/ActivityViewController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TableView.h"

namespace keyvant {

namespace ui = platform::ui;

void PVBackupCodeViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  const auto self = sharedAs<PVBackupCodeViewController>();
  auto description = std::make_shared<ui::Label>(ui::Rect{20, 100, width - 40, 60});
  description->setNumberOfLines(0);
  auto table = std::make_shared<ui::TableView>(ui::Rect{0, 170, width, kListHeight});
  table->registerCell(PVBackupCodesTableViewCell::kReuseIdentifier,
                      [] { return std::make_shared<PVBackupCodesTableViewCell>(); });
  table->setDataSource(self);
  table->setDelegate(self);
  // The height is a constraint of its own, kept in tableHeightConstraint so that viewDidLoad can
  // set its constant.
  auto height = table->heightAnchor().constraintEqualToConstant(kListHeight);
  ui::LayoutConstraint::activate({height});
  auto share = std::make_shared<RoundedButton>();
  share->setFrame({20, 190 + kListHeight, width - 40, 48});
  share->addTarget(self, &PVBackupCodeViewController::shareButtonClicked, ui::ControlEvent::touchUpInside);
  // Nothing of a list shows before codes came.
  for (const auto& part : std::initializer_list<std::shared_ptr<ui::View>>{description, share, table}) {
    part->setHidden(true);
    root->addSubview(part);
  }
  // Placed where the description starts, since the two take turns: the description is hidden until
  // codes come, and showCodes hides this view.
  auto failure = LoadFailureView::make({20, 100, width - 40, LoadFailureView::kHeight});
  root->addSubview(failure);
  loadFailure_ = failure;
  registerOutlet("labelCodeDescription", description);
  registerOutlet("tableBackupCodes", table);
  registerOutlet("buttonSHare", share);
  labelCodeDescription = description;
  tableBackupCodes = table;
  tableHeightConstraint = height;
  buttonSHare = share;
}

void PVBackupCodeViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("PVBackupcodes_title"));
  if (const auto table = tableBackupCodes.lock()) {
    view()->bringSubviewToFront(table);
    table->setShowsVerticalScrollIndicator(false);
    table->setAllowsSelection(true);
    table->setAllowsMultipleSelection(false);
  }
  if (const auto height = tableHeightConstraint.lock()) height->setConstant(kListHeight);
  setTitles();
  // Comes last, as an account without biometrics goes straight on to the fetch, which may already
  // need the outlets set up above.
  showBackupCodes();
}

void PVBackupCodeViewController::setTitles() {
  if (const auto label = labelCodeDescription.lock()) label->setText(Localized::string("PVBackupcodes_description"));
  if (const auto share = buttonSHare.lock()) share->setTitle(Localized::string("PVBackupcodes_share"));
}

void PVBackupCodeViewController::showBackupCodes() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) {
    platform::Console::log("Backup codes: no current account");
    return;
  }
  // Without biometrics on the account there is no check to make, and the fetch starts at once.
  if (!user->isBiometric) return fetchBackupCodesAndReload();
  const auto self = sharedAs<PVBackupCodeViewController>();
  // The retry after a refused check is showBackupCodes itself, so the check is made again and
  // cannot be skipped by retrying.
  PVBiometricAuthenticator::showBiometricConfirmation(self, [weak = std::weak_ptr(self)](std::optional<platform::Error> error) {
    const auto screen = weak.lock();
    if (!screen) return;
    // The check has said its own words; the screen keeps what stands in for the list.
    if (error) return screen->showLoadFailure(Localized::string("PV_biometric_alert_subtitle"), &PVBackupCodeViewController::showBackupCodes);
    screen->fetchBackupCodesAndReload();
  });
}

void PVBackupCodeViewController::fetchBackupCodesAndReload() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  const auto self = sharedAs<PVBackupCodeViewController>();
  // The cast lets one comparison reject both ends: a negative mode turns into a huge unsigned
  // number, so -1 fails just as 3 does. Only 0, 1 and 2 go on to the server.
  if (!user || static_cast<std::uint64_t>(user->modePref) > 2) {
    // A screen still being put on screen cannot present: the alert then waits for its appearance.
    if (view()->window()) return showNoMFA();
    // Picked up by viewDidAppear, which shows the alert once the screen can present it.
    noMFAPending_ = true;
    return;
  }
  // The server makes the codes anew at each ask: one ask at a time, wherever the screen is reached.
  auto& changes = PVUIUtil::shared()->changesUnderWay();
  // Begins the change under a key made from the account's id, so asks for different accounts do
  // not hold each other up. An empty result means one is already running for this account.
  auto change = changes.begin(ChangesUnderWay::backupCodes(user->kuid), view());
  if (!change) {
    // Asked from a screen left: this one waits for it, then asks for its own.
    changes.coverWhileRunning(ChangesUnderWay::backupCodes(user->kuid), view(),
                              [weak = std::weak_ptr(self)] {
                                if (const auto screen = weak.lock()) screen->fetchBackupCodesAndReload();
                              });
    return;
  }
  // The callback holds the screen strongly, so it lives until the answer has been handled, even if
  // the user has left it.
  PVUserPrefAPIHandler::shared()->fetchBackupCodesFromServer(
      *change, [self, change](std::optional<std::vector<std::string>> codes, std::optional<platform::Error> error,
                              const std::string& kuid) {
        // Ended before anything else, so each way out of this callback, including the early
        // returns, frees the account for the next ask.
        change->end();
        // Another account's screens show now: these codes are not theirs.
        if (!PVUserHandler::isCurrentKUID(kuid)) return;
        if (error) {
          platform::Console::log("Backup codes: " + error->description());
          // This retry goes back to the fetch alone: the owner check was passed, or not needed,
          // before the first ask.
          return self->showLoadFailure(UIViewControllerExtension::failureReason(*error),
                                       &PVBackupCodeViewController::fetchBackupCodesAndReload);
        }
        // An answer with neither codes nor error becomes an empty list, which showCodes accepts.
        std::vector<std::string> shown;
        for (const auto& code : codes.value_or(std::vector<std::string>{})) {
          // A blank code is nothing to show, copy or share.
          if (!code.empty()) shown.push_back(StringExtension::separate(code, 4, " "));
        }
        self->showCodes(std::move(shown));
      });
}

// Replaces the whole list and turns the screen from failure to content. With an empty list the
// description and table still show, but there is nothing to share, so the button stays hidden.
void PVBackupCodeViewController::showCodes(std::vector<std::string> shown) {
  backupCodes = std::move(shown);
  if (const auto failure = loadFailure_.lock()) failure->setHidden(true);
  if (const auto label = labelCodeDescription.lock()) label->setHidden(false);
  if (const auto share = buttonSHare.lock()) share->setHidden(backupCodes.empty());
  if (const auto table = tableBackupCodes.lock()) {
    table->setHidden(false);
    table->reloadData();
  }
  // If the codes come before the screen has appeared, the warning is left to viewDidAppear, which
  // finds the list filled.
  if (onScreen_ && !backupCodes.empty()) showKeepSafePopUp();
}

// The retry is a member function, so each caller names the step to repeat. The button's callback
// holds the screen weakly and does nothing once it is gone.
void PVBackupCodeViewController::showLoadFailure(const std::string& why, void (PVBackupCodeViewController::*retry)()) {
  const auto failure = loadFailure_.lock();
  if (!failure) return;
  failure->show(Localized::string("PVBackupcodes_loadFailure"), why,
                [weak = std::weak_ptr(sharedAs<PVBackupCodeViewController>()), retry] {
                  if (const auto screen = weak.lock()) (screen.get()->*retry)();
                });
}

void PVBackupCodeViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // Set before the checks below; from here on showCodes gives the warning itself when codes
  // arrive.
  onScreen_ = true;
  // The warning goes with codes to keep, never over a screen that has none.
  if (!backupCodes.empty()) showKeepSafePopUp();
  if (noMFAPending_) {
    // Cleared first, so the alert shows once and not at each later appearance.
    noMFAPending_ = false;
    showNoMFA();
  }
}

void PVBackupCodeViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  // Codes that arrive while the screen is away then raise no pop-up over another one; the warning
  // waits for the next appearance.
  onScreen_ = false;
}

void PVBackupCodeViewController::showKeepSafePopUp() {
  UIViewControllerExtension::showPopUpAlert(sharedAs<ui::ViewController>(), std::nullopt,
                                            Localized::string("PVBackupcodes_alert_title"), nullptr,
                                            UnicodeText::uppercased(Localized::string("Common_ok")), std::nullopt, {}, {});
}

void PVBackupCodeViewController::showNoMFA() {
  const auto self = sharedAs<ui::ViewController>();
  // Presents from whatever controller is on top, and from this screen if none is found.
  const auto top = UIApplicationExtension::topViewController(self);
  UIViewControllerExtension::showAlert(top ? top : self, "", "NO MFA", {}, {});
}

std::string PVBackupCodeViewController::shareText() const {
  std::string text = Localized::string("PVBackupPhone_share_Content");
  for (std::size_t index = 0; index < backupCodes.size(); ++index) {
    // The line break goes before each code but the first, so the text does not end in one, and the
    // first code follows the introduction directly: for codes A and B it is the introduction, then
    // "A", a break and "B".
    text += (index == 0 ? "" : "\n") + backupCodes[index];
  }
  return text;
}

void PVBackupCodeViewController::shareButtonClicked(ui::Control&) {
  auto sheet = std::make_shared<ui::ActivityViewController>(std::vector<std::string>{shareText()});
  sheet->setSubject(Localized::string("PVBackupPhone_share_Title"));
  present(sheet, true);
}

int PVBackupCodeViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(backupCodes.size()); }

std::shared_ptr<ui::TableViewCell> PVBackupCodeViewController::cellForRow(ui::TableView& table,
                                                                          const ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<PVBackupCodesTableViewCell>(
      table.dequeueReusableCell(PVBackupCodesTableViewCell::kReuseIdentifier));
  // Falls back to a fresh cell, so the table gets a valid one even when the dequeued cell is
  // missing or of another class.
  if (!cell) {
    platform::Console::log("Backup codes: no cell to reuse");
    cell = std::make_shared<PVBackupCodesTableViewCell>();
  }
  // The row is checked against the list as it is now; one outside it returns the cell with its
  // label untouched.
  if (indexPath.row >= 0 && indexPath.row < static_cast<int>(backupCodes.size())) {
    if (const auto label = cell->backupCodeLabel.lock()) label->setText(backupCodes[static_cast<std::size_t>(indexPath.row)]);
  }
  return cell;
}

void PVBackupCodeViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  if (indexPath.row < 0 || indexPath.row >= static_cast<int>(backupCodes.size())) return;
  // Copies the code as the row shows it, with the spacing added when the list was built.
  ui::Pasteboard::general().setString(backupCodes[static_cast<std::size_t>(indexPath.row)]);
  UIViewControllerExtension::showToast(sharedAs<ui::ViewController>(), Localized::string("PVBackupcodes_copy_success"),
                                       true);
}

}  // namespace keyvant
