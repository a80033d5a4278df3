/*
 * Presents alerts and action sheets over a recording home screen and checks their rows, the effect
 * of a tap and what the presenter is told. Presentation and dismissal finish on the main queue, so
 * tests drain it before looking at the outcome. Taps go through the screen driver or straight to a
 * button found in the alert's view tree. Where the journal matters, it is cleared once the alert
 * is up, so later entries could come only from the dismissal.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/RecordingScreen.h"
#include "tests/platform/ui/UiFixture.h"

namespace ui = platform::ui;

namespace {

class UiAlerts : public uitest::UiFixture {
 protected:
  UiAlerts() { window = showInKeyWindow(home); }

  // The alert's rows top to bottom, as "label:", "field:" or "button:" and their text.
  static std::vector<std::string> rows(ui::AlertController& alert) {
    std::vector<std::string> rows;
    // The rows are children of the last subview of the alert's view. Their order there is the
    // order reported, and a row that is no label, field or button is left out.
    for (const auto& row : alert.view()->subviews().back()->subviews()) {
      if (auto label = std::dynamic_pointer_cast<ui::Label>(row)) rows.push_back("label:" + *label->text());
      if (auto field = std::dynamic_pointer_cast<ui::TextField>(row)) {
        rows.push_back("field:" + field->placeholder().value_or(""));
      }
      if (auto button = std::dynamic_pointer_cast<ui::Button>(row)) {
        rows.push_back("button:" + *button->currentTitle() + (button->isEnabled() ? "" : " (disabled)"));
      }
    }
    return rows;
  }

  // Gives null when no button carries the title, so callers that use the result directly rely on
  // the action being shown.
  static std::shared_ptr<ui::Button> button(ui::AlertController& alert, const std::string& title) {
    for (const auto& row : alert.view()->subviews().back()->subviews()) {
      auto found = std::dynamic_pointer_cast<ui::Button>(row);
      if (found && found->currentTitle() == title) return found;
    }
    return nullptr;
  }

  uitest::Journal journal = uitest::makeJournal();
  std::shared_ptr<uitest::RecordingScreen> home = std::make_shared<uitest::RecordingScreen>("home", journal);
  std::shared_ptr<ui::Window> window;
};

TEST_F(UiAlerts, TappingAnActionDismissesTheAlertThenRunsTheHandler) {
  auto alert =
      ui::AlertController::make("Sign out?", "You can sign in again later.", ui::AlertControllerStyle::alert);
  std::vector<std::string> handled;
  alert->addAction(
      ui::AlertAction::make("Sign out", ui::AlertActionStyle::destructive, [&](ui::AlertAction& action) {
        // Asks the presenter at the moment the handler runs, so the recorded text itself shows
        // whether the alert was already gone.
        handled.push_back(*action.title() +
                          (home->presentedViewController() ? " while shown" : " after dismissal"));
      }));
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  home->present(alert, true);
  drainMain();
  // Drops the entries written while home appeared, so that the journal can be expected to stay
  // empty.
  journal->clear();

  // Tapped on the button itself: a tap through the screen driver runs the main queue, and this
  // looks before the dismissal ends.
  button(*alert, "Sign out")->handleTap();
  button(*alert, "Sign out")->handleTap();  // a second tap while it goes away does nothing
  EXPECT_TRUE(handled.empty());
  drainMain();
  // Two taps leave a single entry, so the handler ran once.
  EXPECT_EQ(handled, (std::vector<std::string>{"Sign out after dismissal"}));
  EXPECT_TRUE(journal->empty()) << "the presenter stays on screen under an alert";
}

TEST_F(UiAlerts, TheAlertShowsItsTextsFieldsAndActionsWithCancelLast) {
  auto alert = ui::AlertController::make("Rename", std::nullopt, ui::AlertControllerStyle::alert);
  // Cancel is added first to show that rows do not simply follow the order of adding: Save comes
  // before it on screen. The second cancel action gets no row and leaves a console message
  // instead.
  alert->addAction(ui::AlertAction::make("Cancel", ui::AlertActionStyle::cancel));
  alert->addAction(ui::AlertAction::make("Again", ui::AlertActionStyle::cancel));
  auto save = ui::AlertAction::make("Save", ui::AlertActionStyle::standard);
  save->setEnabled(false);
  alert->addAction(save);
  alert->setPreferredAction(save);
  alert->addTextField([](ui::TextField& field) { field.setPlaceholder("Name"); });
  home->present(alert, false);
  drainMain();

  EXPECT_EQ(rows(*alert), (std::vector<std::string>{"label:Rename", "field:Name", "button:Save (disabled)",
                                                    "button:Cancel"}));
  EXPECT_TRUE(consoleMentions("second cancel action"));
  EXPECT_EQ(alert->preferredAction(), save);

  EXPECT_FALSE(ui::ScreenDriver().tapAlertAction("Save").succeeded());
  // A dismissal started by mistake would finish during this drain, so the check that follows would
  // catch it.
  drainMain();
  EXPECT_EQ(home->presentedViewController(), alert) << "a disabled action does not dismiss";
  // The alert is already on screen, so its existing button has to follow the change in the action.
  save->setEnabled(true);
  EXPECT_TRUE(button(*alert, "Save")->isEnabled());

  auto sheet = ui::AlertController::make(std::nullopt, "Pick one", ui::AlertControllerStyle::actionSheet);
  // An action sheet takes no text fields, so the call leaves its list empty.
  sheet->addTextField();
  EXPECT_TRUE(sheet->textFields().empty());
}

TEST_F(UiAlerts, AHandlerMayCaptureItsAlert) {
  std::weak_ptr<ui::AlertController> weakAlert;
  std::string typed;
  {
    auto alert = ui::AlertController::make("Code", std::nullopt, ui::AlertControllerStyle::alert);
    alert->addTextField();
    // The handler owns the alert and the alert owns the action, which forms a reference cycle. It
    // has to be broken once the alert is done, or none of them would ever be freed.
    alert->addAction(
        ui::AlertAction::make("OK", ui::AlertActionStyle::standard,
                              [alert, &typed](ui::AlertAction&) { typed = alert->textFields()[0]->text(); }));
    home->present(alert, false);
    drainMain();
    // Typed after presentation, so the handler must read the field when it runs and not when it
    // was created.
    alert->textFields()[0]->setText("123456");
    ASSERT_TRUE(ui::ScreenDriver().tapAlertAction("OK").succeeded());
    // A weak pointer does not keep the alert alive. The test's own strong reference ends with this
    // block, so after the drain an alert that still exists would be held by the cycle or by the
    // screen.
    weakAlert = alert;
  }
  drainMain();
  EXPECT_EQ(typed, "123456");
  EXPECT_TRUE(weakAlert.expired());
}

TEST_F(UiAlerts, APopoverSheetKeepsItsPresenterAndShowsTheCheckedRowSelected) {
  auto sheet = ui::AlertController::make("Sort By", std::nullopt, ui::AlertControllerStyle::actionSheet);
  auto time = ui::AlertAction::make("Time", ui::AlertActionStyle::standard);
  time->setChecked(true);
  sheet->addAction(ui::AlertAction::make("Relevance", ui::AlertActionStyle::standard));
  sheet->addAction(time);
  // Set before presenting, so the sheet comes up as a popover from the start.
  sheet->setModalPresentationStyle(ui::ModalPresentationStyle::popover);
  home->present(sheet, false);
  drainMain();
  journal->clear();
  // Both rows are checked, so a sheet that marked every button as selected would fail here.
  EXPECT_FALSE(button(*sheet, "Relevance")->isSelected());
  EXPECT_TRUE(button(*sheet, "Time")->isSelected()) << "the check mark";
  ASSERT_TRUE(ui::ScreenDriver().tapAlertAction("Time").succeeded());
  drainMain();
  EXPECT_FALSE(home->presentedViewController());
  EXPECT_TRUE(journal->empty()) << "the presenter stays on screen under a popover";
}

}  // namespace
