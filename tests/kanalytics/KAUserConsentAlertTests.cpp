/*
 * Puts the two consent views on a host window and checks them through their accessors and through
 * taps on visible titles. A local theme gives each role its own colour or font size, so a test can
 * register it with the theme manager and look for its values on the elements. Order matters: the
 * engine's watch switch, the alert style and the theme are set before the alert that should show
 * them is made. The appearance tests then change the application's interface style while an alert
 * is on screen and read that same alert again.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/Theme/KAUserConsentTheme.h"
#include "KAnalytics/common/KAAlertStyle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlertV2.h"
#include "platform/ui/Application.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/SdkScreens.h"

namespace {

using kanalytics::KAThemeAnswer;
using kanalytics::KAUserConsentAlert;
using kanalytics::KAUserConsentAlertV2;
using platform::ui::Color;
using platform::ui::ControlState;
using platform::ui::TextAttributes;

// A host consent theme that answers every entry, and counts the appearance notifications.
class FullConsentTheme : public kanalytics::KAUserConsentTheme {
 public:
  // Three different colours keep the roles apart, so a role applied to the wrong element fails a
  // comparison.
  KAThemeAnswer<Color> viewBGColor() const override { return Color::gray(); }
  KAThemeAnswer<Color> primaryColor() const override { return Color::red(); }
  KAThemeAnswer<Color> secondaryColor() const override { return Color::green(); }
  // The four font sizes differ for the same reason: 22, 15, 17 and 11 each point back to one
  // entry.
  KAThemeAnswer<TextAttributes> titleTextAttributes() const override { return withFont(22); }
  KAThemeAnswer<TextAttributes> descriptionTextAttributes() const override { return withFont(15); }
  std::optional<double> buttonCornerRadius() const override { return 12; }
  KAThemeAnswer<TextAttributes> buttonTitleTextAttributes() const override { return withFont(17); }
  KAThemeAnswer<TextAttributes> privacyTextAttributes() const override { return withFont(11); }
  std::optional<std::shared_ptr<const platform::ui::Image>> logoImage() const override { return logo; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++appearanceChanges;
    return true;
  }

  // Sets only the font and leaves the other attributes at their defaults. Tests call it too, so an
  // expected string built with the same size compares equal to one styled by this theme.
  static TextAttributes withFont(double size) {
    TextAttributes attributes;
    attributes.font = platform::ui::Font::systemFont(size);
    return attributes;
  }
  // One image object per theme, returned by each call of logoImage, so a test can compare the
  // pointer instead of the picture.
  std::shared_ptr<const platform::ui::Image> logo = platform::ui::Image::make("host-logo", {10, 10});
  int appearanceChanges = 0;
};

class KAUserConsentAlertTest : public kanalyticstest::SdkScreenFixture {
 protected:
  // Makes an alert of either class at the window's size and adds it to the root view. Alerts shown
  // earlier stay there, so a test that taps by title has to remove the old one first.
  template <class Alert>
  std::shared_ptr<Alert> shown() {
    auto alert = Alert::make(window->bounds());
    window->rootViewController()->view()->addSubview(alert);
    return alert;
  }
  // A label with no text gives the fallback, so a missing text ends in a failed comparison and not
  // in reading an empty optional.
  static std::string text(const std::shared_ptr<platform::ui::Label>& label) {
    return label->text().value_or("");
  }

  // Built after the base class's constructor and before SetUp, and anew for each test, so no alert
  // is carried over through this window.
  std::shared_ptr<platform::ui::Window> window = kanalyticstest::SdkScreens::showHostWindow();
};

TEST_F(KAUserConsentAlertTest, TheDescriptionSaysWhetherAWatchHasTheAppWithEachLineAParagraph) {
  // The 34 given here is the value that skipButtonBottom has to report below.
  window->setSafeAreaInsets({0, 0, 34, 0});
  const auto plain = shown<KAUserConsentAlert>();
  EXPECT_EQ(text(plain->titleLabel()), "Help us improve");
  EXPECT_EQ(text(plain->descriptionLabbel()),
            "We collect usage data to make the app better.\n\nChoose how your data is shared.");
  EXPECT_EQ(plain->withEmailLabel()->title(), "Share with my identity");
  EXPECT_EQ(plain->anonymousLabel()->title(), "Share anonymously");
  EXPECT_EQ(plain->donotTrackLabel()->title(), "Do not track");
  EXPECT_EQ(plain->skipButtonBottom(), 34);

  // Affects the alert made next; the plain one is still on screen but is not read again.
  kanalytics::KAEngine::getInstance().setIsAppInstalledInWatch(true);
  const auto watch = shown<KAUserConsentAlert>();
  EXPECT_EQ(text(watch->descriptionLabbel()),
            "We collect usage data from this phone and your watch to make the app better.\n\n"
            "Choose how your data is shared.");

  // The host's style may join the lines instead.
  auto style = std::make_shared<kanalytics::KAAlertStyle>();
  // The separator becomes one space where it was two newlines. The watch switch is still on, so
  // the wording keeps both the phone and the watch.
  style->removeNewLine = true;
  kanalytics::KAEngine::getInstance().setAlertStyle(style);
  EXPECT_EQ(text(shown<KAUserConsentAlert>()->descriptionLabbel()),
            "We collect usage data from this phone and your watch to make the app better. "
            "Choose how your data is shared.");
}

TEST_F(KAUserConsentAlertTest, AChoiceRunsItsHandlerThenClosesAndTheLinkDoesNotClose) {
  const auto alert = shown<KAUserConsentAlert>();
  // One list shared by the handlers records their order across each other, which separate counters
  // could not show.
  std::vector<std::string> calls;
  alert->setWithEmailHandler([&calls] { calls.push_back("with identity"); });
  alert->setAnonymousHandler([&calls] { calls.push_back("anonymous"); });
  alert->setDonotTrackHandler([&calls] { calls.push_back("do not track"); });
  alert->setOpenPrivacyHandler([&calls] { calls.push_back("privacy"); });
  alert->setCloseHandler([&calls] { calls.push_back("close"); });
  // The handlers leave the alert on screen, so each choice is tapped on the one alert.
  for (const auto* choice : {"Privacy Policy", "Share with my identity", "Share anonymously", "Do not track"}) {
    ASSERT_TRUE(kanalyticstest::SdkScreens::tap(choice));
  }
  // Four taps give seven entries: one for the privacy link, and two for each of the three choices,
  // its own handler and then close.
  EXPECT_EQ(calls, (std::vector<std::string>{"privacy", "with identity", "close", "anonymous", "close",
                                             "do not track", "close"}));
  // Both alerts carry the same titles, so the first has to go before the tap below can be sure to
  // meet the second.
  alert->removeFromSuperview();
  // Without handlers a choice still closes, and nothing breaks.
  const auto bare = shown<KAUserConsentAlert>();
  bool closed = false;
  bare->setCloseHandler([&closed] { closed = true; });
  ASSERT_TRUE(kanalyticstest::SdkScreens::tap("Share anonymously"));
  EXPECT_TRUE(closed);
}

TEST_F(KAUserConsentAlertTest, EveryAnsweredThemeEntryReachesItsElement) {
  const auto theme = std::make_shared<FullConsentTheme>();
  // Registered before the alert is made; customAlertTheme then has to return this very object.
  kanalytics::KAThemeManager::setUserConsentTheme(theme);
  const auto alert = shown<KAUserConsentAlert>();
  EXPECT_EQ(alert->customAlertTheme(), theme);
  EXPECT_EQ(alert->bannerImageView()->image(), theme->logo);
  EXPECT_EQ(alert->view()->backgroundColor(), Color::gray());
  // The identity choice is the filled button, with the primary red behind a title in the secondary
  // green. The other two choices use the primary red for their titles.
  EXPECT_EQ(alert->withEmailLabel()->backgroundColor(), Color::red());
  EXPECT_EQ(alert->anonymousLabel()->titleColor(ControlState::normal), Color::red());
  EXPECT_EQ(alert->donotTrackLabel()->titleColor(ControlState::normal), Color::red());
  EXPECT_EQ(alert->withEmailLabel()->titleColor(ControlState::normal), Color::green());
  EXPECT_EQ(alert->withEmailLabel()->layer().cornerRadius, 12);
  // The wording comes from the alert and the attributes from the theme, and the comparison covers
  // both: the right text in size 15 instead of 17 would fail.
  EXPECT_EQ(alert->anonymousLabel()->attributedTitle(),
            platform::ui::AttributedString("Share anonymously", FullConsentTheme::withFont(17)));
  EXPECT_EQ(alert->titleLabel()->attributedText(),
            platform::ui::AttributedString("Help us improve", FullConsentTheme::withFont(22)));
  EXPECT_EQ(alert->privacyPolicyLabel()->attributedTitle(),
            platform::ui::AttributedString("Privacy Policy", FullConsentTheme::withFont(11)));

  // A change of appearance tells the theme before it is applied again.
  platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::dark);
  // The count starts at 0 and the style is changed once, so 2 would mean that one change was
  // passed on twice.
  EXPECT_EQ(theme->appearanceChanges, 1);
}

TEST_F(KAUserConsentAlertTest, WithoutALogoTheBannerFollowsTheAppearance) {
  // This test registers no theme, so the banner has to come from the alert's own images.
  const auto alert = shown<KAUserConsentAlert>();
  // An ASSERT, because the next line calls name() through this pointer.
  ASSERT_TRUE(alert->bannerImageView()->image());
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "user_consent");
  // The alert already on screen has to swap its image; it is not made again.
  platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::dark);
  EXPECT_EQ(alert->bannerImageView()->image()->name(), "user_consent_dark");
  // The default theme's colours resolve for the appearance shown.
  EXPECT_EQ(alert->view()->backgroundColor()->resolved(alert->traitCollection()), Color::black());
}

TEST_F(KAUserConsentAlertTest, TheNoticeTintsItsBadgesInStepsOfThePrimaryColour) {
  kanalytics::KAThemeManager::setUserConsentTheme(std::make_shared<FullConsentTheme>());
  const auto notice = shown<KAUserConsentAlertV2>();
  // The tint rises from a quarter through a half to the full colour at badgeLayer2, then drops
  // back to a half at badgeLayer3.
  const std::pair<std::shared_ptr<platform::ui::Label>, double> badges[] = {{notice->badgeLayer0(), 0.25},
                                                                            {notice->badgeLayer1(), 0.5},
                                                                            {notice->badgeLayer2(), 1},
                                                                            {notice->badgeLayer3(), 0.5}};
  for (const auto& [badge, alpha] : badges) {
    EXPECT_EQ(badge->superview(), notice->innerView());
    // 0.25, 0.5 and 1 are exact in binary floating point, so the comparison needs no tolerance.
    EXPECT_EQ(badge->textColor().components().alpha, alpha);
    // Red stays at 1 on each badge: the steps change only how transparent the colour is, without
    // darkening it.
    EXPECT_EQ(badge->textColor().components().red, 1);
  }
  EXPECT_EQ(notice->privacyLabel()->textColor(), Color::red());
  EXPECT_EQ(notice->titleLabel()->textColor(), Color::green());
  EXPECT_EQ(notice->innerView()->backgroundColor(), Color::gray());
  EXPECT_EQ(text(notice->privacyLabel()), "Review privacy settings");
  EXPECT_TRUE(notice->iconView()->image());
  int opened = 0;
  notice->setOpenPrivacySettingsHandler([&opened] { ++opened; });
  // Calls the method itself instead of tapping, so what is checked is that it runs the handler
  // exactly once.
  notice->openPrivacySettings();
  EXPECT_EQ(opened, 1);
}

}  // namespace
