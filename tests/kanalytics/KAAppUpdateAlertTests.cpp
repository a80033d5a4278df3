#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAAppUpdateAlert;
using nlohmann::json;

class CountingUpdateTheme : public kanalytics::KAAppUpdateConsentTheme {
 public:
  std::optional<double> buttonCornerRadius() const override { return radius; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++appearanceChanges;
    return true;
  }
  std::optional<double> radius;
  int appearanceChanges = 0;
};

class AppUpdateAlertTest : public AnalyticsFixture {
 protected:
  ~AppUpdateAlertTest() override {
    kanalytics::KAThemeManager::reset();
    platform::ui::Application::shared().reset();
  }

  // The alert as its container shows it: filled, themed, in a view.
  std::shared_ptr<KAAppUpdateAlert> show(const json& details, const json& texts) {
    auto alert = KAAppUpdateAlert::make({{0, 0}, {375, 667}});
    alert->setUpdateInfo(details);
    alert->setLocaleInfo(texts);
    alert->setUpdateNowHandler([this] { calls.push_back("update"); });
    alert->setRemindLaterHandler([this] { calls.push_back("remind"); });
    alert->setSkipHandler([this] { calls.push_back("skip"); });
    alert->setCloseHandler([this] { calls.push_back("close"); });
    host->addSubview(alert);
    return alert;
  }
  static std::string text(const std::string& key) { return kanalytics::KABundle::getInstance().localizedString(key); }

  std::shared_ptr<platform::ui::View> host = std::make_shared<platform::ui::View>();
  std::vector<std::string> calls;
};

struct OptionCase {
  std::int64_t option;
  bool remindShown;
  bool skipShown;
  std::vector<std::string> afterUpdate;
};

class AppUpdateAlertOptionTest : public AppUpdateAlertTest, public ::testing::WithParamInterface<OptionCase> {};

TEST_P(AppUpdateAlertOptionTest, ShowsTheButtonsTheOptionAllows) {
  const auto alert = show({{"option", GetParam().option}}, json::object());
  EXPECT_FALSE(alert->updateNowButton()->isHidden());
  EXPECT_EQ(!alert->reminderButton()->isHidden(), GetParam().remindShown);
  EXPECT_EQ(alert->remindLaterButtonHeight()->constant() > 0, GetParam().remindShown);
  EXPECT_EQ(!alert->skipButton()->isHidden(), GetParam().skipShown);
  EXPECT_EQ(alert->skipButtonHeight()->constant() > 0, GetParam().skipShown);
  alert->updateNowbuttonTap();
  EXPECT_EQ(calls, GetParam().afterUpdate);
}

INSTANTIATE_TEST_SUITE_P(Options, AppUpdateAlertOptionTest,
                         ::testing::Values(OptionCase{3, false, false, {"update"}},
                                           OptionCase{2, true, false, {"update", "close"}},
                                           OptionCase{1, true, true, {"update", "close"}},
                                           OptionCase{4, true, true, {"update", "close"}}));

TEST_F(AppUpdateAlertTest, TextsFallBackOnTheSdkTextsAndRemindLaterCloses) {
  const auto alert = show({{"option", 2}}, {{"title", ""}, {"description", "Faster"}, {"remindmelater", "Tomorrow"}});
  EXPECT_EQ(alert->titleLabel()->text(), text("kanalytics.appupdates.title"));
  EXPECT_EQ(alert->descriptionTextView()->text(), "Faster");
  EXPECT_EQ(alert->descriptionLabel()->text(), "Faster");
  EXPECT_EQ(alert->versionLabel()->text(), "");
  EXPECT_EQ(alert->updateNowButton()->title(), text("kanalytics.appupdates.action.update.now"));
  EXPECT_EQ(alert->reminderButton()->title(), "Tomorrow");
  alert->remindLaterbuttonTap();
  alert->openReadMoreTap();
  EXPECT_EQ(calls, (std::vector<std::string>{"remind", "close"}));
}

TEST_F(AppUpdateAlertTest, BannerFollowsTheAppearanceAndAZeroRadiusKeepsTheLayouts) {
  auto theme = std::make_shared<CountingUpdateTheme>();
  theme->radius = 0;
  kanalytics::KAThemeManager::setAppUpdateConsentTheme(theme);
  const auto alert = show({{"option", 1}, {"version", "Version 3.0"}}, json::object());
  EXPECT_EQ(alert->versionLabel()->text(), "Version 3.0");
  EXPECT_EQ(alert->updateNowButton()->layer().cornerRadius, 0);
  ASSERT_TRUE(alert->bannerImageView()->image());
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "app_update");
  platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::dark);
  alert->traitCollectionDidChange({platform::ui::UserInterfaceStyle::light});
  EXPECT_EQ(theme->appearanceChanges, 1);
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "app_update_dark");
  EXPECT_EQ(alert->bannerImageTop()->constant(), KAAppUpdateAlert::kBannerTopMargin);
}

}  // namespace
}  // namespace kanalyticstest
