/*
 * Checks that the colours and images a theme answers reach the form's views, and what the views
 * show when it answers nothing. Two stub themes are registered with the theme manager before a
 * form opens; the form asks them while opening, and again when its appearance changes. Each test
 * sets the stubs' answers, opens the form and reads the views back. The stubs belong to the
 * fixture and serve each form a test opens, so a loop sets its answers anew in each round.
 */
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KATheme.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/Toolbar.h"
#include "tests/kanalytics/SdkScreenFixture.h"
#include "tests/kanalytics/feedback/FeedbackFormFixture.h"

namespace kanalytics {
namespace {

using platform::ui::Color;
using Form = NewBugViewController;

// A feedback theme that answers exactly the colour entries it is given.
class EntryFeedbackTheme : public KAFeedbackTheme {
 public:
  // Keyed by the name of the method that answers. A name that is missing from the map, or
  // misspelled in it, counts as no answer and raises no error.
  std::map<std::string, Color> colors;
  std::optional<std::int64_t> dropDown;
  int traitChanges = 0;

  KAThemeAnswer<Color> viewBGColor() const override { return entry("viewBGColor"); }
  KAThemeAnswer<Color> contentBGColor() const override { return entry("contentBGColor"); }
  KAThemeAnswer<Color> pickerViewBGColor() const override { return entry("pickerViewBGColor"); }
  KAThemeAnswer<Color> accessoryViewBGColor() const override { return entry("accessoryViewBGColor"); }
  KAThemeAnswer<Color> textFieldTextColor() const override { return entry("textFieldTextColor"); }
  KAThemeAnswer<Color> textViewTextColor() const override { return entry("textViewTextColor"); }
  KAThemeAnswer<Color> textViewPlaceholderColor() const override { return entry("textViewPlaceholderColor"); }
  KAThemeAnswer<Color> switchOnTintColor() const override { return entry("switchOnTintColor"); }
  KAThemeAnswer<Color> switchOffTintColor() const override { return entry("switchOffTintColor"); }
  KAThemeAnswer<Color> separatorColor() const override { return entry("separatorColor"); }
  KAThemeAnswer<Color> accessoryHeaderTextColor() const override { return entry("accessoryHeaderTextColor"); }
  KAThemeAnswer<Color> accessorySubHeaderTextColor() const override {
    return entry("accessorySubHeaderTextColor");
  }
  KAThemeAnswer<Color> attachmentTableHeaderTextColor() const override {
    return entry("attachmentTableHeaderTextColor");
  }
  std::optional<std::int64_t> dropDownImage() const override { return dropDown; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++traitChanges;
    return true;
  }

 private:
  KAThemeAnswer<Color> entry(const std::string& name) const {
    const auto found = colors.find(name);
    if (found == colors.end()) return std::nullopt;
    return KAThemeAnswer<Color>(found->second);
  }
};

class TintTheme : public KATheme {
 public:
  std::optional<Color> tint;
  int traitChanges = 0;
  // An unset tint is passed on as no answer, which is what lets the appearance proxy's colour
  // through.
  KAThemeAnswer<Color> tintColor() const override { return tint ? KAThemeAnswer<Color>(tint) : std::nullopt; }
  bool ka_traitCollectionDidChange(const platform::ui::TraitCollection&) override {
    ++traitChanges;
    return true;
  }
};

class NewBugThemingTest : public kanalyticstest::FeedbackFormFixture<kanalyticstest::SdkScreenFixture> {
 protected:
  // Still held by the test once registered, so an answer can be changed while a form is open.
  std::shared_ptr<EntryFeedbackTheme> feedbackTheme = std::make_shared<EntryFeedbackTheme>();
  std::shared_ptr<TintTheme> theme = std::make_shared<TintTheme>();

