/*
 * Writes alerts into the signed-in account, opens the alerts tab and compares the rows with what
 * was stored. The stored list is read when the tab appears, so tests that change it later leave
 * the tab and come back before they look again. Rows are judged by the texts of their labels in
 * subview order, and by their cell class where the kind of alert matters. The shell's tab
 * positions are fixed numbers here: 2 holds the alerts and 3 the settings.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/UserNotifications.h"
#include "app/PVBasicTableViewCell.h"
#include "app/PVChangePasswordTableViewCell.h"
#include "app/PVNewSigninTableViewCell.h"
#include "app/PVNotificationsViewController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarItem.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Image.h"
#include "tests/app/signout/SignOutFixture.h"

namespace signouttest {
namespace {

using keyvant::NotificationType;
using keyvant::PVNotificationsViewController;
using keyvant::UserNotifications;
using platform::ui::IndexPath;

// Each field may be absent, as in a stored account. An absent type gives a plain row without
// texts, while an absent place or time leaves its label empty.
struct ActivityEntry {
  std::optional<NotificationType> type;
  std::optional<std::string> location;
  std::optional<double> time;
  std::optional<std::string> mode;
};

class RecentActivityTest : public SignOutFixture {
 protected:
  // Replaces the account's whole list instead of adding to it, so a test that wants to keep an
  // older alert has to pass it again. The order given is the order stored, oldest first. An empty
  // argument stores an empty list, which is a different state from never having called this.
  void store(const std::vector<ActivityEntry>& entries) {
    editAccount("1001", [&](keyvant::PVUser& user) {
      std::vector<std::shared_ptr<UserNotifications>> list;
      for (const auto& entry : entries) {
        auto alert = std::make_shared<UserNotifications>();
        alert->type = entry.type;
        alert->location = entry.location;
        alert->time = entry.time;
        alert->mode = entry.mode;
        list.push_back(alert);
      }
      user.notifications = list;
    });
  }

  // The alerts tab of a fresh signed-in shell, on screen.
  std::shared_ptr<PVNotificationsViewController> showAlertsTab() {
    keyvant::PVUIUtil::shared()->showNotificationScreen();
    pumpUntil([this] { return alertsScreen() != nullptr; });
    drainMain();
    return alertsScreen();
  }

  // Returns null at each stage the shell has not reached yet: no tab bar as root, another tab
  // selected, or another screen on top of the stack. That lets showAlertsTab() poll it until the
  // screen is there.
  std::shared_ptr<PVNotificationsViewController> alertsScreen() const {
    const auto shell = std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot());
    if (!shell || shell->selectedIndex() != 2) return nullptr;
    const auto stack = std::dynamic_pointer_cast<platform::ui::NavigationController>(shell->selectedViewController());
    return stack ? std::dynamic_pointer_cast<PVNotificationsViewController>(stack->topViewController()) : nullptr;
  }

  // Null also when the row exists but is no activity cell, which is how the plain row is
  // recognized.
  static std::shared_ptr<keyvant::PVActivityCell> row(PVNotificationsViewController& screen, int index) {
    return std::dynamic_pointer_cast<keyvant::PVActivityCell>(
        screen.tableNotifications.lock()->cellForRow(IndexPath{0, index}));
  }

  // For an activity row the result is title, place, time, so index 1 is the place. A label without
  // text counts as an empty string and keeps its position. Other views, such as a button, are
  // passed over.
  static std::vector<std::string> textsOf(platform::ui::TableViewCell& cell) {
    std::vector<std::string> texts;
    for (const auto& view : cell.contentView()->subviews()) {
      if (const auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) texts.push_back(label->text().value_or(""));
    }
    return texts;
  }

  void SetUp() override { signInAccount("1001"); }

  // Makes the same screen object appear anew. The queue is drained in between so that leaving the
  // tab is complete before it is selected again.
  void switchAwayAndBack() {
    const auto shell = std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot());
    shell->setSelectedIndex(0);
    drainMain();
    shell->setSelectedIndex(2);
    drainMain();
  }

  // In milliseconds of the fixture's clock, the unit in which alert times are stored.
  double now() const { return static_cast<double>(clock->nowMilliseconds()); }
};

TEST_F(RecentActivityTest, WithoutAlertsShowsTheEmptyState) {
  // The first round runs on the account as signed in, before any call of store(), and the second
  // on a list that is present but empty. Both must look the same.
  for (const bool emptyList : {false, true}) {
    if (emptyList) store({});
    const auto screen = showAlertsTab();
    ASSERT_TRUE(screen);
    EXPECT_TRUE(screen->tableNotifications.lock()->isHidden());
    EXPECT_FALSE(screen->imageNoNotification.lock()->isHidden());
    EXPECT_FALSE(screen->labelNoNotification.lock()->isHidden());
    EXPECT_EQ(screen->labelNoNotification.lock()->text(), "No recent activity on your account");
    EXPECT_EQ(screen->tabBarItem()->image()->name(), "notification_icon");
  }
}

TEST_F(RecentActivityTest, ListsTheLatestFirstWithTheTextsOfEachKind) {
  const double hour = 3'600'000;
  // The local variable hides the method of the same name from its own initializer on, so the call
  // needs this.
  const double now = this->now();
  // The times are deliberately out of order: rows follow the reversed order of storing, not the
  // time. The sixth entry lands in row 0 and the Chennai sign-in, stored first, in row 5, below
  // the password change that is three days old. An MFA alert without a mode reads as disabled.
  store({{NotificationType::SigninAlert, "Chennai, India", now - 2 * hour, std::nullopt},
         {NotificationType::PasswordChangedAlert, "Pune", now - 3 * 24 * hour, std::nullopt},
         {NotificationType::MFAUpdateAlert, "Delhi", now - 60'000, "Push notification"},
         {NotificationType::MFAUpdateAlert, std::nullopt, std::nullopt, std::nullopt},
         {NotificationType::PasswordExpiryAlert, "Goa", now - 2 * hour, std::nullopt},
         {std::nullopt, "Nowhere", now, std::nullopt}});
  const auto screen = showAlertsTab();
  ASSERT_TRUE(screen);
  const auto table = screen->tableNotifications.lock();
  EXPECT_FALSE(table->isHidden());
  EXPECT_TRUE(screen->labelNoNotification.lock()->isHidden());
  ASSERT_EQ(table->numberOfRows(0), 6);

  EXPECT_FALSE(row(*screen, 0));  // no kind: a plain row
  EXPECT_TRUE(textsOf(*table->cellForRow(IndexPath{0, 0})).empty());
  // Starts with row 1, since row 0 has no texts. The expiry alert has an empty title but still
  // shows its place and time.
  const std::vector<std::vector<std::string>> expected = {
      {"", "Goa", "2 hours ago"},
      {"MFA has been disabled for your Kelo account", "", ""},
      {"Push notification has been set as MFA mode for your Kelo account", "Delhi", "1 minute ago"},
      {"Your Kelo password has been changed", "Pune", "3 days ago"},
      {"New signin into your Kelo Account", "Chennai, India", "2 hours ago"},
  };
  // Row 1 is compared with expected[0] and row 5 with expected[4].
  for (int index = 1; index < 6; ++index) {
    const auto cell = row(*screen, index);
    ASSERT_TRUE(cell) << index;
    EXPECT_EQ(textsOf(*cell), expected[static_cast<std::size_t>(index - 1)]) << index;
  }
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVBasicTableViewCell>(row(*screen, 1)));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVChangePasswordTableViewCell>(row(*screen, 4)));
  EXPECT_TRUE(std::dynamic_pointer_cast<keyvant::PVNewSigninTableViewCell>(row(*screen, 5)));
}

TEST_F(RecentActivityTest, AReusedRowKeepsNothingOfItsLastEntry) {
  store({{NotificationType::SigninAlert, "Chennai", now() - 60'000, std::nullopt}});
  const auto screen = showAlertsTab();
  ASSERT_TRUE(screen);
  ASSERT_EQ(textsOf(*row(*screen, 0))[1], "Chennai");
  // Same kind, so the same cell class can serve again. Place and time must be emptied explicitly,
  // or Chennai and its time would remain.
  store({{NotificationType::SigninAlert, std::nullopt, std::nullopt, std::nullopt}});
  switchAwayAndBack();
  EXPECT_EQ(textsOf(*row(*screen, 0)), (std::vector<std::string>{"New signin into your Kelo Account", "", ""}));
}

TEST_F(RecentActivityTest, AnAlertStoredWhileOpenShowsOnTheNextAppearance) {
  store({{NotificationType::SigninAlert, "A", std::nullopt, std::nullopt}});
  const auto screen = showAlertsTab();
  ASSERT_TRUE(screen);
  store({{NotificationType::SigninAlert, "A", std::nullopt, std::nullopt},
         {NotificationType::SigninAlert, "B", std::nullopt, std::nullopt}});
  // Storing alone does not reload an open table, so the count stays at 1 until the tab appears
  // again.
  EXPECT_EQ(screen->tableNotifications.lock()->numberOfRows(0), 1);
  switchAwayAndBack();
  ASSERT_EQ(screen->tableNotifications.lock()->numberOfRows(0), 2);
  EXPECT_EQ(textsOf(*row(*screen, 0))[1], "B");
}

TEST_F(RecentActivityTest, ThePasswordRowsButtonOpensTheSettingsToChangeIt) {
  // Stored first, the password alert ends up in row 1, below the sign-in.
  store({{NotificationType::PasswordChangedAlert, "Pune", std::nullopt, std::nullopt},
         {NotificationType::SigninAlert, "Chennai", std::nullopt, std::nullopt}});
  const auto screen = showAlertsTab();
  ASSERT_TRUE(screen);
  const auto password = std::dynamic_pointer_cast<keyvant::PVChangePasswordTableViewCell>(row(*screen, 1));
  ASSERT_TRUE(password);
  // The delegate's static type is not the screen's, so it is cast before the two addresses are
  // compared.
  ASSERT_TRUE(screen.get() == dynamic_cast<PVNotificationsViewController*>(password->changePasswordDelegate.lock().get()));
  // The local variable named screen hides the fixture's member, which is the one that can tap.
  ASSERT_TRUE(this->screen.tap(password->buttonChangePassword.lock()));
  ASSERT_TRUE(pumpUntil([this] {
    const auto shell = std::dynamic_pointer_cast<keyvant::PVTabBarController>(appRoot());
    return shell && shell->selectedIndex() == 3;
  }));
  drainMain();
  // A row without a delegate does nothing.
  keyvant::PVChangePasswordTableViewCell orphan;
  orphan.changePassword();
}

}  // namespace
}  // namespace signouttest
