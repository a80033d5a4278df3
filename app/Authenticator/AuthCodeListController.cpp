/*
 * Shows the stored one-time-code entries as a list and lets the user add, edit, delete and copy
 * from it. loadView and viewDidLoad build the views and gestures; loadCodeTable then reads the
 * entries and ends either in rows with a redraw timer or in the empty state. Rows are indexes into
 * secretObjectsArray, the copy taken at the last load. Adding and long-pressing both open a bottom
 * sheet, and selectedIndex, set or empty, tells actOnSheetChoice which of the two was open. Scans
 * and deletions change the data handler first and then call loadCodeTable again.
 */
#include "app/Authenticator/AuthCodeListController.h"

#include <algorithm>

#include "app/AnimationFactory.h"
#include "app/AppAssets.h"
#include "app/Authenticator/Animator.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PVAuthCodeTableViewCell.h"
#include "app/Authenticator/PVAuthManualEntryViewController.h"
#include "app/Authenticator/SceneViews.h"
#include "app/KAEventType.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/PVBottomSheetController.h"
#include "app/StringExtension.h"
#include "app/UITableViewExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "app/otp/OTPGenerator.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Timer.h"
#include "platform/foundation/URLComponents.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImpactFeedbackGenerator.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using List = AuthCodeListController;

constexpr double kAnimationSeconds = 0.5;
constexpr double kAnimationDelayFactor = 0.05;
// The option numbers are positions in the lists given to showBottomSheet. Both sheets use 0 and 1,
// so a number means nothing without knowing which sheet was open, and reordering a sheet's titles
// means changing these too.
constexpr int kEditOption = 0;
constexpr int kDeleteOption = 1;
constexpr int kScanOption = 0;
constexpr int kManualEntryOption = 1;
constexpr const char* kCoachMarksShown = "AuthCoachMarksShown";

std::string localized(const char* key) { return Localized::string(key); }

// A constraint of the layout, held by its first view.
std::shared_ptr<ui::LayoutConstraint> activeConstraint(const std::shared_ptr<ui::View>& view,
                                                       ui::LayoutAttribute attribute,
                                                       const std::shared_ptr<ui::View>& other,
                                                       ui::LayoutAttribute otherAttribute, double constant) {
  // The multiplier is 1.0, so the constant is a plain offset from the other view's edge. With no
  // other view and the attribute none it is the size itself, as with the 40 for the sync button's
  // height.
  auto constraint = std::make_shared<ui::LayoutConstraint>(view, attribute, ui::LayoutRelation::equal, other,
                                                           otherAttribute, 1.0, constant);
  constraint->setActive(true);
  return constraint;
}

}  // namespace

// The timer's callbacks hold the list weakly, so a running timer does not keep the list alive, and
// this is reached while one may still be scheduled. Stopping it ends the callbacks.
List::~AuthCodeListController() { stopRedrawTimer(); }

