#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Font.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextRange.h"

namespace platform::ui {

class TextViewDelegate;

// A multi-line, scrolling text entry. Its content size follows the text laid out in its width on
// the stand-in's text metrics; the caret sits at the selection's start. Main thread only.
class TextView : public ScrollView {
 public:
  // Posted with the text view as object after every change the user makes.
  static constexpr const char* kTextDidChangeNotification = "TextViewTextDidChangeNotification";
  static constexpr double kCaretWidth = 2;

  TextView() : TextView(Rect{}) {}
  // Its content starts as the caret's one line.
  explicit TextView(Rect frame);

  const std::string& text() const { return text_; }
  // As code sets it: the delegate is not told and no notification is posted; the caret goes to
  // the end.
  virtual void setText(std::string text);
  // Text the person typed here and has not emptied: input a screen has not yet sent.
  bool holdsTypedText() const { return typedIn_ && !text_.empty(); }
  const std::optional<Font>& font() const { return font_; }
  void setFont(std::optional<Font> font);
  const std::optional<Color>& textColor() const { return textColor_; }
  void setTextColor(std::optional<Color> color) { textColor_ = std::move(color); }
  // Between the view's edges and the text; 8 points above and below by default.
  const EdgeInsets& textContainerInset() const { return textContainerInset_; }
  void setTextContainerInset(EdgeInsets insets);
  bool isEditable() const { return editable_; }
  // The platform's keyboard-appearance value (0 default, 1 dark, 2 light); recorded only.
  std::int64_t keyboardAppearance() const { return keyboardAppearance_; }
  void setKeyboardAppearance(std::int64_t appearance) { keyboardAppearance_ = appearance; }
  void setEditable(bool editable) { editable_ = editable; }

  std::shared_ptr<TextViewDelegate> textViewDelegate() const { return textViewDelegate_.lock(); }
  // Also the scroll view's delegate.
  void setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& delegate);

  // In bytes of the UTF-8 text, kept within it.
  TextRange selectedRange() const { return selectedRange_; }
  void setSelectedRange(TextRange range);
  // Where the caret stands before the byte at `position`, in the view's content coordinates.
  Rect caretRect(std::size_t position) const;
  // Replaces the selection with `text` as typing does: the caret follows it, the delegate hears
  // of it and the change notification is posted.
  void insertText(const std::string& text);
  // Scrolls the caret rectangle of the range's start into view.
  void scrollRangeToVisible(TextRange range);
  void flashScrollIndicators() { ++scrollIndicatorFlashes_; }
  int scrollIndicatorFlashes() const { return scrollIndicatorFlashes_; }
  // The user's drag of the content ended: the delegate hears of it.
  void endDragging(bool willDecelerate);

  // Shown above the keyboard, along the bottom of the window, while the view edits.
  const std::shared_ptr<View>& inputAccessoryView() const { return inputAccessoryView_; }
  void setInputAccessoryView(std::shared_ptr<View> view) { inputAccessoryView_ = std::move(view); }
  // While the view edits, lays its accessory view out again: one set or resized since it began
  // editing shows as it now is.
  void reloadInputViews();
  int inputViewReloads() const { return inputViewReloads_; }

  bool canBecomeFirstResponder() const override { return editable_; }

 protected:
  void layoutSubviews() override;
  void firstResponderStatusChanged(bool isFirstResponder) override;

 private:
  void updateContentSize();

  std::string text_;
  std::optional<Font> font_;
  std::optional<Color> textColor_;
  EdgeInsets textContainerInset_{8, 0, 8, 0};
  bool editable_ = true;
  std::int64_t keyboardAppearance_ = 0;
  std::weak_ptr<TextViewDelegate> textViewDelegate_;
  TextRange selectedRange_;
  std::shared_ptr<View> inputAccessoryView_;
  int scrollIndicatorFlashes_ = 0;
  int inputViewReloads_ = 0;
  bool typedIn_ = false;
};

}  // namespace platform::ui
