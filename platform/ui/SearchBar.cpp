/*
 * Turns the events of a text field and its buttons into calls on a delegate and, for typing,
 * cancelling and the start of editing, then on the search controller. Bars come from make(), since
 * setUp() hands out weak references to the bar and these need a shared owner that does not exist
 * during construction. Changes to the scopes or the cancel button go through showRows(), which
 * updates visibility and selection and asks for layout; layoutSubviews() then sets the frames.
 */
#include "platform/ui/SearchBar.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/SearchController.h"
#include "platform/ui/TextField.h"

namespace platform::ui {
namespace {

constexpr double kFieldMargin = 8;
constexpr double kCancelWidth = 64;
// The platform draws the field's clear button with its own glyph.
constexpr const char* kClearGlyph = "xmark.circle.fill";
constexpr double kClearGlyphSide = 17;

}  // namespace

std::shared_ptr<SearchBar> SearchBar::make(Rect frame) {
  auto bar = std::make_shared<SearchBar>(frame);
  bar->setUp();
  return bar;
}

void SearchBar::setUp() {
  field_ = std::make_shared<TextField>();
  field_->setAccessibilityIdentifier("searchField");
  field_->setClearButtonMode(TextFieldViewMode::whileEditing);
  if (const auto clear = field_->clearButton()) {
    clear->setImage(Image::make(kClearGlyph, {kClearGlyphSide, kClearGlyphSide}), ControlState::normal);
  }
  field_->setDelegate(std::weak_ptr<TextFieldDelegate>(sharedAs<SearchBar>()));
  // Typing arrives through this action, the other editing events through the delegate. The bar
  // owns the field and the field its action, so a strong capture would form a cycle.
  field_->addAction(
      [weak = std::weak_ptr(sharedAs<SearchBar>())](Control&) {
        if (const auto bar = weak.lock()) bar->textChanged();
      },
      ControlEvent::editingChanged);
  addSubview(field_);
  cancelButton_ = std::make_shared<Button>();
  cancelButton_->setTitle(std::string(kCancelTitle));
  cancelButton_->addAction(
      [weak = std::weak_ptr(sharedAs<SearchBar>())](Control&) {
        if (const auto bar = weak.lock()) bar->tapCancelButton();
      },
      ControlEvent::touchUpInside);
  addSubview(cancelButton_);
  // Hides the cancel button at first, as showsCancel_ starts out false.
  showRows();
}

const std::string& SearchBar::text() const {
  // Static, so that the returned reference stays valid for a bar that has no field.
  static const std::string kNone;
  return field_ ? field_->text() : kNone;
}

void SearchBar::setText(std::string text) {
  if (field_) field_->setText(std::move(text));
}

std::optional<std::string> SearchBar::placeholder() const {
  return field_ ? field_->placeholder() : std::nullopt;
}

void SearchBar::setPlaceholder(std::optional<std::string> placeholder) {
  if (field_) field_->setPlaceholder(std::move(placeholder));
}

void SearchBar::setScopeButtonTitles(std::vector<std::string> titles) {
  // Buttons are rebuilt rather than retitled, so the index each one captures matches its place in
  // scopeTitles_.
  for (const auto& button : scopeButtons_) button->removeFromSuperview();
  scopeButtons_.clear();
  scopeTitles_ = std::move(titles);
  for (int index = 0; index < static_cast<int>(scopeTitles_.size()); ++index) {
    auto button = std::make_shared<Button>();
    button->setTitle(scopeTitles_[static_cast<std::size_t>(index)]);
    button->addAction(
        [weak = std::weak_ptr(sharedAs<SearchBar>()), index](Control&) {
          if (const auto bar = weak.lock()) bar->tapScopeButton(index);
        },
        ControlEvent::touchUpInside);
    addSubview(button);
    scopeButtons_.push_back(std::move(button));
  }
  // A selection still in range is kept. With the third of three scopes selected, two new titles
  // take it back to 0, without a call to the delegate.
  if (selectedScope_ >= static_cast<int>(scopeTitles_.size())) selectedScope_ = 0;
  showRows();
}

void SearchBar::setSelectedScopeButtonIndex(int index) {
  // With no titles, this refuses any index, 0 included.
  if (index < 0 || index >= static_cast<int>(scopeTitles_.size())) return;
  selectedScope_ = index;
  showRows();
}

void SearchBar::setShowsScopeBar(bool shows) {
  showsScopeBar_ = shows;
  showRows();
}

void SearchBar::setShowsCancelButton(bool shows) {
  showsCancel_ = shows;
  showRows();
}

// Gives 56 without scopes and 100 with them. It goes by the titles and not by showsScopeBar_, so
// hiding the row does not change it.
double SearchBar::fullHeight() const {
  return kFieldRowHeight + (scopeTitles_.empty() ? 0 : kScopeRowHeight);
}

void SearchBar::tapScopeButton(int index) {
  // A tap on the selected scope ends here, so the delegate hears of changes and not of repeated
  // taps.
  if (index < 0 || index >= static_cast<int>(scopeTitles_.size()) || index == selectedScope_) return;
  // Stored before the delegate is called, which may read the selected index back from the bar.
  selectedScope_ = index;
  showRows();
  if (const auto delegate = this->delegate())
    delegate->searchBarSelectedScopeButtonIndexDidChange(*this, index);
}

void SearchBar::tapCancelButton() {
  // The delegate hears of the tap before the controller is told to become inactive.
  if (const auto delegate = this->delegate()) delegate->searchBarCancelButtonClicked(*this);
  if (const auto controller = controller_.lock()) controller->setActive(false);
}

void SearchBar::textChanged() {
  if (const auto delegate = this->delegate()) delegate->searchBarTextDidChange(*this, text());
  if (const auto controller = controller_.lock()) controller->update();
}

bool SearchBar::shouldBeginEditing(TextField&) {
  const auto delegate = this->delegate();
  // Without a delegate, editing is allowed.
  return !delegate || delegate->searchBarShouldBeginEditing(*this);
}

void SearchBar::didBeginEditing(TextField&) {
  if (const auto delegate = this->delegate()) delegate->searchBarTextDidBeginEditing(*this);
  // Editing can begin again while a search is already active; the check keeps the controller from
  // being activated twice.
  if (const auto controller = controller_.lock(); controller && !controller->isActive())
    controller->setActive(true);
}

void SearchBar::didEndEditing(TextField&) {
  if (const auto delegate = this->delegate()) delegate->searchBarTextDidEndEditing(*this);
}

bool SearchBar::shouldReturn(TextField&) {
  // The return key counts as the search button here, and the answer is true whatever the delegate
  // does.
  if (const auto delegate = this->delegate()) delegate->searchBarSearchButtonClicked(*this);
  return true;
}

void SearchBar::showRows() {
  // The button is null until setUp() has run.
  if (cancelButton_) cancelButton_->setHidden(!showsCancel_);
  for (std::size_t index = 0; index < scopeButtons_.size(); ++index) {
    scopeButtons_[index]->setHidden(!showsScopeBar_);
    scopeButtons_[index]->setSelected(static_cast<int>(index) == selectedScope_);
  }
  // The field's width depends on showsCancel_, so a change of visibility needs new frames too.
  setNeedsLayout();
}

// At a width of 375 the field is 359 wide, or 295 with the cancel button, which then runs from 311
// to 375. Hidden buttons get frames as well. The maximum with 0 keeps a very narrow bar from
// giving the field a negative width.
void SearchBar::layoutSubviews() {
  View::layoutSubviews();
  const double width = bounds().width();
  const double cancel = showsCancel_ ? kCancelWidth : 0;
  if (field_)
    field_->setFrame({kFieldMargin, kFieldMargin, std::max(0.0, width - 2 * kFieldMargin - cancel),
                      kFieldRowHeight - 2 * kFieldMargin});
  if (cancelButton_)
    cancelButton_->setFrame(
        {width - kCancelWidth, kFieldMargin, kCancelWidth, kFieldRowHeight - 2 * kFieldMargin});
  // Returning here also avoids dividing by zero below.
  if (scopeButtons_.empty()) return;
  // Scopes share the width inside the margins equally: three in a bar 316 wide get 100 each, at 8,
  // 108 and 208.
  const double scopeWidth =
      std::max(0.0, width - 2 * kFieldMargin) / static_cast<double>(scopeButtons_.size());
  for (std::size_t index = 0; index < scopeButtons_.size(); ++index) {
    // The row starts right under the field row at 56, and each button is 36 high, which leaves a
    // margin of 8 below it.
    scopeButtons_[index]->setFrame({kFieldMargin + scopeWidth * static_cast<double>(index), kFieldRowHeight,
                                    scopeWidth, kScopeRowHeight - kFieldMargin});
  }
}

}  // namespace platform::ui