// Lays the scene out from the root's bounds: a sync strip of 80 at the top and the table in the
// rest, so a height of 800 leaves the table 720. The fields set here are locked before use
// elsewhere, so each method copes with a view that is gone.
void List::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  const double height = root->bounds().size.height;
  const auto sync = addSceneView<ui::View>(root, {{0, 0}, {width, 80}});
  viewSync = sync;
  auto pullDown = addSceneView<ui::Label>(sync, {{16, 8}, {width - 32, 20}});
  pullDown->setAccessibilityIdentifier("labelPullDown");
  labelPullDown = pullDown;
  heightLabelSync = activeConstraint(pullDown, ui::LayoutAttribute::height, {}, ui::LayoutAttribute::none, 20);
  auto syncButton = addSceneView<ui::Button>(sync, {{16, 32}, {width - 32, 40}});
  syncButton->addTarget(sharedAs<List>(), &List::clickSync, ui::ControlEvent::touchUpInside);
  buttonSync = syncButton;
  heightButtonSync = activeConstraint(syncButton, ui::LayoutAttribute::height, {}, ui::LayoutAttribute::none, 40);
  auto table = addSceneView<ui::TableView>(root, {{0, 80}, {width, height - 80}});
  // cellForRow dequeues by this identifier, so the maker has to be registered before the table
  // asks for its first row.
  table->registerCell(PVAuthCodeTableViewCell::kReuseIdentifier,
                      [] { return PVAuthCodeTableViewCell::make(); });
  table->setDataSource(sharedAs<List>());
  table->setDelegate(sharedAs<List>());
  tableAuthCodes = table;
  tableAuthCodesTop = activeConstraint(table, ui::LayoutAttribute::top, sync, ui::LayoutAttribute::bottom, 0);
  // Starts at the same top edge as the table. loadCodeTable and showEmptyState hide one of the two
  // and show the other.
  auto empty = addSceneView<ui::View>(root, {{0, 80}, {width, 240}});
  empty->setAccessibilityIdentifier("viewEmptyState");
  viewEmptyState = empty;
  titleAuthenticatorEmpty = addSceneView<ui::Label>(empty, {{16, 120}, {width - 32, 30}});
  subTitleEmptyState = addSceneView<ui::Label>(empty, {{16, 160}, {width - 32, 40}});
  auto coach = addSceneView<ui::View>(root, root->bounds());
  // This view covers the whole screen and is added after the others, so it starts hidden.
  coach->setHidden(true);
  viewCoachMarks = coach;
  auto toast = addSceneView<ui::Label>(coach, {{16, height - 60}, {width - 32, 30}});
  labelToast = toast;
  auto add = ui::BarButtonItem::withSystemItem(ui::BarButtonSystemItem::add);
  add->setTarget(sharedAs<List>(), &List::dummyButtonAddCode);
  navigationItem().setRightBarButtonItem(add);
  buttonAdd = add;
}

void List::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  view()->layoutIfNeeded();
  const auto table = tableAuthCodes.lock();
  if (table) table->setTableFooterView(std::make_shared<ui::View>());
  // One recognizer is kept in a field because loadCodeTable later adds it to the whole view or
  // removes it from there.
  emptyStateTapGesture = std::make_shared<ui::TapGestureRecognizer>();
  emptyStateTapGesture->addTarget(sharedAs<List>(), &List::addNewCode);
  if (const auto empty = viewEmptyState.lock()) empty->addGestureRecognizer(emptyStateTapGesture);
  longPress = std::make_shared<ui::LongPressGestureRecognizer>();
  longPress->addTarget(sharedAs<List>(), &List::handleLongPress);
  longPress->setMinimumPressDuration(kLongPressSeconds);
  // The list is both the target and the delegate of the long press, which belongs to the table, so
  // handleLongPress can turn its position into a row.
  longPress->setDelegate(sharedAs<List>());
  if (table) table->addGestureRecognizer(longPress);
  shouldShowCoachMarks = !platform::UserDefaults::standard().boolForKey(kCoachMarksShown);
}

// loadView creates these views without text, so this has to run after it; before that the locks
// fail and nothing is set. It can run again to put the texts in anew.
void List::setTitles() {
  if (const auto sync = buttonSync.lock()) sync->setTitle(localized("PV_authenticator_syncButton_title"));
  if (const auto label = titleAuthenticatorEmpty.lock())
    label->setText(localized("PV_authenticator_empty_title"));
  if (const auto label = subTitleEmptyState.lock())
    label->setText(localized("PV_authenticator_empty_subtitle"));
  if (const auto label = labelToast.lock()) label->setText(localized("Coach_TPAuth_tap_title"));
}

// Both the frame and the height constraint go to 0. With the frame alone, the next layout pass
// would bring back the height of 40 that loadView set.
void List::collapseSyncButton() {
  if (const auto sync = buttonSync.lock()) {
    auto frame = sync->frame();
    frame.size.height = 0;
    sync->setFrame(frame);
    sync->setHidden(true);
  }
  if (const auto constraint = heightButtonSync.lock()) constraint->setConstant(0);
}

