/*
 * Exercises the copy menu of KSLabel in two ways: by calling the label and firing its recogniser
 * directly, and by a ScreenDriver that presses and taps as a person does. A long press marks the
 * text and shows the shared menu; copying fills the pasteboard and takes both away again. The
 * menu, pasteboard and application are shared by the process, so the fixture puts them back after
 * a test. The last test covers the theme a title label takes when built in code or from a nib.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Nib.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ScreenRenderer.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/Constants/ColorConstants.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/KSLabel.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

namespace ui = platform::ui;
using searchkit::KSLabel;

// Colours can differ between light and dark, so they are compared as resolved for this one fixed
// style.
const ui::TraitCollection kCopyMenuLight{ui::UserInterfaceStyle::light};

class LabelCopyMenuTest : public SearchKitFixture {
 protected:
  LabelCopyMenuTest() {
    // Comes before the window is shown, since a reset afterwards could undo the key window the
    // tests rely on.
    ui::Application::shared().reset();
    window = showInKeyWindow(screen);
    label->setText("abc");
    screen->view()->addSubview(label);
    // Called once for all tests, so whatever the copy switch does later has to work without a
    // second call.
    label->enableTextCopy();
  }
  ~LabelCopyMenuTest() override {
    ui::MenuController::shared().reset();
    ui::Pasteboard::general().setString(std::nullopt);
    ui::Application::shared().reset();
  }

  // The recogniser fires as a held press does: once on began, once on ended.
  void longPress() {
    // Relies on the long-press recogniser being the last one on the label; for another kind the
    // cast gives null. The ASSERT below then leaves just this helper, and the calling test runs
    // on.
    const auto press =
        std::dynamic_pointer_cast<ui::LongPressGestureRecognizer>(label->gestureRecognizers().back());
    ASSERT_TRUE(press);
    EXPECT_EQ(press->minimumPressDuration(), 0.3);
    press->recognizeLongPress(label, label->center());
  }
  static ui::MenuController& menu() { return ui::MenuController::shared(); }

  std::shared_ptr<ui::ViewController> screen = std::make_shared<ui::ViewController>();
  std::shared_ptr<ui::Window> window;
  std::shared_ptr<KSLabel> label = KSLabel::make({10, 10, 100, 20});
};

TEST_F(LabelCopyMenuTest, TheSwitchGatesTheMenuAndTheCopyAction) {
  const auto kit = searchkit::KeloSearchKit::sharedInstance();
  kit->setTextCopy(false);
  longPress();
  EXPECT_FALSE(menu().isMenuVisible());
  EXPECT_FALSE(label->isFirstResponder());
  // With the switch off, copy is refused while the test menu action is still allowed. "paste" is
  // refused too, so the label doesn't simply accept what it is asked.
  EXPECT_FALSE(label->canPerformAction(KSLabel::kCopyAction));
  EXPECT_TRUE(label->canPerformAction(KSLabel::kHandleTestMenuItemAction));
  EXPECT_FALSE(label->canPerformAction("paste"));

  kit->setTextCopy(true);
  longPress();
  EXPECT_TRUE(menu().isMenuVisible()) << "without enabling the label again";
  EXPECT_EQ(menu().targetView(), label);
  // The rectangle is in the label's own coordinates, so it is compared with the bounds and not
  // with the frame at 10, 10.
  EXPECT_EQ(menu().targetRect(), label->bounds());
  EXPECT_TRUE(label->isFirstResponder());
  EXPECT_TRUE(label->canPerformAction(KSLabel::kCopyAction));
  const auto shown = label->attributedText();
  ASSERT_TRUE(shown);
  // A single run means the highlight covers the whole of "abc" and not a part of it.
  ASSERT_EQ(shown->runs().size(), 1U);
  EXPECT_EQ(shown->runs()[0].text, "abc");
  ASSERT_TRUE(shown->runs()[0].attributes.backgroundColor);
  EXPECT_EQ(shown->runs()[0].attributes.backgroundColor->resolved(kCopyMenuLight),
            searchkit::ColorConstants::ResultVC::ResultCell::ResultHighlightColor().resolved(kCopyMenuLight));
}

TEST_F(LabelCopyMenuTest, CopyPutsTheTextOnThePasteboardAndLeavesPlainText) {
  // Two runs, a plain "a" and a bold red "bc", so there is styling to lose when the label returns
  // to plain text.
  ui::AttributedString styled("a");
  ui::TextAttributes bold;
  bold.font = ui::Font::boldSystemFont(17);
  bold.foregroundColor = ui::Color::red();
  styled.append("bc", bold);
  label->setAttributedText(styled);
  longPress();
  // The second press finds the text already marked and the menu up. One copy must still clear
  // everything, and a label that had begun watching the menu twice could give itself away below.
  longPress();
  ASSERT_TRUE(menu().isMenuVisible());
  label->copy();
  EXPECT_EQ(ui::Pasteboard::general().string(), "abc");
  EXPECT_FALSE(menu().isMenuVisible());
  const auto plain = label->attributedText();
  ASSERT_TRUE(plain);
  ASSERT_EQ(plain->runs().size(), 1U) << "colour and bold gone with the highlight";
  EXPECT_EQ(plain->runs()[0].attributes.font, label->font());
  EXPECT_FALSE(plain->runs()[0].attributes.backgroundColor);

  // The label no longer watches the menu.
  label->setAttributedText(styled);
  // Shows and hides the menu by hand after the styled text is back. A label still watching would
  // strip the styling again when the menu closes.
  menu().setMenuVisible(true, false);
  menu().setMenuVisible(false, false);
  EXPECT_EQ(label->attributedText(), styled);
}

TEST_F(LabelCopyMenuTest, CopyWithoutTextChangesNothing) {
  // The pasteboard and the menu are both given a state first, so a copy that cleared the one or
  // closed the other would show.
  label->setText(std::nullopt);
  ui::Pasteboard::general().setString("kept");
  menu().setMenuVisible(true, false);
  label->copy();
  EXPECT_EQ(ui::Pasteboard::general().string(), "kept");
  EXPECT_TRUE(menu().isMenuVisible());
}

// As a person copies a label: a long press marks it and shows the menu where the press was, its Copy
// puts the text on the pasteboard; a tap anywhere else puts the menu and the mark away.
TEST_F(LabelCopyMenuTest, ALongPressedLabelIsCopiedByTheMenusCopyAndATapElsewherePutsItAway) {
  ui::ScreenDriver driver;
  const auto other = std::make_shared<ui::Button>(ui::Rect{10, 300, 100, 40});
  other->setTitle("Elsewhere");
  int otherTaps = 0;
  other->addAction([&otherTaps](ui::Control&) { ++otherTaps; }, ui::ControlEvent::touchUpInside);
  screen->view()->addSubview(other);
  ui::Pasteboard::general().setString("before");
  // A background colour on the first run counts as the mark. Missing text or text without runs
  // counts as unmarked, so runs()[0] is read only when it exists.
  const auto marked = [&] {
    const auto shown = label->attributedText();
    return shown && !shown->runs().empty() && shown->runs()[0].attributes.backgroundColor.has_value();
  };
  // Looks for the Copy button in the rendered window, so it checks what is on screen and not the
  // menu's own flag. The search text depends on the renderer's line break and indent, with the
  // button as the first line under the overlay.
  const auto menuShown = [&] {
    return ui::ScreenRenderer::render(*window).find("Overlay\n  Button \"Copy\"") != std::string::npos;
  };

  ASSERT_TRUE(driver.longPress(ui::ViewQuery::text("abc")).succeeded());
  EXPECT_TRUE(marked());
  ASSERT_TRUE(menuShown()) << ui::ScreenRenderer::render(*window);
  const auto copy = driver.find(ui::ViewQuery::title("Copy"));
  ASSERT_TRUE(copy);
  // Beside the pressed label: above it, or below where the screen's top leaves no room above.
  const auto at = copy->frameInWindow();
  const auto pressed = label->frameInWindow();
  // The gap must be under 10 on either side. If the label spans 10 to 30 in the window, a menu
  // below it has to start between 30 and just under 40.
  EXPECT_TRUE((at.maxY() <= pressed.minY() && pressed.minY() - at.maxY() < 10) ||
              (at.minY() >= pressed.maxY() && at.minY() - pressed.maxY() < 10))
      << "the menu at " << at.minY() << " to " << at.maxY();
  // The menu and the label must overlap sideways; edges that merely touch don't count.
  EXPECT_TRUE(at.maxX() > pressed.minX() && at.minX() < pressed.maxX());
  const auto tapped = driver.tap(ui::ViewQuery::title("Copy"));
  ASSERT_TRUE(tapped.succeeded()) << tapped.failureReason();
  EXPECT_EQ(ui::Pasteboard::general().string(), "abc");
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(marked());

  // The first half left "abc" on the pasteboard, which would hide an unwanted second copy of the
  // same text.
  ui::Pasteboard::general().setString("before");
  ASSERT_TRUE(driver.longPress(ui::ViewQuery::text("abc")).succeeded());
  ASSERT_TRUE(menuShown());
  ASSERT_TRUE(driver.tap(ui::ViewQuery::title("Elsewhere")).succeeded());
  EXPECT_FALSE(menuShown());
  EXPECT_FALSE(menu().isMenuVisible());
  EXPECT_FALSE(marked());
  EXPECT_EQ(ui::Pasteboard::general().string(), "before") << "nothing copied";
  EXPECT_EQ(otherTaps, 1) << "the tap reaches what it was on";
}

TEST_F(LabelCopyMenuTest, StyledLabelsFromCodeAndFromANibTakeTheThemeOfTheirKind) {
  // The builder makes the label with plain make_shared and not with KSLabel::make, so the two
  // labels compared below are built along different paths.
  ui::NibRegistry::shared().registerNib("TitleCell", [](const std::shared_ptr<ui::Responder>&) {
    return std::vector<std::shared_ptr<ui::View>>{std::make_shared<searchkit::KSTitleLabel>()};
  });
  // The nib's one top-level view is the label. A view of another type would make the cast null,
  // which the ASSERT in the loop catches before the pointer is used.
  const auto fromNib =
      std::dynamic_pointer_cast<searchkit::KSTitleLabel>(ui::Nib::named("TitleCell")->instantiate().front());
  const auto fromCode = KSLabel::make<searchkit::KSTitleLabel>();
  const auto theme = searchkit::ThemeService::sharedInstance().theme();
  for (const auto& styled : {fromNib, fromCode}) {
    ASSERT_TRUE(styled);
    EXPECT_EQ(styled->font(), theme->titleFont());
    EXPECT_EQ(styled->textColor().resolved(kCopyMenuLight), theme->titleColor().resolved(kCopyMenuLight));
  }
}

}  // namespace
}  // namespace searchkittest
