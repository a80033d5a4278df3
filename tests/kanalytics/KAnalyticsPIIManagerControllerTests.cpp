/*
 * Drives the privacy settings screen inside a live window and navigation stack, and checks its
 * sections, footers and switches along with the engine state they change. A test opens the screen
 * through the public entry point, looks cells up by section and toggles them as a user would. A
 * test that wants the personal data section signs in before opening the screen. The theme and the
 * application are shared by the whole process, so the fixture resets both when a test ends.
 */
#include <gtest/gtest.h>

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/iOS/KAPIIMTableViewCell.h"
#include "KAnalytics/iOS/KAnalyticsPIIManagerController.h"
#include "platform/ui/AffineTransform.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAnalyticsPIIManagerController;
using kanalytics::KAPIIMTableViewCell;

class ScaledSwitchTheme : public kanalytics::KASettingsTheme {
 public:
  std::optional<double> switchScale() const override { return 0.8; }
};

class PrivacyScreenTest : public AnalyticsServerFixture {
 protected:
  PrivacyScreenTest() { registerDevice(); }
  // Waits for outstanding work first, so nothing still running meets a theme or application that
  // has just been reset. Without the reset, the scaled theme of one test would carry over into the
  // next.
  ~PrivacyScreenTest() override {
    waitUntilIdle();
    kanalytics::KAThemeManager::reset();
    platform::ui::Application::shared().reset();
  }

  std::shared_ptr<KAnalyticsPIIManagerController> open() {
    window_ = std::make_shared<platform::ui::Window>();
    navigation_ = platform::ui::NavigationController::withRootViewController(std::make_shared<platform::ui::ViewController>());
    window_->setRootViewController(navigation_);
    window_->makeKeyAndVisible();
    kanalytics::KAnalytics::openAnalyticSettingsControllerWithNavigationController(navigation_);
    drainMain();
    // The cast gives null when some other controller is on top, which is why the tests assert the
    // result before using it. The window and navigation are members so that they outlive this
    // call.
    auto screen = std::dynamic_pointer_cast<KAnalyticsPIIManagerController>(navigation_->topViewController());
    if (screen) screen->tableView()->layoutIfNeeded();
    return screen;
  }
  static std::shared_ptr<KAPIIMTableViewCell> row(KAnalyticsPIIManagerController& screen, int section) {
    return std::dynamic_pointer_cast<KAPIIMTableViewCell>(screen.tableView()->cellForRow({section, 0}));
  }
  static void flip(KAnalyticsPIIManagerController& screen, int section) {
    const auto cell = row(screen, section);
    // A failed assertion in this helper leaves only the helper; the calling test carries on with
    // its next line.
    ASSERT_TRUE(cell);
    cell->status_switch()->setOn(!cell->status_switch()->isOn());
    cell->statusUpdated();
    // A flip can add or remove a section, so the table is laid out again before the next lookup by
    // section.
    screen.tableView()->layoutIfNeeded();
  }
  static void signIn() { kanalytics::KAnalytics::trackLogIn("asha@kelo.test", 0); }

  std::shared_ptr<platform::ui::Window> window_;
  std::shared_ptr<platform::ui::NavigationController> navigation_;
};

TEST_F(PrivacyScreenTest, SignedInShowsThreeSwitchesInOrderWithMeasuredFooters) {
  signIn();
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->permissionList(),
            (std::vector<std::string>{"tracking_on", "sendcrash_on", "personalized_on"}));
  EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
  for (int section = 0; section < 3; ++section) EXPECT_TRUE(row(*screen, section)->status_switch()->isOn());
  const auto font = platform::ui::Font::systemFont(12, platform::ui::FontWeight::regular);
  const auto text = screen->getFooterTextForSection(0);
  // The expected height is measured independently with the same text, font and spacing. The text
  // gets the table's width less 40, and 20 is added to the result: a table 390 wide measures at
  // 350.
  const auto measured = platform::ui::TextMeasurement::boundingSize(
      KAnalyticsPIIManagerController::getAttributedString(text, font, 5), screen->tableView()->bounds().width() - 40, 5);
  EXPECT_DOUBLE_EQ(screen->heightForFooter(*screen->tableView(), 0), measured.height + 20);
  EXPECT_GT(measured.height, font.lineHeight()) << "the footer wraps";
  EXPECT_FALSE(screen->backBarButton()) << "no theme back button: the system one stays";
}

TEST_F(PrivacyScreenTest, NobodySignedInNeverShowsPersonalData) {
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(screen->permissionList(), (std::vector<std::string>{"tracking_on", "sendcrash_on"}));
  // Section 0 ends off, while section 1 goes off and on again. In between both are off, and
  // turning one back on must not bring in a third section when nobody is signed in.
  flip(*screen, 0);
  flip(*screen, 1);
  flip(*screen, 1);
  EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
  EXPECT_FALSE(kanalytics::KAEngine::getInstance().shouldCollectData());
  EXPECT_TRUE(kanalytics::KAEngine::getInstance().crashReportStatus());
}

TEST_F(PrivacyScreenTest, PersonalDataLeavesWithBothSwitchesOffAndComesBackAsLeft) {
  signIn();
  const auto screen = open();
  ASSERT_TRUE(screen);
  flip(*screen, 2);  // personal data off
  EXPECT_FALSE(kanalytics::KAEngine::getInstance().shouldSendPersonalizedData());
  flip(*screen, 0);
  flip(*screen, 1);
  EXPECT_EQ(screen->tableView()->numberOfSections(), 2);
  EXPECT_EQ(screen->permissionList(), (std::vector<std::string>{"tracking_off", "sendcrash_off"}));
  // One switch back on is enough for the section to return. It comes back off, as the first flip
  // left it, rather than at its default of on.
  flip(*screen, 1);
  EXPECT_EQ(screen->tableView()->numberOfSections(), 3);
  EXPECT_EQ(screen->permissionList(),
            (std::vector<std::string>{"tracking_off", "sendcrash_on", "personalized_off"}));
  EXPECT_FALSE(row(*screen, 2)->status_switch()->isOn());
}

TEST_F(PrivacyScreenTest, SwitchesTakeTheThemesScale) {
  // The theme has to be in place before the screen opens, because the cells are built during that
  // call.
  kanalytics::KAThemeManager::setSettingsTheme(std::make_shared<ScaledSwitchTheme>());
  const auto screen = open();
  ASSERT_TRUE(screen);
  EXPECT_EQ(row(*screen, 0)->status_switch()->transform(), platform::ui::AffineTransform::scale(0.8, 0.8));
}

}  // namespace
}  // namespace kanalyticstest