// Reads the entries again and rebuilds the screen from them. The timer is stopped first, so the
// paths that end in the empty state leave no redraws running. The data handler may have no list at
// all, which leads to the user's record and its migration, or an empty list, which goes straight
// to the empty state.
void List::loadCodeTable() {
  stopRedrawTimer();
  const auto table = tableAuthCodes.lock();
  if (table) table->setHidden(false);
  if (const auto empty = viewEmptyState.lock()) empty->setHidden(true);
  showLastSynced();

  auto list = AuthenticatorDataHandler::shared()->getAllAuthSecrets();
  if (!list) {
    const auto user = PVUserHandler::shared()->getCurrentUser();
    if (!user || !user->tpAuthenticatorSecrets) return showEmptyState();
    if (platform::UserDefaults::standard().boolForKey("SecretsMigrated")) return;
    // The migration just reports whether it worked, so the entries are read from the data handler
    // again before they are shown.
    if (!migrateRecordSecrets()) return showEmptyState();
    list = AuthenticatorDataHandler::shared()->getAllAuthSecrets();
    if (!list) return showEmptyState();
  }
  secretObjectsArray = *list;
  if (secretObjectsArray.empty()) {
    // With an empty list a tap anywhere on the view, not just on the empty-state panel, opens the
    // sheet for adding an entry.
    view()->addGestureRecognizer(emptyStateTapGesture);
    return showEmptyState();
  }
  // Taken off before rows are shown, so that a tap on a row copies its code and does not open the
  // add sheet.
  view()->removeGestureRecognizer(emptyStateTapGesture);
  if (table) table->reloadData();
  // Starts after the reload, when there are rows to redraw. The coach marks come last because they
  // point at the cell of the first row.
  startRedrawTimer();
  showCoachMarksIfNeeded();
}

bool List::migrateRecordSecrets() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return false;
  user->migrateAuthCodes();
  // The record is emptied only after the data handler is seen to hold a list. In the other order,
  // a failed migration would lose the secrets from the record with no copy elsewhere.
  if (!AuthenticatorDataHandler::shared()->getAllAuthSecrets()) return false;
  // The user is fetched again, so the emptied list is saved on the record as it stands after the
  // migration.
  if (const auto fresh = PVUserHandler::shared()->getCurrentUser()) {
    fresh->tpAuthenticatorSecrets = std::vector<std::shared_ptr<PVAuthenticatorSecret>>{};
    fresh->save();
  }
  return true;
}

// Clears the rows as well as hiding the table, so numberOfRows gives 0 and entryAt finds nothing
// from an earlier load. The pull-down label and sync button go too, as neither belongs with an
// empty list.
void List::showEmptyState() {
  secretObjectsArray.clear();
  if (const auto empty = viewEmptyState.lock()) {
    empty->setHidden(false);
    empty->setUserInteractionEnabled(true);
  }
  if (const auto table = tableAuthCodes.lock()) table->setHidden(true);
  if (const auto label = labelPullDown.lock()) label->setHidden(true);
  collapseSyncButton();
}

void List::startRedrawTimer() {
  // Codes and rings change on whole seconds, so the redraws fall on them.
  const auto period = std::chrono::milliseconds(static_cast<int>(kRedrawSeconds * 1000));
  // The time already gone in the current period. With a period of 1000 ms and a clock at 12300 ms
  // this is 300, so the first redraw comes after 700 ms, at 13000. Exactly on the boundary it is 0
  // and the wait is a full period. The period must be at least 1 ms, or this would divide by zero.
  const auto intoPeriod = std::chrono::milliseconds(platform::Clock::current()->nowMilliseconds() % period.count());
  const auto weak = std::weak_ptr<List>(sharedAs<List>());
  // A one-shot timer reaches the next boundary, then a repeating one keeps to it. Both are stored
  // in the same field, so stopRedrawTimer ends whichever is running.
  timer = platform::Timer::scheduledTimer(period - intoPeriod, false, [weak, period](platform::Timer&) {
    const auto list = weak.lock();
    if (!list) return;
    list->updateTableView();
    list->timer = platform::Timer::scheduledTimer(period, true, [weak](platform::Timer&) {
      if (const auto list = weak.lock()) list->updateTableView();
    });
  });
}

