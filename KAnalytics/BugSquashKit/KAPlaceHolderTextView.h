#pragma once

#include <memory>
#include <string>

#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Color.h"
#include "platform/ui/TextView.h"

namespace platform::ui {
class Label;
}

namespace kanalytics {

// The feedback form's text area: a text view that shows a grey hint while it is empty. The hint
// follows every text change in the app, since any text view's change is heard. Main thread only.
class KAPlaceHolderTextView : public platform::ui::TextView {
 public:
  static constexpr double UI_PLACEHOLDER_TEXT_CHANGED_ANIMATION_DURATION = 0.25;
  static constexpr int kPlaceholderTag = 999;

  explicit KAPlaceHolderTextView(platform::ui::Rect frame = {});
  ~KAPlaceHolderTextView() override;

  const std::string& placeholder() const { return placeholder_; }
  void setPlaceholder(std::string placeholder) { placeholder_ = std::move(placeholder); }
  const platform::ui::Color& placeholderColor() const { return placeholderColor_; }
  void setPlaceholderColor(platform::ui::Color color) { placeholderColor_ = std::move(color); }
  const std::shared_ptr<platform::ui::Label>& placeHolderLabel() const { return placeHolderLabel_; }
  void setPlaceHolderLabel(std::shared_ptr<platform::ui::Label> label) { placeHolderLabel_ = std::move(label); }

  void setText(std::string text) override;
  // Shows the hint (alpha 1) while the text is empty, hides it (alpha 0) once there is text,
  // animated; nothing without a hint.
  void textChanged();
  // The hint's label, made on the first drawing with a hint, takes the hint's text and size.
  using platform::ui::TextView::drawRect;
  void drawRect(platform::ui::Rect rect);

 protected:
  // Laying out is when the stand-in draws.
  void layoutSubviews() override;

 private:
  std::string placeholder_;
  platform::ui::Color placeholderColor_ = platform::ui::Color::rgba(0.78, 0.78, 0.80, 1.0);
  std::shared_ptr<platform::ui::Label> placeHolderLabel_;
  platform::NotificationToken textObservation_;
};

}  // namespace kanalytics
