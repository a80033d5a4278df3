/*
 * Checks how a text view's placeholder label follows the text: where it sits, when its alpha drops
 * to 0, and that an empty placeholder creates no label at all. Both tests get their view from
 * shown(), which places it in a key window and forces a layout, and then change it by typing, by
 * setText or by calling textChanged directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/SdkScreenFixture.h"

namespace kanalytics {
namespace {

class KAPlaceHolderTextViewTest : public kanalyticstest::SdkScreenFixture {
 protected:
  std::shared_ptr<KAPlaceHolderTextView> shown(const std::string& placeholder) {
    auto text = std::make_shared<KAPlaceHolderTextView>(platform::ui::Rect{0, 0, 300, 150});
    text->setPlaceholder(placeholder);
    window = std::make_shared<platform::ui::Window>();
    window->addSubview(text);
    window->makeKeyAndVisible();
    text->setNeedsLayout();
    text->layoutIfNeeded();
    return text;
  }
  // Held by the fixture so that the window outlives shown() and typing still has a window to work
  // in.
  std::shared_ptr<platform::ui::Window> window;
};

TEST_F(KAPlaceHolderTextViewTest, TheHintShowsWhileEmptyAndGoesWithTyping) {
  const auto text = shown("Tell us more");
  const auto label = std::dynamic_pointer_cast<platform::ui::Label>(
      text->viewWithTag(KAPlaceHolderTextView::kPlaceholderTag));
  ASSERT_TRUE(label);
  EXPECT_EQ(label, text->placeHolderLabel());
  EXPECT_EQ(label->text(), "Tell us more");
  EXPECT_EQ(label->frame().origin, (platform::ui::Point{10, 8}));
  // The view is 300 wide and the label starts at x 10, so a width of 280 leaves the same 10 points
  // free on the right.
  EXPECT_EQ(label->frame().width(), 280);
  EXPECT_GT(label->frame().height(), 0);
  EXPECT_EQ(text->subviews().front(), label);  // behind the text
  EXPECT_EQ(label->alpha(), 1);
  text->becomeFirstResponder();
  text->insertText("a");
  EXPECT_EQ(label->alpha(), 0);
  text->setText("");
  EXPECT_EQ(label->alpha(), 1);
  // Any text view's change makes every hint look at its own text again.
  text->setText("kept");
  // Forced visible although the text is "kept", so the 0 expected below can only come from a new
  // check set off by typing in the other view.
  label->setAlpha(1);
  auto other = std::make_shared<platform::ui::TextView>(platform::ui::Rect{0, 200, 100, 50});
  window->addSubview(other);
  other->becomeFirstResponder();
  other->insertText("x");
  EXPECT_EQ(label->alpha(), 0);
}

TEST_F(KAPlaceHolderTextViewTest, AnEmptyHintMakesNoLabel) {
  const auto text = shown("");
  EXPECT_FALSE(text->placeHolderLabel());
  EXPECT_FALSE(text->viewWithTag(KAPlaceHolderTextView::kPlaceholderTag));
  text->setText("");
  text->textChanged();
  EXPECT_FALSE(text->placeHolderLabel());
  EXPECT_EQ(text->placeholderColor(), platform::ui::Color::rgba(0.78, 0.78, 0.80, 1.0));
}

}  // namespace
}  // namespace kanalytics