// Does nothing when no timer is set, so loadCodeTable and the destructor can call it in any state.
void List::stopRedrawTimer() {
  if (timer) timer->invalidate();
  timer.reset();
}

// The reload sends the visible rows through cellForRow again, which hands each cell its entry anew
// at every tick.
void List::updateTableView() {
  if (const auto table = tableAuthCodes.lock()) table->reloadData();
}

std::shared_ptr<PVAuthenticatorSecret> List::entryAt(int row) const {
  // A negative row is ruled out before the cast, which would turn it into a huge index. With three
  // entries, rows 0 to 2 give an entry and 3 gives null.
  if (row < 0 || static_cast<std::size_t>(row) >= secretObjectsArray.size()) return nullptr;
  return secretObjectsArray[static_cast<std::size_t>(row)];
}

int List::numberOfRows(ui::TableView&, int) { return static_cast<int>(secretObjectsArray.size()); }

std::shared_ptr<ui::TableViewCell> List::cellForRow(ui::TableView& tableView,
                                                    const ui::IndexPath& indexPath) {
  auto cell = tableView.dequeueReusableCell(PVAuthCodeTableViewCell::kReuseIdentifier, indexPath);
  if (const auto row = std::dynamic_pointer_cast<PVAuthCodeTableViewCell>(cell))
    row->setAuthSecretObject(entryAt(indexPath.row));
  return cell;
}

void List::willDisplay(ui::TableView& tableView, ui::TableViewCell& cell, const ui::IndexPath& indexPath) {
  // New animators are made for each row, so neither remembers earlier rows; tableShown is what
  // ends the entry animation.
  if (tableShown) return;
  Animator(AnimationFactory::makeSlideIn(kAnimationSeconds, kAnimationDelayFactor)).animate(cell, indexPath, tableView);
  Animator(AnimationFactory::makeFade(kAnimationSeconds, kAnimationDelayFactor)).animate(cell, indexPath, tableView);
}

void List::didEndDisplaying(ui::TableView& tableView, ui::TableViewCell&, const ui::IndexPath& indexPath) {
  const int visible = static_cast<int>(tableView.indexPathsForVisibleRows().size());
  // A row leaving the screen marks the first showing as over if it is the last entry or lies
  // before the last visible position. With 20 entries and 8 visible, rows 0 to 6 and row 19 do so,
  // and row 7 does not. After that willDisplay leaves the rows still.
  if (indexPath.row == static_cast<int>(secretObjectsArray.size()) - 1 || indexPath.row < visible - 1)
    tableShown = true;
}

void List::didSelectRow(ui::TableView& tableView, const ui::IndexPath& indexPath) {
  const auto row = std::dynamic_pointer_cast<PVAuthCodeTableViewCell>(tableView.cellForRow(indexPath));
  if (!row) return;
  const auto label = row->labelCode.lock();
  // The code is taken from the label, so the user gets what the row shows at that moment. A label
  // reading "123 456" is copied as "123456", and empty text clears the pasteboard's string instead
  // of storing an empty one.
  const auto code = StringExtension::removingSpaces(label ? label->text().value_or("") : "");
  ui::Pasteboard::general().setString(code.empty() ? std::nullopt : std::optional(code));
  showToast("Code copied to clipboard", true);
}

