#include "platform/ui/TextField.h"

#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/Window.h"

namespace platform::ui {

bool TextField::becomeFirstResponder() {
  if (isFirstResponder()) return true;
  if (!window() || !canBecomeFirstResponder()) return false;
  if (auto delegate = this->delegate(); delegate && !delegate->shouldBeginEditing(*this)) return false;
  return Control::becomeFirstResponder();
}

bool TextField::replaceCharacters(TextRange range, const std::string& replacement) {
  if (range.location > text_.size() || range.length > text_.size() - range.location) return false;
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

void TextField::deleteBackward() {
  if (text_.empty()) return;
  // Back to the first byte of the last UTF-8 sequence.
  std::size_t start = text_.size() - 1;
  while (start > 0 && (static_cast<unsigned char>(text_[start]) & 0xC0) == 0x80) --start;
  replaceCharacters({start, text_.size() - start}, "");
}

void TextField::showInputViews(bool shown) {
  if (!shown) {
    // The field may have left its window already: the views go from whichever window holds them.
    for (const auto& view : {inputView_, inputAccessoryView_}) {
      if (view && std::dynamic_pointer_cast<Window>(view->superview())) view->removeFromSuperview();
    }
    return;
  }
  const auto window = this->window();
  if (!window) return;
  double bottom = window->bounds().height();
  for (const auto& view : {inputView_, inputAccessoryView_}) {
    if (!view) continue;
    const double height = view->frame().height();
    bottom -= height;
    view->setFrame({0, bottom, window->bounds().width(), height});
    window->addSubview(view);
  }
}

void TextField::setRightView(std::shared_ptr<View> view) {
  if (rightView_ && rightView_ != view) rightView_->removeFromSuperview();
  rightView_ = std::move(view);
  if (rightView_) addSubview(rightView_);
  placeRightView();
}

void TextField::setRightViewMode(TextFieldViewMode mode) {
  rightViewMode_ = mode;
  placeRightView();
}

void TextField::placeRightView() {
  if (!rightView_) return;
  const bool shown = rightViewMode_ == TextFieldViewMode::always ||
                     (rightViewMode_ == TextFieldViewMode::whileEditing && editing_) ||
                     (rightViewMode_ == TextFieldViewMode::unlessEditing && !editing_);
  rightView_->setHidden(!shown);
}

void TextField::firstResponderStatusChanged(bool isFirstResponder) {
  editing_ = isFirstResponder;
  showInputViews(isFirstResponder);
  placeRightView();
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
