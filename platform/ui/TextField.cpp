/*
 * Runs a text field's editing, focus, clear button and side views. Typed changes and backward
 * deletes pass through replaceCharacters, where the delegate may refuse them before the text
 * changes and targets hear of it. Gaining or losing first responder status flips editing_, which
 * decides through shows() whether the side views and clear button appear, and whether paste is
 * offered. Changes to a side view, a mode or that flag end in placeSideViews, which applies the
 * result.
 */
#include "platform/ui/TextField.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/InputViewPlacement.h"
#include "platform/ui/TextFieldDelegate.h"

namespace platform::ui {

bool TextField::becomeFirstResponder() {
  // A field already focused answers at once, so the delegate is not asked to begin editing a
  // second time.
  if (isFirstResponder()) return true;
  if (!window() || !canBecomeFirstResponder()) return false;
  if (auto delegate = this->delegate(); delegate && !delegate->shouldBeginEditing(*this)) return false;
  return Control::becomeFirstResponder();
}

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
  // Offsets count bytes. The first test keeps the subtraction from wrapping, and subtracting
  // instead of adding keeps a huge length from overflowing: in a 5 byte text, location 3 allows
  // length 2 but not 3.
  if (range.location > text_.size() || range.length > text_.size() - range.location) return false;
  // Typed, even where the delegate puts the text in itself.
  typedIn_ = true;
  if (auto delegate = this->delegate();
      delegate && !delegate->shouldChangeCharacters(*this, range, replacement)) {
    return false;
  }
  text_.replace(range.location, range.length, replacement);
  sendActions(ControlEvent::editingChanged);
  return true;
}

bool TextField::pressReturn() {
  auto delegate = this->delegate();
  if (delegate && !delegate->shouldReturn(*this)) return false;
  sendActions(ControlEvent::editingDidEndOnExit);
  return true;
}

void TextField::nextButtonAction() {
  if (const auto delegate = this->delegate()) delegate->didEndEditing(*this);
}

void TextField::deleteBackward() {
  // Without this, size() - 1 would wrap to a huge index.
  if (text_.empty()) return;
  // Back to the first byte of the last UTF-8 sequence.
  std::size_t start = text_.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  // For "aé", three bytes, start steps back from 2 to 1 and both bytes of the é go, so no broken
  // sequence is left behind.
  replaceCharacters({start, text_.size() - start}, "");
}

void TextField::setClearButtonMode(TextFieldViewMode mode) {
  clearButtonMode_ = mode;
  if (!clearButton_ && mode != TextFieldViewMode::never) {
    auto button = std::make_shared<Button>(clearButtonRect(bounds()));
    button->setAccessibilityIdentifier("clearButton");
    // The field owns the button and the button owns this action, so a strong pointer here would
    // form a cycle and keep the field alive.
    button->addAction(
        [weak = std::weak_ptr(sharedAs<TextField>())](Control&) {
          if (const auto field = weak.lock()) field->clear();
        },
        ControlEvent::touchUpInside);
    clearButton_ = button;
    addSubview(button);
  }
  placeSideViews();
}

std::shared_ptr<Button> TextField::clearButton() const {
  return std::dynamic_pointer_cast<Button>(clearButton_);
}

bool TextField::clear() {
  if (auto delegate = this->delegate(); delegate && !delegate->shouldClear(*this)) return false;
  text_.clear();
  sendActions(ControlEvent::editingChanged);
  return true;
}

void TextField::layoutSubviews() {
  Control::layoutSubviews();
  if (clearButton_) clearButton_->setFrame(clearButtonRect(bounds()));
  placeSideViews();
}

void TextField::showInputViews(bool shown) {
  if (shown) {
    InputViewPlacement::show(*this, {inputView_, inputAccessoryView_});
  } else {
    InputViewPlacement::hide({inputView_, inputAccessoryView_});
  }
}

void TextField::setLeftView(std::shared_ptr<View> view) { replaceSideView(leftView_, std::move(view)); }

void TextField::replaceSideView(std::shared_ptr<View>& slot, std::shared_ptr<View> view) {
  // Setting the same view again must not detach it.
  if (slot && slot != view) slot->removeFromSuperview();
  slot = std::move(view);
  if (slot) addSubview(slot);
  placeSideViews();
}

void TextField::setLeftViewMode(TextFieldViewMode mode) {
  leftViewMode_ = mode;
  placeSideViews();
}

void TextField::setRightView(std::shared_ptr<View> view) { replaceSideView(rightView_, std::move(view)); }

void TextField::setRightViewMode(TextFieldViewMode mode) {
  rightViewMode_ = mode;
  placeSideViews();
}

// Only side views now shown take room: with bounds 200 wide, a left view of 30 and a right one of
// 20, the text starts 30 in and is 150 wide.
Rect TextField::textRect(Rect bounds) const {
  const double left = shows(leftView_, leftViewMode_) ? leftView_->frame().width() : 0;
  const double right = shows(rightView_, rightViewMode_) ? rightView_->frame().width() : 0;
  return {bounds.origin.x + left, bounds.origin.y, std::max(0.0, bounds.width() - left - right), bounds.height()};
}

bool TextField::shows(const std::shared_ptr<View>& view, TextFieldViewMode mode) const {
  return view && (mode == TextFieldViewMode::always || (mode == TextFieldViewMode::whileEditing && editing_) ||
                  (mode == TextFieldViewMode::unlessEditing && !editing_));
}

void TextField::placeSideViews() {
  // Each side view sits at its own edge, at the height its owner gave it, whatever its x was.
  const Rect edges = bounds();
  if (leftView_) {
    const Rect frame = leftView_->frame();
    leftView_->setFrame({edges.minX(), frame.minY(), frame.width(), frame.height()});
    leftView_->setHidden(!shows(leftView_, leftViewMode_));
  }
  if (rightView_) {
    const Rect frame = rightView_->frame();
    rightView_->setFrame({edges.maxX() - frame.width(), frame.minY(), frame.width(), frame.height()});
    rightView_->setHidden(!shows(rightView_, rightViewMode_));
  }
  if (clearButton_) clearButton_->setHidden(!shows(clearButton_, clearButtonMode_));
}

// A square as tall as the field, at its right edge: bounds of 200 by 40 give x 160 and side 40.
Rect TextField::clearButtonRect(Rect bounds) const {
  return {bounds.maxX() - bounds.height(), bounds.minY(), bounds.height(), bounds.height()};
}

bool TextField::canPerformAction(const std::string& action) const {
  if (action == kCopyAction || action == kCutAction) return !text_.empty() && !secure_;
  if (action == kPasteAction) return editing_;
  return false;
}

void TextField::firstResponderStatusChanged(bool isFirstResponder) {
  // Set before placeSideViews, which reads it through shows(), and before the delegate and targets
  // are told, so that they find the field in its new state.
  editing_ = isFirstResponder;
  showInputViews(isFirstResponder);
  placeSideViews();
  auto delegate = this->delegate();
  if (isFirstResponder) {
    if (delegate) delegate->didBeginEditing(*this);
    sendActions(ControlEvent::editingDidBegin);
  } else {
    if (delegate) delegate->didEndEditing(*this);
    sendActions(ControlEvent::editingDidEnd);
  }
}

}  // namespace platform::ui