void List::handleLongPress() {
  const auto table = tableAuthCodes.lock();
  // A long press reports further states as the finger moves and lifts; acting on began alone opens
  // one sheet for each press.
  if (!table || longPress->state() != ui::GestureRecognizerState::began) return;
  const auto indexPath = table->indexPathForRow(longPress->locationInView(*table));
  const auto entry = indexPath ? entryAt(indexPath->row) : nullptr;
  if (!entry) return;
  // The row number marks the coming sheet as one for an existing entry, and the key says which
  // entry. Both are set before the sheet opens, since the choice arrives later through
  // didSelectOptions.
  selectedIndex = indexPath->row;
  selectedEntry = AuthenticatorEntryKey(*entry);
  // Missing parts become empty text: issuer "Bank" and email "joe" give "Bank (joe )", and with
  // neither set it is " ( )".
  const auto title = entry->issuer.value_or("") + " (" + entry->email.value_or("") + " )";
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<List>(sharedAs<List>()), title] {
    const auto list = weak.lock();
    if (!list) return;
    ui::ImpactFeedbackGenerator haptic(ui::ImpactFeedbackStyle::heavy);
    haptic.prepare();
    haptic.impactOccurred();
    UIViewControllerExtension::showBottomSheet(
        list, title, list,
        {localized("PV_authenticator_edit_title"), localized("PV_authenticator_delete_title")},
        std::vector<std::string>{"tpa_edit", "tpa_delete"}, {}, std::nullopt, std::nullopt);
  });
}

void List::addNewCode() { showAddSheet(localized("PV_authenticator_AddAuthenticator")); }

void List::dummyButtonAddCode() { showAddSheet(""); }

void List::showAddSheet(const std::string& title) {
  // Clearing the selection is what makes actOnSheetChoice read the next choice as scan or manual
  // entry. A row left over from an earlier long press would turn it into edit or delete.
  selectedIndex.reset();
  selectedEntry.reset();
  platform::DispatchQueue::main()->async([weak = std::weak_ptr<List>(sharedAs<List>()), title] {
    const auto list = weak.lock();
    if (!list) return;
    UIViewControllerExtension::showBottomSheet(
        list, title, list,
        {localized("PV_authenticator_ScanSecrets"), localized("PV_authenticator_ManualEntry")},
        std::vector<std::string>{"ScanQRTPA", "ManualEntryTPA"}, {}, std::nullopt, std::nullopt);
  });
}

void List::didSelectOptions(const std::shared_ptr<PVBottomSheetController>& viewController, int index) {
  // The choice is acted on after the sheet has been dismissed, because the action may present
  // another screen from this one. The weak pointer lets the choice lapse if the list goes away
  // meanwhile.
  viewController->dismiss(false, [weak = std::weak_ptr<List>(sharedAs<List>()), index] {
    platform::DispatchQueue::main()->async([weak, index] {
      if (const auto list = weak.lock()) list->actOnSheetChoice(index);
    });
  });
}

void List::actOnSheetChoice(int index) {
  if (!selectedIndex) {
    if (index == kScanOption) {
      KAnalytics::trackEvent(KAEventType::TPA_VIEW_ADD_TPA_SCANQR_CLICKED);
      openScanner();
    } else if (index == kManualEntryOption) {
      KAnalytics::trackEvent(KAEventType::TPA_VIEW_ADD_TPA_MANUAL_ENTRY_CLICKED);
      const auto storyboard = this->storyboard();
      const auto form =
          storyboard
              ? storyboard->instantiate<PVAuthManualEntryViewController>("PVAuthManualEntryViewController")
              : nullptr;
      if (!form) return;
      form->delegate = sharedAs<List>();
      present(form, true);
    }
    return;
  }
  selectedIndex.reset();
  // The key is taken out and cleared in one step, so a choice is used once. The entry is then
  // searched for by key, not by row, because the list may have been reloaded while the sheet was
  // open: if row 0 has gone, the entry pressed at row 2 is now at row 1 and is still found. If it
  // has gone itself, nothing happens.
  const auto chosen = std::exchange(selectedEntry, std::nullopt);
  const auto found =
      std::find_if(secretObjectsArray.begin(), secretObjectsArray.end(),
                   [&](const auto& candidate) { return chosen && chosen->identifies(*candidate); });
  if (found == secretObjectsArray.end()) return;
  const auto entry = *found;
  if (index == kEditOption) didSelectAuthCode(entry);
  if (index == kDeleteOption) didDeleteAuthCode(entry);
}

