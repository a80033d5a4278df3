/*
 * Checks the personalise screen's single Themes row and the closing of its bottom sheet. The first
 * test listens on the default notification centre while it taps the row; the second presents a
 * sheet by hand and answers it through the screen's own delegate method.
 */
#include <gtest/gtest.h>

#include <memory>

#include "app/PVBottomSheetController.h"
#include "app/PVPersonaliseViewController.h"
#include "app/PVSettingsTableViewCell.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "tests/app/settings/SettingsFixture.h"

namespace settingstest {
namespace {

namespace ui = platform::ui;

class PersonaliseScreenTest : public SettingsFixture {};

TEST_F(PersonaliseScreenTest, OneThemesRowPostsIsReauthOncePerTapWithTheScreen) {
  const auto personalise = show(std::make_shared<keyvant::PVPersonaliseViewController>());
  auto& table = *personalise->tableOptions.lock();
  ASSERT_EQ(personalise->numberOfRows(table, 0), 1);
  const auto cell = std::dynamic_pointer_cast<keyvant::PVSettingsTableViewCell>(personalise->cellForRow(table, {0, 0}));
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->titleLabel.lock()->text(), "Themes");
  EXPECT_EQ(personalise->heightForRow(table, {0, 0}), 70);

  // Addresses are kept for comparing identity: two taps must leave the same screen's address
  // twice, which shows both the sender and the count.
  std::vector<const void*> senders;
  auto observation = platform::NotificationCenter::defaultCenter().addObserver(
      "isReauth", nullptr, [&](const platform::Notification& note) { senders.push_back(note.object); });
  ASSERT_TRUE(screen.tapRow({0, 0}));
  ASSERT_TRUE(screen.tapRow({0, 0}));
  EXPECT_EQ(senders, (std::vector<const void*>{personalise.get(), personalise.get()}));
  // The row is deselected after a tap, so it can be tapped again.
  EXPECT_FALSE(table.indexPathForSelectedRow());
}

TEST_F(PersonaliseScreenTest, ASheetChoiceClosesTheSheetAndKeepsTheList) {
  const auto personalise = show(std::make_shared<keyvant::PVPersonaliseViewController>());
  const auto sheet = std::make_shared<keyvant::PVBottomSheetController>();
  // Presented here without animation, as the Themes row posts a notification and the test needs a
  // sheet that is already up.
  personalise->present(sheet, false);
  drainMain();
  ASSERT_EQ(personalise->presentedViewController(), sheet);
  personalise->didSelectOptions(sheet, 3);
  drainMain();
  EXPECT_FALSE(personalise->presentedViewController());
  EXPECT_EQ(personalise->numberOfRows(*personalise->tableOptions.lock(), 0), 1);
}

}  // namespace
}  // namespace settingstest
