/*
 * Checks what the default theme objects answer for colours, fonts and sizes, and how the slots of
 * KAThemeManager hand those objects out. An answer has two layers: the outer one tells whether the
 * theme answers the entry at all, the inner one whether that answer holds a value. Dynamic colours
 * are compared through styles(), which resolves one colour for three appearances, so a single
 * comparison covers them together. The slots and the bar appearance are shared state that the
 * tests change step by step, so the order of gets and sets inside a test matters.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KAColor.h"
#include "KAnalytics/Theme/KADefaultAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KADefaultFeedbackTheme.h"
#include "KAnalytics/Theme/KADefaultSettingsTheme.h"
#include "KAnalytics/Theme/KADefaultTheme.h"
#include "KAnalytics/Theme/KADefaultUserConsentTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationBar.h"
#include "tests/kanalytics/SdkScreenFixture.h"

namespace {

using kanalytics::KAThemeAnswer;
using kanalytics::KAThemeManager;
using platform::ui::Color;
using platform::ui::TraitCollection;
using platform::ui::UserInterfaceStyle;

using KAThemeTest = kanalyticstest::SdkScreenFixture;

// A dynamic colour has no single value to compare, so it is resolved against a trait collection
// that carries just the wanted style.
Color inStyle(const Color& color, UserInterfaceStyle style) { return color.resolved(TraitCollection{style}); }

// The colour a theme answers, resolved for each appearance: dark, light, unspecified.
struct StyledColours {
  Color dark, light, unspecified;
  // Compares member by member, so a colour that is right in the dark and wrong in the light still
  // fails.
  bool operator==(const StyledColours&) const = default;
};

// The answer must hold a colour, as value() is called without a check. A plain Color can be passed
// too: it converts to an answer that holds it.
StyledColours styles(const KAThemeAnswer<Color>& answer) {
  const auto color = kanalytics::answeredValue(answer).value();
  return {inStyle(color, UserInterfaceStyle::dark), inStyle(color, UserInterfaceStyle::light),
          inStyle(color, UserInterfaceStyle::unspecified)};
}

// The members stand in the order dark, light, unspecified; the unspecified appearance counts as
// light, so the last two are equal.
const StyledColours kBlackOnDarkWhiteElse{Color::black(), Color::white(), Color::white()};
const StyledColours kWhiteOnDarkBlackElse{Color::white(), Color::black(), Color::black()};

// The settings slot must not be read before the host object is set further down, or its default
// would already exist.
TEST_F(KAThemeTest, EachSlotMakesItsDefaultOnceAndKeepsWhatTheHostSets) {
  // Overrides a single entry, so the others come from the base class and show what a host leaves
  // unanswered.
  struct HostSettings : kanalytics::KASettingsTheme {
    KAThemeAnswer<Color> viewBGColor() const override { return Color::red(); }
  };
  // No setter: one default object per slot, the same on every get.
  const auto navigation = KAThemeManager::sharedThemeManager();
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KADefaultTheme>(navigation));
  // Compares the pointers, so an equal but newly made object would fail.
  EXPECT_EQ(KAThemeManager::sharedThemeManager(), navigation);
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KADefaultFeedbackTheme>(KAThemeManager::sharedFeedbackThemeManager()));
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KADefaultUserConsentTheme>(
      KAThemeManager::sharedUserConsentThemeManager()));
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KADefaultAppUpdateConsentTheme>(
      KAThemeManager::sharedAppUpdateConsentThemeManager()));

  // A host object set before the first get: no default is ever made; its unanswered entries stay
  // unanswered.
  const auto host = std::make_shared<HostSettings>();
  // Set through the KAnalytics facade and read through KAThemeManager, which shows that both reach
  // the same slot.
  kanalytics::KAnalytics::setSettingsTheme(host);
  EXPECT_EQ(KAThemeManager::sharedSettingsThemeManager(), host);
  EXPECT_FALSE(KAThemeManager::sharedSettingsThemeManager()->cellTextFont());
  EXPECT_FALSE(KAThemeManager::sharedSettingsThemeManager()->preferredContentSize());

  // Emptied after the first get, a slot stays empty.
  KAThemeManager::setSettingsTheme(nullptr);
  // The gets above already used this slot, so the null is kept. The next test sets null with no
  // get before it and receives a default instead.
  EXPECT_EQ(KAThemeManager::sharedSettingsThemeManager(), nullptr);
  KAThemeManager::setTheme(nullptr);
  EXPECT_EQ(KAThemeManager::sharedThemeManager(), nullptr);
}

// No get of the feedback slot may be put before the null is set: it would make this the other
// case, in which the slot stays empty.
TEST_F(KAThemeTest, AnEmptiedSlotBeforeTheFirstGetGetsItsDefault) {
  KAThemeManager::setFeedbackTheme(nullptr);
  EXPECT_TRUE(std::dynamic_pointer_cast<kanalytics::KADefaultFeedbackTheme>(KAThemeManager::sharedFeedbackThemeManager()));
}

TEST_F(KAThemeTest, ADynamicColourIsDarkOnlyInTheDarkAppearanceAndFixedBeforeSystem13) {
  // The dark colour comes first, the one for the other appearances second: red shows in the dark,
  // blue in light and unspecified.
  const auto color = kanalytics::KAColor::setAppearanceForDark(Color::red(), Color::blue());
  EXPECT_TRUE(color.isDynamic());
  EXPECT_EQ(styles(color), (StyledColours{Color::red(), Color::blue(), Color::blue()}));
  // Has to come before the next colour is made, since the same two arguments are now expected to
  // give plain blue with nothing left to resolve.
  setSystemVersion("12.4");
  const auto fixed = kanalytics::KAColor::setAppearanceForDark(Color::red(), Color::blue());
  EXPECT_FALSE(fixed.isDynamic());
  EXPECT_EQ(fixed, Color::blue());
  // Every dynamic default is its light variant there; the update window behind an alert is black.
  EXPECT_EQ(kanalytics::answeredValue(kanalytics::KADefaultSettingsTheme().viewBGColor()), Color::white());
  // This entry is white in the dark and black otherwise, the reverse of the settings background,
  // so its light variant is black where the other one is white.
  EXPECT_EQ(kanalytics::answeredValue(kanalytics::KADefaultAppUpdateConsentTheme().windowBGColor()), Color::black());
}

// Tells three outcomes apart: an entry with a value, an entry answered with none (outer layer set,
// inner one empty) and an entry not answered at all (outer layer empty).
TEST_F(KAThemeTest, TheDefaultsAnswerTheirValuesNoneOrNothing) {
  const kanalytics::KADefaultSettingsTheme settings;
  EXPECT_EQ(styles(settings.viewBGColor()), kBlackOnDarkWhiteElse);
  for (const auto& none : {settings.cellBGColor(), settings.cellTextColor(), settings.footerTextColor(),
                           settings.switchOnTintColor(), settings.switchOffTintColor(),
                           settings.switchThumbTintColor(), settings.switchTintColor(),
                           settings.tableViewSeparatorColor()}) {
    EXPECT_TRUE(none.has_value());  // answered ...
    EXPECT_FALSE(*none);            // ... with none
  }
  EXPECT_EQ(settings.switchScale(), 1.0);
  EXPECT_EQ(settings.cellTextFont(), platform::ui::Font::systemFont(18));
  EXPECT_EQ(settings.footerTextFont(), platform::ui::Font::systemFont(12));
  // Tests the outer layer: the theme gives no answer here, unlike the colours in the loop above,
  // which are answered with none.
  EXPECT_FALSE(settings.backButton());
  EXPECT_EQ(settings.lineSpacing(), 5.0);
  EXPECT_EQ(settings.preferredContentSize(), (platform::ui::Size{414, 740}));
  // Equality with answeredNone needs the outer layer set and the inner one empty, so an unanswered
  // entry would fail here.
  EXPECT_EQ(settings.fontName(), kanalytics::answeredNone<std::string>());
  EXPECT_FALSE(kanalytics::KADefaultSettingsTheme().ka_traitCollectionDidChange({}));

  const kanalytics::KADefaultFeedbackTheme feedback;
  for (const auto& background : {feedback.viewBGColor(), feedback.accessoryViewBGColor(), feedback.pickerViewBGColor(),
                                 feedback.systemLogViewBGColor(), feedback.diagnosticInfoBGColor()}) {
    EXPECT_EQ(styles(background), kBlackOnDarkWhiteElse);
  }
  // Texts use the opposite pair of the backgrounds above, which keeps white on black in the dark
  // and black on white elsewhere.
  for (const auto& text : {feedback.textFieldTextColor(), feedback.textViewTextColor(),
                           feedback.accessoryHeaderTextColor(), feedback.systemLogTextColor(),
                           feedback.diagnosticInfoTextColor()}) {
    EXPECT_EQ(styles(text), kWhiteOnDarkBlackElse);
  }
  EXPECT_EQ(feedback.textFieldPlaceholderColor(), Color::rgba(0.78, 0.78, 0.80, 1));
  EXPECT_EQ(feedback.collectionViewCellBorderColor(), Color::lightGray());
  EXPECT_FALSE(feedback.contentBGColor());
  EXPECT_FALSE(feedback.dropDownImage());
  EXPECT_EQ(feedback.noImagePlaceholderFont(),
            platform::ui::Font::systemFont(28, platform::ui::FontWeight::semibold));
  EXPECT_EQ(feedback.attachmentTableCellSizeLabelTextFont(), platform::ui::Font::systemFont(12));
  EXPECT_EQ(feedback.keyboardAppearance(), 0);

  const kanalytics::KADefaultUserConsentTheme consent;
  EXPECT_EQ(styles(consent.viewBGColor()), kBlackOnDarkWhiteElse);
  // Both the attributes and their foreground colour must be present before the colour can be
  // resolved.
  EXPECT_EQ(styles(kanalytics::answeredValue(consent.titleTextAttributes())->foregroundColor.value()),
            kWhiteOnDarkBlackElse);
  // The description does have attributes, but they leave the font open.
  EXPECT_FALSE(kanalytics::answeredValue(consent.descriptionTextAttributes())->font);
  EXPECT_EQ(consent.buttonTitleTextAttributes(), kanalytics::answeredNone<platform::ui::TextAttributes>());
  EXPECT_FALSE(consent.primaryColor());
  EXPECT_FALSE(consent.logoImage());
  EXPECT_FALSE(consent.buttonCornerRadius());

  const kanalytics::KADefaultAppUpdateConsentTheme update;
  EXPECT_EQ(styles(update.viewBGColor()), kBlackOnDarkWhiteElse);
  EXPECT_EQ(styles(update.windowBGColor()), kWhiteOnDarkBlackElse);  // the window is the other way round
  EXPECT_FALSE(update.descriptionTextAttributes());
  EXPECT_EQ(update.readMoreTextAttributes(), kanalytics::answeredNone<platform::ui::TextAttributes>());
  EXPECT_FALSE(update.secondaryColor());
}

// One const theme object is asked before and after the appearance changes, so an answer stored at
// construction would fail.
TEST_F(KAThemeTest, TheDefaultNavigationThemeReadsTheBarsAppearanceAtEachCall) {
  const kanalytics::KADefaultTheme theme;
  EXPECT_EQ(theme.tintColor(), kanalytics::answeredNone<Color>());
  EXPECT_EQ(theme.barButtontitleTextAttributes(), kanalytics::answeredNone<platform::ui::TextAttributes>());
  // Must be a reference: the theme reads the shared appearance object, and changes to a copy would
  // not reach it.
  auto& bars = platform::ui::NavigationBar::appearance();
  bars.tintColor = Color::orange();
  bars.barTintColor = Color::green();
  bars.isTranslucent = false;
  platform::ui::TextAttributes buttons;
  buttons.font = platform::ui::Font::systemFont(15);
  // Button titles come from the appearance of BarButtonItem, not from that of the navigation bar.
  platform::ui::BarButtonItem::appearance().normalTitleTextAttributes = buttons;
  EXPECT_EQ(theme.tintColor(), Color::orange());
  EXPECT_EQ(theme.barTintColor(), Color::green());
  EXPECT_EQ(theme.translucent(), false);
  EXPECT_EQ(theme.barButtontitleTextAttributes(), buttons);

  // The feedback default's accessory sub-heading follows the navigation slot's bar tint.
  const kanalytics::KADefaultFeedbackTheme feedback;
  // The navigation slot has not been set in this test, so its default theme passes on the green
  // bar tint assigned above.
  EXPECT_EQ(feedback.accessorySubHeaderTextColor(), Color::green());
  // The same feedback object changes its answer once a plain KATheme fills the slot, so it looks
  // the slot up at each call and keeps no colour.
  KAThemeManager::setTheme(std::make_shared<kanalytics::KATheme>());
  EXPECT_EQ(feedback.accessorySubHeaderTextColor(), kanalytics::answeredNone<Color>());
}

}  // namespace