void List::presentScanner() {
  const auto storyboard = this->storyboard();
  const auto scanner =
      storyboard ? storyboard->instantiate<PVAuthCodeScanQRViewController>("PVAuthCodeScanQRViewController")
                 : nullptr;
  if (!scanner) return;
  // Set before presenting, so the scanner has somewhere to report to from the start.
  scanner->delegate = sharedAs<List>();
  present(scanner, true);
}

void List::didSelectAuthCode(const std::shared_ptr<PVAuthenticatorSecret>& entry) {
  KAnalytics::trackEvent(KAEventType::TPA_VIEW_EDIT_TPA_CLICKED);
  const auto storyboard = this->storyboard();
  const auto form =
      storyboard ? storyboard->instantiate<PVAuthManualEntryViewController>("PVAuthManualEntryViewController")
                 : nullptr;
  const auto tabs = tabBarController();
  // The form is presented from the tab bar controller, so without one around the list no edit form
  // opens.
  if (!form || !tabs) return;
  form->delegate = sharedAs<List>();
  // These fields are filled in before the form appears. The key is taken from the entry as it is
  // now, so it still names that entry after the user has changed the values in the form.
  form->editMode = true;
  form->secret = entry->secret;
  form->editedEntry = AuthenticatorEntryKey(*entry);
  tabs->present(form, true);
}

void List::didDeleteAuthCode(const std::shared_ptr<PVAuthenticatorSecret>& entry) {
  // Used three times in the alert: in the title and twice in the message, between the three
  // translated pieces.
  const auto name = entry->issuer.value_or("this account");
  const auto message = localized("PV_authenticator_delete_alert_subtitle1") + name +
                       localized("PV_authenticator_delete_alert_subtitle2") + name +
                       localized("PV_authenticator_delete_alert_subtitle3");
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<List>(), localized("PV_authenticator_delete_alert_title") + name, message, nullptr,
      UnicodeText::uppercased(localized("Common_delete")), localized("Common_cancel"),
      [weak = std::weak_ptr<List>(sharedAs<List>()), deleted = AuthenticatorEntryKey(*entry)] {
        KAnalytics::trackEvent(KAEventType::TPA_VIEW_DELETE_TPA_CLICKED);
        // Runs when the user confirms. The key was captured by value, so the deletion does not
        // need the list to be alive; just the reload does.
        AuthenticatorDataHandler::shared()->deleteAuthObject(deleted);
        if (const auto list = weak.lock()) list->loadCodeTable();
      },
      {});
}

// Checks for a query item named exactly "secret" and does not look at its value, so an item with
// nothing after the equals sign counts too. Text that does not parse, or has no query, gives
// false.
bool List::isSecretText(const std::string& text) {
  const auto components = platform::URLComponents::make(text);
  const auto items = components ? components->queryItems() : std::nullopt;
  if (!items) return false;
  for (const auto& item : *items)
    if (item.name == "secret") return true;
  return false;
}

std::shared_ptr<PVAuthenticatorSecret> List::scannedEntry(const std::string& text) {
  if (!isSecretText(text)) return nullptr;
  // The rows show time-based codes only: a counter-based or unknown type would show codes its
  // service refuses.
  const auto components = platform::URLComponents::make(text);
  // isSecretText has already parsed the same text, so components holds a value here. The scheme
  // and host can still be absent, and they are compared in lower case: "TOTP" passes, "hotp" does
  // not.
  const auto scheme = components->scheme();
  const auto type = components->host();
  if (!scheme || !type || UnicodeText::lowercased(*scheme) != "otpauth" ||
      UnicodeText::lowercased(*type) != "totp")
    return nullptr;
  auto entry = std::make_shared<PVAuthenticatorSecret>(text);
  // An entry whose settings the generator cannot work with is refused here, before it is stored.
  // The three values are dereferenced, which relies on the constructor having set them from the
  // text.
  if (!OTPGenerator::makesCodes({*entry->algorithm, *entry->digits, *entry->timePeriod})) return nullptr;
  return entry;
}

