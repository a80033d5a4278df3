/*
 * Exercises a picker view on its own and as the input view of a text field. PickerFruit supplies
 * the rows and records the picks, and the UiPickers fixture wires it to a picker before a test
 * body runs. The picker takes up row changes when it is reloaded, so tests change the rows first
 * and reload after. The second test follows a field through editing, picking through the driver,
 * and the two ways its input views leave the window.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PickerViewDataSource.h"
#include "platform/ui/PickerViewDelegate.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewQuery.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/UiFixture.h"

namespace {

namespace ui = platform::ui;

// One object plays both data source and delegate, so a test can change rows and read picked in the
// same place.
class PickerFruit : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
 public:
  int numberOfComponents(ui::PickerView&) override { return 1; }
  int numberOfRows(ui::PickerView&, int) override { return static_cast<int>(rows.size()); }
  std::optional<double> rowHeight(ui::PickerView&, int) override { return 55; }
  std::optional<std::string> titleForRow(ui::PickerView&, int row, int) override {
    // The row is not checked here, so the caller must stay below the count that numberOfRows
    // reports.
    return rows[static_cast<std::size_t>(row)];
  }
  void didSelectRow(ui::PickerView&, int row, int) override { picked.push_back(row); }

  std::vector<std::string> rows = {"apple", "pear", "plum"};
  std::vector<int> picked;
};

class UiPickers : public uitest::UiFixture {
 protected:
  // Member initializers run before this body, so fruit and picker already exist. The base
  // constructor runs earlier still, so the environment is reset before the picker is built.
  UiPickers() {
    picker->setDataSource(fruit);
    picker->setDelegate(fruit);
  }

  std::shared_ptr<PickerFruit> fruit = std::make_shared<PickerFruit>();
  std::shared_ptr<ui::PickerView> picker = std::make_shared<ui::PickerView>(ui::Rect{0, 0, 320, 200});
};

TEST_F(UiPickers, ReadsItsRowsOnReloadAndKeepsASelectionWithinThem) {
  // Setting the data source loads nothing: until the first reload there are no rows and the
  // selection is -1.
  EXPECT_EQ(picker->numberOfRows(0), 0);
  EXPECT_EQ(picker->selectedRow(0), -1);
  picker->reloadAllComponents();
  EXPECT_EQ(picker->numberOfComponents(), 1);
  EXPECT_EQ(picker->numberOfRows(0), 3);
  EXPECT_EQ(picker->selectedRow(0), 0);
  EXPECT_EQ(picker->rowHeight(0), 55);
  EXPECT_EQ(picker->title(1, 0), "pear");
  EXPECT_EQ(picker->title(3, 0), std::nullopt);
  picker->selectRow(2, 0, false);
  // An out-of-range row is ignored and the earlier selection of 2 stays. Selecting from code does
  // not reach didSelectRow either, so picked is empty.
  picker->selectRow(7, 0, false);
  EXPECT_EQ(picker->selectedRow(0), 2);
  EXPECT_TRUE(fruit->picked.empty());
  fruit->rows = {"fig"};
  picker->reloadAllComponents();
  // Row 2 no longer exists among one row, so the selection falls back to 0. With no rows left it
  // becomes -1, and a pick is refused.
  EXPECT_EQ(picker->selectedRow(0), 0);
  fruit->rows.clear();
  picker->reloadComponent(0);
  EXPECT_EQ(picker->selectedRow(0), -1);
  EXPECT_FALSE(picker->pickRow(0, 0));
  EXPECT_EQ(picker->numberOfRows(4), 0);
}

TEST_F(UiPickers, AFieldShowsItsInputViewsWhileEditingAndAPersonPicksThroughTheDriver) {
  auto root = std::make_shared<ui::ViewController>();
  const auto window = showInKeyWindow(root);
  auto field = std::make_shared<ui::TextField>(ui::Rect{0, 0, 200, 30});
  field->setAccessibilityIdentifier("fruit");
  auto toolbar = std::make_shared<ui::Toolbar>(ui::Rect{0, 0, 320, 50});
  int done = 0;
  toolbar->setItems({ui::BarButtonItem::withTitle("Done", ui::BarButtonItemStyle::done,
                                                  [&](ui::BarButtonItem&) { ++done; })});
  field->setInputView(picker);
  field->setInputAccessoryView(toolbar);
  root->view()->addSubview(field);
  picker->reloadAllComponents();
  std::vector<nlohmann::json> shown;
  auto token = platform::NotificationCenter::defaultCenter().addObserver(
      ui::Keyboard::kWillShowNotification, nullptr,
      [&](const platform::Notification& note) { shown.push_back(*note.userInfo); });

  ui::ScreenDriver driver;
  // The picker is not on screen until the field is being edited, so the driver has nothing to pick
  // from yet.
  EXPECT_FALSE(driver.pickRow(0));
  ASSERT_TRUE(driver.tap(ui::ViewQuery::identifier("fruit")));
  EXPECT_EQ(picker->superview(), window);
  // The picker keeps its height of 200 but is stretched to the window's width and placed at the
  // bottom, with the toolbar resting on its top edge.
  EXPECT_EQ(picker->frame(), (ui::Rect{0, window->bounds().height() - 200, window->bounds().width(), 200}));
  EXPECT_EQ(toolbar->frame().maxY(), picker->frame().minY());
  EXPECT_NE(ui::ScreenRenderer::render(*window).find("PickerRow 1 \"pear\""), std::string::npos);
  ASSERT_TRUE(driver.pickRow("plum"));
  EXPECT_FALSE(driver.pickRow("kiwi"));
  EXPECT_FALSE(driver.pickRow(9));
  // Picking by title reports the row index, 2 for plum. The unknown title and row 9 are refused
  // without telling the delegate.
  EXPECT_EQ(fruit->picked, std::vector<int>{2});
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Done")));
  EXPECT_EQ(done, 1);
  EXPECT_TRUE(field->resignFirstResponder());
  EXPECT_FALSE(picker->superview());
  EXPECT_FALSE(toolbar->superview());
  // A field that leaves its window while editing takes its input views along.
  ASSERT_TRUE(field->becomeFirstResponder());
  EXPECT_EQ(picker->superview(), window);
  field->removeFromSuperview();
  EXPECT_FALSE(picker->superview());
  EXPECT_FALSE(toolbar->superview());
  // The keyboard rises from below the window: its begin frame is the hidden one.
  ASSERT_EQ(shown.size(), 2u);
  const auto& begin = shown[0][ui::Keyboard::kFrameBeginUserInfoKey];
  EXPECT_EQ(begin["y"], window->bounds().height());
  EXPECT_EQ(begin["height"], ui::Keyboard::kHeight);
  EXPECT_EQ(shown[0][ui::Keyboard::kFrameEndUserInfoKey]["y"],
            window->bounds().height() - ui::Keyboard::kHeight);
}

}  // namespace
