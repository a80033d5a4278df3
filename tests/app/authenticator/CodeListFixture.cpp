/*
 * Puts a code list into a tabbed window and works it by presses, taps and scanned texts, then
 * reads back rows, sheets, alerts and toasts. Look-ups of presented screens start from root, which
 * showInTabs sets, so a list has to be shown before they are used. The helpers that press, tap or
 * scan drain the main queue afterwards, so the caller sees the outcome. Tour hints can cover what
 * is to be tapped, which is why the tapping helpers close them first.
 */
#include "tests/app/authenticator/CodeListFixture.h"

#include <algorithm>

#include "app/AppAssets.h"
#include "app/AppStoryboards.h"
#include "app/Authenticator/PVAuthCodeTableViewCell.h"
#include "app/PVAuthCodeScanQRViewController.h"
#include "app/Utils/Localized.h"
#include "platform/camera/CaptureSession.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/CoachMarksController.h"
#include "platform/ui/Label.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/Storyboard.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"

namespace authenticatortest {

namespace ui = platform::ui;

// Scenes must be registered before instantiate can find one by name. The recorder takes the place
// of the shared analytics, so the app's events end up in the fixture's own list.
CodeListFixture::CodeListFixture() {
  keyvant::AppAssets::registerAll();
  keyvant::AppStoryboards::registerScenes();
  keyvant::AnalyticsFacade::setShared(events);
}

std::shared_ptr<ui::ViewController> CodeListFixture::instantiate(const std::string& scene) {
  return ui::Storyboard::named("Main")->instantiateViewController(scene);
}

void CodeListFixture::showInTabs(const std::shared_ptr<ui::ViewController>& list) {
  tabs = std::make_shared<ui::TabBarController>();
  // The home tab before the list, both titled as the app's shell titles them.
  const auto home = std::make_shared<ui::ViewController>();
  home->setTitle(keyvant::Localized::string("Tab_home"));
  list->setTitle(keyvant::Localized::string("Tab_authenticator"));
  tabs->setViewControllers({home, list}, false);
  tabs->setSelectedIndex(1);
  window->setRootViewController(tabs);
  // Sheets and pop-ups are looked up as presented by root, so it has to follow the window's new
  // root controller.
  root = tabs;
  drainMain();
}

void CodeListFixture::storeEntries(const std::vector<std::shared_ptr<keyvant::PVAuthenticatorSecret>>& entries) {
  ASSERT_TRUE(store().saveAuthCodesInKeychain(entries));
}

bool CodeListFixture::longPressRow(keyvant::AuthCodeListController& list, int row) {
  // The row menu's long press is heard by the list's own recogniser at the row's centre.
  const auto rect = list.tableAuthCodes.lock()->rectForRow({0, row});
  // A row that the table does not have gives no rectangle and so false, without a press.
  return rect && longPressAt(list, {rect->midX(), rect->midY()});
}

// A press at a point of the table that may hold no row: the list's own recogniser hears it there.
bool CodeListFixture::longPressAt(keyvant::AuthCodeListController& list, ui::Point inTable) {
  const auto table = list.tableAuthCodes.lock();
  // The point is in the table's coordinates and the recogniser gets it in the window's. The result
  // says whether the press was taken, not whether a menu opened.
  const bool taken = list.longPress->recognizeLongPress(table, table->convertToWindow(inTable));
  drainMain();
  return taken;
}

std::shared_ptr<keyvant::PVBottomSheetController> CodeListFixture::shownSheet() const {
  return std::dynamic_pointer_cast<keyvant::PVBottomSheetController>(root->presentedViewController());
}

void CodeListFixture::chooseSheetOption(int index) {
  const auto sheet = shownSheet();
  ASSERT_TRUE(sheet);
  closeHints();
  ASSERT_TRUE(ui::ScreenDriver().tapRow({0, index}));
  drainMain();
}

void CodeListFixture::scanFromAddSheet(const std::string& scanned) {
  closeHints();
  const auto chosen = ui::ScreenDriver().tap(ui::ViewQuery::text(text("PV_authenticator_ScanSecrets")));
  ASSERT_TRUE(chosen) << chosen.failureReason() << ui::ScreenRenderer::render(*window);
  // Asked afresh at each poll, because the scanner first has to appear and later has to be gone.
  const auto scanner = [this] {
    return std::dynamic_pointer_cast<keyvant::PVAuthCodeScanQRViewController>(
        root->presentedViewController());
  };
  ASSERT_TRUE(pumpUntil([&] { return bool(scanner()); }));
  ASSERT_EQ(platform::camera::CaptureSession::injectScannedQRCode(scanned), 1u);
  // The text is handed over as the scanner closes, so waiting for that and then draining lets the
  // list finish with it.
  ASSERT_TRUE(pumpUntil([&] { return !scanner(); }));
  drainMain();
}

bool CodeListFixture::tapButtonOf(keyvant::PVPopUpAlertController& popUp, const std::string& title) {
  // The buttons are held weakly; one that is gone or has another title is passed over. The tap
  // itself goes through the screen by title, so it also fails when the button cannot be reached.
  for (const auto& weak : {popUp.button1, popUp.button2}) {
    const auto button = weak.lock();
    if (!button || button->title() != title) continue;
    closeHints();
    const bool tapped = ui::ScreenDriver().tap(ui::ViewQuery::title(title)).succeeded();
    drainMain();
    return tapped;
  }
  return false;
}

void CodeListFixture::closeIfShown() {
  if (root->presentedViewController()) root->dismiss(false);
  drainMain();
}

// Closing one hint can bring up the next, so this repeats until no hint is found. Draining between
// taps gives the next one time to appear.
void CodeListFixture::closeHints() {
  while (ui::ScreenDriver().tap(ui::ViewQuery::identifier(ui::CoachMarksController::kHintIdentifier))) drainMain();
}

// Looks at the window's subviews and their direct labels; a label nested deeper is not found.
std::vector<std::string> CodeListFixture::toastTexts() const {
  std::vector<std::string> texts;
  for (const auto& toast : window->subviews()) {
    for (const auto& view : toast->subviews()) {
      if (const auto label = std::dynamic_pointer_cast<ui::Label>(view)) texts.push_back(label->text().value_or(""));
    }
  }
  return texts;
}

void CodeListFixture::clearToasts() {
  // A copy, because removing a view changes the window's own list during the loop. Views other
  // than the root's are taken off.
  const auto shown = window->subviews();
  for (const auto& view : shown) {
    if (view != root->view()) view->removeFromSuperview();
  }
}

bool CodeListFixture::toastShows(const std::string& text) const {
  const auto texts = toastTexts();
  return std::ranges::find(texts, text) != texts.end();
}

// False as well when the topmost screen is not an alert.
bool CodeListFixture::alertSays(const std::string& text) {
  const auto alert = std::dynamic_pointer_cast<ui::AlertController>(ui::ScreenDriver().topMostScreen());
  return alert && alert->message() == text;
}

// No cell for the row gives nullopt; a cell without a code gives whatever its label holds, which
// may be empty text.
std::optional<std::string> CodeListFixture::shownCode(keyvant::AuthCodeListController& list, int row) {
  const auto cell =
      std::dynamic_pointer_cast<keyvant::PVAuthCodeTableViewCell>(list.tableAuthCodes.lock()->cellForRow({0, row}));
  if (!cell) return std::nullopt;
  return cell->labelCode.lock()->text();
}

std::string CodeListFixture::text(const char* key) { return keyvant::Localized::string(key); }

std::string CodeListFixture::labelText(const std::weak_ptr<ui::Label>& label) {
  return label.lock()->text().value_or("");
}

platform::UserDefaults& CodeListFixture::defaults() { return platform::UserDefaults::standard(); }

}  // namespace authenticatortest
