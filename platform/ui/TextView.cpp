/*
 * Keeps a text view's text, selection, content size and caret geometry in step. Changes to the
 * text, font or insets, and each layout pass, recompute the content size that the scroll view
 * scrolls over. Typed text also goes to the delegate and then to the notification centre, while
 * text set by code goes to neither. Gaining or losing first responder status shows or hides the
 * accessory view before the delegate hears of it.
 */
#include "platform/ui/TextView.h"

#include <algorithm>
#include <cmath>

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/InputViewPlacement.h"
#include "platform/ui/TextMeasurement.h"
#include "platform/ui/TextViewDelegate.h"

namespace platform::ui {
namespace {

// The stand-in's text metrics (as TextMeasurement lays text out).
constexpr double kAdvancePerSize = 0.5;
constexpr double kLinePerSize = 1.2;

double measuredHeight(const std::string& text, const std::optional<Font>& font, double width) {
  TextAttributes attributes;
  attributes.font = font;
  return TextMeasurement::boundingSize(AttributedString(text, attributes), width).height;
}

}  // namespace

TextView::TextView(Rect frame) : ScrollView(frame) { updateContentSize(); }

void TextView::setText(std::string text) {
  text_ = std::move(text);
  // The old selection could lie past the end of the new text, and insertText relies on it being
  // within the text.
  selectedRange_ = {text_.size(), 0};
  updateContentSize();
}

void TextView::setFont(std::optional<Font> font) {
  font_ = std::move(font);
  updateContentSize();
}

void TextView::setTextContainerInset(EdgeInsets insets) {
  textContainerInset_ = insets;
  updateContentSize();
}

void TextView::setTextViewDelegate(const std::shared_ptr<TextViewDelegate>& delegate) {
  // The typed pointer is weak, so the caller must keep the delegate alive; the scroll view gets
  // the same object for its scrolling calls.
  textViewDelegate_ = delegate;
  setDelegate(delegate);
}

void TextView::setSelectedRange(TextRange range) {
  // The location is clamped first so that the subtraction for the length cannot wrap below zero.
  // In a text of 5 bytes, {3, 10} becomes {3, 2} and {9, 1} becomes {5, 0}.
  range.location = std::min(range.location, text_.size());
  range.length = std::min(range.length, text_.size() - range.location);
  selectedRange_ = range;
}

// Finds the caret from the text before `position`: the height of everything above the last newline
// gives the starting y, and the bytes after it give x. A position past the end counts as the end.
Rect TextView::caretRect(std::size_t position) const {
  const double pointSize = font_ ? font_->pointSize() : TextMeasurement::kDefaultPointSize;
  const double lineHeight = pointSize * kLinePerSize;
  const double width = std::max(0.0, bounds().size.width - textContainerInset_.left - textContainerInset_.right);
  const auto prefix = text_.substr(0, std::min(position, text_.size()));
  const auto lineStart = prefix.rfind('\n');
  const auto lastLine = lineStart == std::string::npos ? prefix : prefix.substr(lineStart + 1);
  // The lines before the caret's paragraph, then the wrapped lines of the paragraph so far.
  const auto before = lineStart == std::string::npos ? std::string() : prefix.substr(0, lineStart);
  double y = textContainerInset_.top;
  // An empty first paragraph measures as zero high, so at least one line is added to put the caret
  // below it.
  if (lineStart != std::string::npos)
    y += std::max(lineHeight, measuredHeight(before, font_, width));
  const double lineWidth = static_cast<double>(lastLine.size()) * pointSize * kAdvancePerSize;
  double x = lineWidth;
  // At 20 points in a width of 100, 12 bytes come to 120, so the caret moves down one line of 24
  // and stands at x = 20. A zero width skips the division.
  if (width > 0 && lineWidth > width) {
    const double wrapped = std::floor(lineWidth / width);
    y += wrapped * lineHeight;
    x = lineWidth - wrapped * width;
  }
  return {{textContainerInset_.left + x, y}, {kCaretWidth, lineHeight}};
}

void TextView::insertText(const std::string& text) {
  typedIn_ = true;
  text_.replace(selectedRange_.location, selectedRange_.length, text);
  // The new caret is computed from the old start: typing 4 bytes over {2, 3} leaves {6, 0}.
  selectedRange_ = {selectedRange_.location + text.size(), 0};
  updateContentSize();
  // Text, caret and content size are already updated here, so the delegate and observers read the
  // new state.
  if (const auto delegate = textViewDelegate()) delegate->textViewDidChange(*this);
  NotificationCenter::defaultCenter().post(kTextDidChangeNotification, this);
}

void TextView::scrollRangeToVisible(TextRange range) { scrollRectToVisible(caretRect(range.location), false); }

void TextView::endDragging(bool willDecelerate) {
  if (const auto delegate = textViewDelegate()) delegate->didEndDragging(*this, willDecelerate);
}

void TextView::layoutSubviews() {
  ScrollView::layoutSubviews();
  // Wrapping depends on the bounds' width, so the height is measured again whenever layout runs.
  updateContentSize();
}

void TextView::reloadInputViews() {
  ++inputViewReloads_;
  // The call is counted even when the view is not first responder, but nothing is placed then.
  if (isFirstResponder()) InputViewPlacement::show(*this, {inputAccessoryView_});
}

void TextView::firstResponderStatusChanged(bool isFirstResponder) {
  ScrollView::firstResponderStatusChanged(isFirstResponder);
  if (isFirstResponder) {
    InputViewPlacement::show(*this, {inputAccessoryView_});
  } else {
    InputViewPlacement::hide({inputAccessoryView_});
  }
  const auto delegate = textViewDelegate();
  if (!delegate) return;
  if (isFirstResponder) {
    delegate->textViewDidBeginEditing(*this);
  } else {
    delegate->textViewDidEndEditing(*this);
  }
}

void TextView::updateContentSize() {
  const double width = bounds().size.width;
  const double textWidth = std::max(0.0, width - textContainerInset_.left - textContainerInset_.right);
  const double pointSize = font_ ? font_->pointSize() : TextMeasurement::kDefaultPointSize;
  // An empty text still takes the caret's line.
  const double textHeight = std::max(pointSize * kLinePerSize,
                                     measuredHeight(text_, font_, textWidth));
  // For empty text at 17 points with the default insets, 20.4 + 8 + 8 = 36.4 is rounded up to 37.
  setContentSize({width, std::ceil(textHeight + textContainerInset_.top + textContainerInset_.bottom)});
}

}  // namespace platform::ui
