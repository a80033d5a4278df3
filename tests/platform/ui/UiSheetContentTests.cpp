/*
 * Checks how a table announces its content size and how an action sheet gives an embedded screen
 * the height it asks for. SizedRows joins the two: a content size observer feeds the screen's
 * preferred size, which the sheet follows when it lays the screen out. The last test reads a log
 * of played sounds that the whole process shares, so it clears the log before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "platform/audio/SystemSound.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewController.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewHeaderFooterView.h"
#include "platform/ui/ViewController.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

namespace ui = platform::ui;

class UiSheetContent : public uitest::UiFixture {};

// Two sections of three 44-point rows under 30-point headers, sizing its screen by its content.
class SizedRows : public ui::TableViewController, public ui::TableViewDataSource {
 public:
  int numberOfSections(ui::TableView&) override { return 2; }
  int numberOfRows(ui::TableView&, int) override { return 3; }
  std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView&, const ui::IndexPath&) override {
    return std::make_shared<ui::TableViewCell>();
  }
  std::optional<std::string> titleForHeader(ui::TableView&, int) override { return "Header"; }
  void viewDidLoad() override {
    tableView()->setSectionHeaderHeight(30);
    // The observer is called at once and again after each change, so the preferred size follows
    // the rows without further calls. The callback captures this, which is why the token is kept
    // in the screen itself.
    observation = tableView()->observeContentSize([this](ui::Size size) { setPreferredContentSize(size); });
  }
  platform::NotificationToken observation;
};

TEST_F(UiSheetContent, ContentSizeObserversHearAtOnceThenEachChangeUntilTheirTokenGoes) {
  const auto table = std::make_shared<ui::TableView>(ui::Rect(0, 0, 320, 200));
  table->setContentSize({320, 10});
  std::vector<ui::Size> heard;
  // Registering already reports the current height of 10. The same size set again is no change and
  // stays unheard, 90 is heard, and 120 comes after the token was invalidated.
  auto token = table->observeContentSize([&heard](ui::Size size) { heard.push_back(size); });
  table->setContentSize({320, 10});
  table->setContentSize({320, 90});
  token.invalidate();
  table->setContentSize({320, 120});
  EXPECT_EQ(heard, (std::vector<ui::Size>{{320, 10}, {320, 90}}));
}

TEST_F(UiSheetContent, AnAlertShowsItsContentScreenAboveTheActionsAsTallAsItAsks) {
  auto host = std::make_shared<ui::ViewController>();
  const auto window = showInKeyWindow(host);
  auto sheet = ui::AlertController::make(std::nullopt, std::nullopt, ui::AlertControllerStyle::actionSheet);
  auto content = std::make_shared<SizedRows>();
  // The content goes in before the sheet is presented, and the sheet becomes its parent.
  sheet->setContentViewController(content);
  sheet->addAction(ui::AlertAction::make("Reply", ui::AlertActionStyle::standard));
  host->present(sheet, false);
  drainMain();

  EXPECT_EQ(content->parent(), sheet);
  const auto view = content->tableView();
  // Two headers of 30 and six rows of 44 make 324 points.
  EXPECT_DOUBLE_EQ(view->frame().height(), 2 * 30 + 6 * 44) << "as tall as its laid-out content";
  EXPECT_DOUBLE_EQ(view->frame().width(), view->superview()->frame().width());
  // The view that holds the table has two children, the content and the actions; the first one
  // lies on top of the column.
  const auto& rows = view->superview()->subviews();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.front(), view) << "above the actions";
  EXPECT_GE(rows.back()->frame().minY(), view->frame().maxY());

  // The second header follows the whole first section: 30 for its header and 3 * 44 for its rows
  // put it at 162. Section 2 does not exist, so it has no rectangle.
  EXPECT_EQ(view->rectForHeader(1), (ui::Rect(0, 30 + 3 * 44, view->frame().width(), 30)));
  EXPECT_FALSE(view->rectForHeader(2));
}

TEST_F(UiSheetContent, SystemSoundsPlayedAreLoggedInOrder) {
  auto& log = platform::audio::SystemSoundLog::shared();
  log.clear();
  // The higher number is played first, so a log sorted by number would not pass.
  platform::audio::AudioServicesPlaySystemSound(1520);
  platform::audio::AudioServicesPlaySystemSound(1519);
  EXPECT_EQ(log.records(), (std::vector<platform::audio::SystemSoundID>{1520, 1519}));
  log.clear();
}

}  // namespace