// Goes from the broadest failure to the narrowest, so each toast fits its cause: nothing read, no
// secret in the text, a kind the rows cannot show, or a store that refused the entry. Each failure
// returns before anything else is saved.
void List::didScanQRCodeWithSecret(const std::string& secret) {
  if (secret.empty()) {
    showToast(localized("PV_authenticator_scan_failure"), false);
    return loadCodeTable();
  }
  if (!isSecretText(secret)) return showToast(localized("PV_authenticator_scan_failure"), false);
  // The secret is there: what the rows cannot follow is how the code asks to be made.
  const auto entry = scannedEntry(secret);
  if (!entry) return showToast(localized("PV_authenticator_scan_unsupported"), false);
  if (!AuthenticatorDataHandler::shared()->addAuthSecret(entry))
    return showToast(localized("PV_authenticator_save_failure"), false);
  if (const auto user = PVUserHandler::shared()->getCurrentUser()) user->save();
  showToast("New secret added", true);
  // Comes after the entry is stored, since the rows are read back from the data handler.
  loadCodeTable();
}

void List::showToast(const std::string& message, bool isSuccess) {
  UIViewControllerExtension::showToast(sharedAs<List>(), message, isSuccess);
}

void List::showCoachMarksIfNeeded() {
  const auto [tapKey, longPressKey] = coachMarkKeys();
  auto& defaults = platform::UserDefaults::standard();
  // Both keys must be set for the marks to be skipped; if one is missing, both marks are shown
  // again.
  if (defaults.boolForKey(tapKey) && defaults.boolForKey(longPressKey)) return;
  // loadCodeTable can run again while the marks are up. Without this check their texts would be
  // added a second time and the tour restarted.
  if (coachMarksController->isStarted()) return;
  const auto table = tableAuthCodes.lock();
  const auto first =
      table ? std::dynamic_pointer_cast<PVAuthCodeTableViewCell>(table->cellForRow({0, 0})) : nullptr;
  // With no first cell there is nothing to point at. The keys stay unset, so a later load tries
  // again.
  if (!first) return;
  coachMarksAssets::prepareOverlay(*coachMarksController, sharedAs<List>(), sharedAs<List>());
  coachMarksAssetsArray.push_back(
      {first->viewContainer, localized("Coach_TPAuth_tap_title"), localized("Coach_TPAuth_tap_subtitle")});
  coachMarksAssetsArray.push_back({first->viewContainer, localized("Coach_TPAuth_longPress_title"),
                                   localized("Coach_TPAuth_longPress_subtitle")});
  // Started after both marks are in the array, because numberOfCoachMarks reports its size. Both
  // point at the first row, one for the tap and one for the long press.
  coachMarksController->start(view());
}

int List::numberOfCoachMarks(ui::CoachMarksController&) {
  return static_cast<int>(coachMarksAssetsArray.size());
}

ui::CoachMark List::coachMarkAt(ui::CoachMarksController&, int index) {
  // at() throws for an index outside the array, so the controller must stay below the number given
  // by numberOfCoachMarks.
  return coachMarksAssetsArray.at(static_cast<std::size_t>(index)).coachMark(view()->bounds().size.width);
}

// Marks both hints as seen however the tour ended, since the flag passed in is not read.
// showCoachMarksIfNeeded then returns early.
void List::didEnd(ui::CoachMarksController&, bool) {
  const auto [tapKey, longPressKey] = coachMarkKeys();
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, tapKey);
  defaults.set(true, longPressKey);
}

// Belongs to the overlay view built in loadView, not to the coach marks controller: it sets the
// key that viewDidLoad reads, while the controller's marks have two keys of their own. The overlay
// is removed from its parent as well as hidden.
void List::dismissCoackMarks() {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(true, kCoachMarksShown);
  if (const auto coach = viewCoachMarks.lock()) {
    coach->setHidden(true);
    coach->removeFromSuperview();
    coach->removeGestureRecognizer(tapGesture);
  }
  shouldShowCoachMarks = false;
  view()->removeGestureRecognizer(tapGesture);
  defaults.set(true, kCoachMarksShown);
  defaults.synchronize();
}

}  // namespace keyvant
