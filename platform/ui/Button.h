#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/AttributedString.h"
#include "platform/ui/Color.h"
#include "platform/ui/Control.h"
#include "platform/ui/EdgeInsets.h"
#include "platform/ui/Font.h"
#include "platform/ui/internal/PerState.h"

namespace platform::ui {

class Image;

// A control with a title and an image per state; a tap sends touch-up-inside.
class Button : public Control {
 public:
  using Control::Control;

  void setTitle(std::optional<std::string> title, ControlState state = ControlState::normal);
  std::optional<std::string> title(ControlState state = ControlState::normal) const {
    return titles_.get(state);
  }
  void setAttributedTitle(std::optional<AttributedString> title, ControlState state = ControlState::normal);
  std::optional<AttributedString> attributedTitle(ControlState state = ControlState::normal) const {
    return attributedTitles_.get(state);
  }
  void setTitleColor(std::optional<Color> color, ControlState state = ControlState::normal);
  std::optional<Color> titleColor(ControlState state = ControlState::normal) const {
    return titleColors_.get(state);
  }
  void setImage(std::shared_ptr<const Image> image, ControlState state = ControlState::normal);
  std::shared_ptr<const Image> image(ControlState state = ControlState::normal) const;
  // Room kept around the image inside the button; recorded only.
  const EdgeInsets& imageEdgeInsets() const { return imageEdgeInsets_; }
  void setImageEdgeInsets(EdgeInsets insets) { imageEdgeInsets_ = insets; }
  const std::optional<Font>& titleFont() const { return titleFont_; }
  void setTitleFont(std::optional<Font> font) { titleFont_ = std::move(font); }

  // What the button shows in its current state: the attributed title's text when there is one,
  // else the title.
  std::optional<std::string> currentTitle() const;
  std::shared_ptr<const Image> currentImage() const { return image(state()); }

  enum class ContentHorizontalAlignment { center, left, right, fill, leading, trailing };
  ContentHorizontalAlignment contentHorizontalAlignment() const { return contentAlignment_; }
  void setContentHorizontalAlignment(ContentHorizontalAlignment alignment) { contentAlignment_ = alignment; }
  // The current title on one line in the title font (the system font of 15 points by default).
  Size intrinsicContentSize() const override;

 private:
  PerState<std::string> titles_;
  PerState<AttributedString> attributedTitles_;
  PerState<Color> titleColors_;
  PerState<std::shared_ptr<const Image>> images_;
  std::optional<Font> titleFont_;
  EdgeInsets imageEdgeInsets_;
  ContentHorizontalAlignment contentAlignment_ = ContentHorizontalAlignment::center;
};

}  // namespace platform::ui