  // Registers both themes first, because the form asks them while it opens; a theme set afterwards
  // would not show until an appearance change.
  void openThemed() {
    KAThemeManager::setFeedbackTheme(feedbackTheme);
    KAThemeManager::setTheme(theme);
    open(1);
  }
  std::optional<std::string> dropDownName() const {
    const auto image = form->dropDownButton()->image();
    return image ? image->name() : std::nullopt;
  }
};

const Color kRed = Color::rgba(1, 0, 0, 1);
const Color kGreen = Color::rgba(0, 1, 0, 1);
const Color kBlue = Color::rgba(0, 0, 1, 1);

// One entry is answered at a time, so red on a view can have come from that entry alone. The
// background entries overlap: viewBGColor by itself colours the card, the three content views and
// the two picker views, while contentBGColor and pickerViewBGColor each colour just their own
// group.
TEST_F(NewBugThemingTest, EachAnsweredEntryReachesItsElements) {
  using Colors = std::vector<std::optional<Color>>;
  using Read = std::function<Colors(Form&)>;
  struct Case {
    const char* entry;
    // Gives optional colours, as a view may have none; an unset one differs from red and fails the
    // check.
    Read read;
  };
  const std::vector<Case> cases{
      {"viewBGColor",
       [](Form& f) {
         return Colors{f.contentHolderView()->backgroundColor(), f.feedbackTextView()->backgroundColor(),
                       f.emailHolderView()->backgroundColor(),   f.attachmentsTable()->backgroundColor(),
                       f.screenShotHolder()->backgroundColor(),  f.imageCliperView()->backgroundColor()};
       }},
      {"contentBGColor",
       [](Form& f) {
         return Colors{f.feedbackTextView()->backgroundColor(), f.emailHolderView()->backgroundColor(),
                       f.attachmentsTable()->backgroundColor()};
       }},
      {"pickerViewBGColor",
       [](Form& f) {
         return Colors{f.screenShotHolder()->backgroundColor(), f.imageCliperView()->backgroundColor()};
       }},
      {"accessoryViewBGColor", [](Form& f) { return Colors{f.accessoryView()->backgroundColor()}; }},
      {"textFieldTextColor",
       [](Form& f) {
         return Colors{f.emailTextField()->textColor(), f.anonymousLabel()->textColor()};
       }},
      {"textViewTextColor", [](Form& f) { return Colors{f.feedbackTextView()->textColor()}; }},
      {"textViewPlaceholderColor", [](Form& f) { return Colors{f.feedbackTextView()->placeholderColor()}; }},
      {"switchOnTintColor",
       [](Form& f) {
         return Colors{f.enableEmailSwitch()->onTintColor(), f.attachLogSwitch()->onTintColor(),
                       f.attachDiagnoSwitch()->onTintColor()};
       }},
      {"switchOffTintColor",
       [](Form& f) {
         // The off colour is read from the switch's background, where the on colour has a tint
         // property of its own.
         return Colors{f.enableEmailSwitch()->backgroundColor(), f.attachDiagnoSwitch()->backgroundColor()};
       }},
      {"separatorColor",
       [](Form& f) {
         return Colors{f.separator1()->backgroundColor(), f.separator3()->backgroundColor(),
                       f.attachmentsTable()->separatorColor()};
       }},
      {"accessoryHeaderTextColor",
       [](Form& f) {
         return Colors{f.logsHeaderLabel()->textColor(), f.diagnoHeaderLabel()->textColor()};
       }},
      {"accessorySubHeaderTextColor",
       [](Form& f) {
         return Colors{f.logsSubLabel()->titleColor(), f.diagnoSubLabel()->titleColor()};
       }},
      {"attachmentTableHeaderTextColor", [](Form& f) { return Colors{f.attachmentsLabel()->textColor()}; }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.entry);
    // Replaces the whole map, so the entry of the round before is no longer answered.
    feedbackTheme->colors = {{c.entry, kRed}};
    openThemed();
    for (const auto& color : c.read(*form)) EXPECT_EQ(color, kRed);
    root->dismiss(false);
    drainMain();
  }
}

// The fallback runs one way: the general view colour stands in for the content and picker colours,
// but those two do not spread to the card, which keeps no background at all.
TEST_F(NewBugThemingTest, ContentAndPickerColoursLeaveTheCardAsLaidOut) {
  feedbackTheme->colors = {{"contentBGColor", kGreen}, {"pickerViewBGColor", kBlue}};
  openThemed();
  EXPECT_FALSE(form->contentHolderView()->backgroundColor());
  EXPECT_EQ(form->feedbackTextView()->backgroundColor(), kGreen);
  EXPECT_EQ(form->imageCliperView()->backgroundColor(), kBlue);
}

TEST_F(NewBugThemingTest, TheSwitchesGetARoundedBackground) {
  feedbackTheme->colors = {{"switchOffTintColor", kRed}};
  openThemed();
  const auto& toggle = *form->attachLogSwitch();
  // Half the height rounds the ends fully, 15.5 for a switch 31 high, so that the background
  // colour does not show as square corners.
  EXPECT_EQ(toggle.layer().cornerRadius, toggle.frame().height() / 2);
}

TEST_F(NewBugThemingTest, TheBarsTintFromTheThemeElseFromTheAppearanceProxy) {
  // Set for both rounds, so the first also proves that the theme's red wins over the proxy's
  // green, and the second that green comes through once the theme gives no tint.
  platform::ui::NavigationBar::appearance().tintColor = kGreen;
  for (const auto& [tint, expected] :
       {std::pair{std::optional(kRed), kRed}, std::pair{std::optional<Color>(), kGreen}}) {
    theme->tint = tint;
    openThemed();
    EXPECT_EQ(form->navigationController()->navigationBar()->tintColor(), expected);
    EXPECT_EQ(form->bottomToolBar()->tintColor(), expected);
    EXPECT_EQ(form->arrowButton()->titleColor(), expected);
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugThemingTest, TheDropDownArrowFollowsTheEntryElseTheStyle) {
  struct Case {
    std::optional<std::int64_t> entry;
    platform::ui::UserInterfaceStyle style;
    const char* image;
  };
  using Style = platform::ui::UserInterfaceStyle;
  // The first two rows pair an entry with the style that would give the other image, so they pass
  // only if the entry wins: 0 gives the dark arrow under the light style, 1 the light arrow under
  // the dark one. Without an entry the image follows the style, dark for dark and light for light.
  for (const Case& c : {Case{0, Style::light, "drop_down_dark"}, Case{1, Style::dark, "drop_down_light"},
                        Case{std::nullopt, Style::dark, "drop_down_dark"},
                        Case{std::nullopt, Style::light, "drop_down_light"}}) {
    SCOPED_TRACE(c.image);
    feedbackTheme->dropDown = c.entry;
    KAThemeManager::setFeedbackTheme(feedbackTheme);
    // The style is set on this screen through the callback, so the result does not hang on the
    // device's own setting.
    open(1, "user@example.com", [&](Form& screen) { screen.setOverrideUserInterfaceStyle(c.style); });
    EXPECT_EQ(dropDownName(), c.image);
    root->dismiss(false);
    drainMain();
  }
}

TEST_F(NewBugThemingTest, AnAppearanceChangeTellsEachThemeOnceAndAppliesThemAgain) {
  openThemed();
  // Filled in after the form has opened, so blue can reach the card only if the themes are applied
  // a second time.
  feedbackTheme->colors = {{"viewBGColor", kBlue}};
  platform::ui::TraitCollection previous;
  previous.userInterfaceStyle = platform::ui::UserInterfaceStyle::dark;
  // Passing the form's present traits as the previous ones means that nothing has changed: no
  // theme is told, and the blue waiting in the map is not picked up.
  form->traitCollectionDidChange(form->traitCollection());  // no change of appearance
  EXPECT_EQ(theme->traitChanges, 0);
  EXPECT_FALSE(form->contentHolderView()->backgroundColor());
  // The previous style was dark and the form is not, so this counts as a change. Each theme hears
  // of it once, however many views are coloured again, and the new entry now takes effect.
  form->traitCollectionDidChange(previous);
  EXPECT_EQ(theme->traitChanges, 1);
  EXPECT_EQ(feedbackTheme->traitChanges, 1);
  EXPECT_EQ(form->contentHolderView()->backgroundColor(), kBlue);
}

}  // namespace
}  // namespace kanalytics
