/*
 * Lays a hint label behind the text and switches its alpha as the text comes and goes. The label
 * is made lazily by drawRect, which layout also calls, and is afterwards found by its tag. Text
 * changes arrive through the app-wide notification or setText, and both lead to textChanged.
 */
#include "KAnalytics/BugSquashKit/KAPlaceHolderTextView.h"

#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextMeasurement.h"

namespace kanalytics {
namespace {

constexpr platform::ui::Point kPlaceholderOrigin{10, 8};
constexpr double kPlaceholderSideMargins = 20;

}  // namespace

KAPlaceHolderTextView::KAPlaceHolderTextView(platform::ui::Rect frame) : TextView(frame) {
  // The observation ends with the view, so the view outlives every call of the block.
  textObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      kTextDidChangeNotification, nullptr, [this](const platform::Notification&) { textChanged(); });
}

KAPlaceHolderTextView::~KAPlaceHolderTextView() { textObservation_.invalidate(); }

void KAPlaceHolderTextView::setText(std::string text) {
  TextView::setText(std::move(text));
  // Called directly so that text set from code updates the hint without relying on a notification.
  textChanged();
}

void KAPlaceHolderTextView::textChanged() {
  if (placeholder_.empty()) return;
  const double alpha = text().empty() ? 1.0 : 0.0;
  animate(UI_PLACEHOLDER_TEXT_CHANGED_ANIMATION_DURATION, [this, alpha] {
    // Before the first drawing with a hint there is no label, and the change is skipped; drawRect
    // sets the right alpha when it makes one.
    if (const auto label = viewWithTag(kPlaceholderTag)) label->setAlpha(alpha);
  });
}

void KAPlaceHolderTextView::drawRect(platform::ui::Rect) {
  if (!placeholder_.empty()) {
    if (!placeHolderLabel_) {
      // The height starts at 0 and is measured below; a view 320 wide gives a label 300 wide.
      placeHolderLabel_ = std::make_shared<platform::ui::Label>(platform::ui::Rect{
          kPlaceholderOrigin, {bounds().size.width - kPlaceholderSideMargins, 0}});
      placeHolderLabel_->setLineBreakMode(platform::ui::LineBreakMode::byWordWrapping);
      placeHolderLabel_->setNumberOfLines(0);
      if (font()) placeHolderLabel_->setFont(*font());
      placeHolderLabel_->setBackgroundColor(platform::ui::Color::clear());
      placeHolderLabel_->setTextColor(placeholderColor_);
      // Starts hidden, so a label made while there is already text does not show through it; the
      // end of this method reveals it when the text is empty.
      placeHolderLabel_->setAlpha(0);
      placeHolderLabel_->setTag(kPlaceholderTag);
      addSubview(placeHolderLabel_);
    }
    // Set on every drawing, because setPlaceholder only stores the string and leaves an existing
    // label as it was.
    placeHolderLabel_->setText(placeholder_);
    // Sized to fit its text in its width.
    platform::ui::TextAttributes attributes;
    attributes.font = font();
    auto frame = placeHolderLabel_->frame();
    frame.size.height =
        platform::ui::TextMeasurement::boundingSize(platform::ui::AttributedString(placeholder_, attributes), frame.size.width)
            .height;
    placeHolderLabel_->setFrame(frame);
    sendSubviewToBack(placeHolderLabel_);
  }
  // This only ever shows the hint; hiding it is left to textChanged.
  if (text().empty() && !placeholder_.empty()) {
    if (const auto label = viewWithTag(kPlaceholderTag)) label->setAlpha(1);
  }
}

void KAPlaceHolderTextView::layoutSubviews() {
  TextView::layoutSubviews();
  drawRect(bounds());
}

}  // namespace kanalytics
