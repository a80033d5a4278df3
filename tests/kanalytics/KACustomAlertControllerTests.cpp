#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlertV2.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/Window.h"
#include "platform/web/BrowserViewController.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KACustomAlertController;
using platform::ui::Rect;
using platform::ui::Size;

class KACustomAlertControllerTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // An alert controller of `type` presented in the SDK's navigation container over the host.
  std::shared_ptr<KACustomAlertController> present(std::int64_t type) {
    auto alert = std::make_shared<KACustomAlertController>();
    alert->setType(type);
    alert->setInfo({{"version", "2.0"}});
    alert->setLocaleInfo({{"title", "New version"}});
    auto navigation = kanalytics::KACustomNavigationController::withRootViewController(alert);
    navigation->setNavigationBarHidden(true, false);
    window->rootViewController()->present(navigation, true);
    EXPECT_TRUE(pumpUntil([] { return kanalyticstest::SdkScreens::presentedAlert() != nullptr; }));
    alert->view()->layoutIfNeeded();
    return alert;
  }
  static bool isUp(const std::shared_ptr<KACustomAlertController>& alert) {
    return platform::ui::ScreenDriver().topMostScreen() == alert;
  }

  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
};

TEST_F(KACustomAlertControllerTest, EachTypeCarriesItsViewOverTheWholeScreen) {
  const auto screen = window->bounds();
  {
    const auto dialog = present(KACustomAlertController::kConsentDialog);
    ASSERT_TRUE(dialog->userConsentAlert());
    EXPECT_FALSE(dialog->userConsentAlertV2());
    EXPECT_FALSE(dialog->appUpdateAlert());
    EXPECT_EQ(dialog->userConsentAlert()->frame(), screen);
    EXPECT_TRUE(kanalytics::KAnalyticsUIApplication::getInstance().analyticsScreenIsActive());
    dialog->userConsentAlert()->closeAlert();
    ASSERT_TRUE(pumpUntil([&] { return !isUp(dialog); }));
  }
  ASSERT_TRUE(pumpUntil([] { return !kanalytics::KAnalyticsUIApplication::getInstance().analyticsScreenIsActive(); }));

  const auto update = present(KACustomAlertController::kUpdateAlert);
  ASSERT_TRUE(update->appUpdateAlert());
  EXPECT_EQ(update->appUpdateAlert()->updateInfo(), (nlohmann::json{{"version", "2.0"}}));
  EXPECT_EQ(update->appUpdateAlert()->localeInfo(), (nlohmann::json{{"title", "New version"}}));
  EXPECT_EQ(update->appUpdateAlert()->frame(), screen);
  update->appUpdateAlert()->closeAlert();
  ASSERT_TRUE(pumpUntil([&] { return !isUp(update); }));

  const auto other = present(7);
  EXPECT_TRUE(other->view()->subviews().empty());
  EXPECT_TRUE(other->shouldAutorotate() == false && other->supportsOnlyPortrait());
}

TEST_F(KACustomAlertControllerTest, OnAPadTheAlertTakesAtMostTheSettingsThemesSizeCentred) {
  setPad();
  // A host settings theme without a preferred size: the whole screen.
  kanalytics::KAThemeManager::setSettingsTheme(std::make_shared<kanalytics::KASettingsTheme>());
  const auto whole = present(KACustomAlertController::kConsentDialog);
  EXPECT_EQ(whole->userConsentAlert()->frame(), window->bounds());
  whole->dismiss(false);
  drainMain();

  kanalytics::KAThemeManager::setSettingsTheme(nullptr);
  kanalytics::KAThemeManager::reset();  // the default settings theme: 414 x 740
  const auto update = present(KACustomAlertController::kUpdateAlert);
  const auto bounds = update->view()->bounds();
  const Size expected{std::min(bounds.size.width, 414.0), std::min(bounds.size.height, 740.0)};
  EXPECT_EQ(update->appUpdateAlert()->frame().size, expected);
  EXPECT_EQ(update->appUpdateAlert()->center(), (platform::ui::Point{bounds.midX(), bounds.midY()}));
  update->dismiss(false);
  drainMain();

  // The notice keeps the frame it was made with through layouts.
  const auto notice = present(KACustomAlertController::kConsentNotice);
  const auto made = notice->userConsentAlertV2()->frame();
  EXPECT_EQ(made.size, (Size{414, 740}));
  notice->view()->setFrame(Rect{{0, 0}, {300, 500}});
  notice->view()->layoutIfNeeded();
  EXPECT_EQ(notice->userConsentAlertV2()->frame(), made);
}

TEST_F(KACustomAlertControllerTest, ThePrivacyLinkOpensThePolicyOverTheDialogWhichStays) {
  const auto dialog = present(KACustomAlertController::kConsentDialog);
  dialog->userConsentAlert()->openPrivacyTap();
  const auto browser = std::dynamic_pointer_cast<platform::web::BrowserViewController>(dialog->presentedViewController());
  ASSERT_TRUE(browser);
  // Gone before it appears, so that it loads nothing.
  browser->dismiss(false);
  drainMain();
  EXPECT_TRUE(isUp(dialog));
}

TEST_F(KACustomAlertControllerTest, TheNoticeLeavesForThePrivacySettings) {
  const auto notice = present(KACustomAlertController::kConsentNotice);
  notice->userConsentAlertV2()->openPrivacySettings();
  ASSERT_TRUE(pumpUntil([&] { return !isUp(notice); }));
}

}  // namespace
