#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Label.h"

namespace platform::ui {

class AlertController;
class Button;
class Image;

enum class AlertActionStyle { standard, cancel, destructive };

// A choice in an alert or action sheet. The handler runs once the alert has been dismissed;
// the alert lets go of its handlers when it goes away, so a handler may capture the alert.
class AlertAction {
 public:
  using Handler = std::function<void(AlertAction&)>;

  AlertAction(std::optional<std::string> title, AlertActionStyle style, Handler handler)
      : title_(std::move(title)), style_(style), handler_(std::move(handler)) {}
  static std::shared_ptr<AlertAction> make(std::optional<std::string> title, AlertActionStyle style,
                                           Handler handler = {});

  const std::optional<std::string>& title() const { return title_; }
  AlertActionStyle style() const { return style_; }
  bool isEnabled() const { return enabled_; }
  // Also enables or disables its button while the alert shows.
  void setEnabled(bool enabled);

  // How its row draws, read when the alert builds its rows: an image beside the title with its
  // tint, the title's alignment and colour (the platform's when unset).
  const std::shared_ptr<const Image>& image() const { return image_; }
  void setImage(std::shared_ptr<const Image> image) { image_ = std::move(image); }
  const std::optional<Color>& imageTintColor() const { return imageTintColor_; }
  void setImageTintColor(std::optional<Color> color) { imageTintColor_ = std::move(color); }
  TextAlignment titleTextAlignment() const { return titleTextAlignment_; }
  void setTitleTextAlignment(TextAlignment alignment) { titleTextAlignment_ = alignment; }
  const std::optional<Color>& titleTextColor() const { return titleTextColor_; }
  void setTitleTextColor(std::optional<Color> color) { titleTextColor_ = std::move(color); }
  // The chosen entry of a chooser: its row carries a check mark (its button shows selected).
  bool isChecked() const { return checked_; }
  void setChecked(bool checked) { checked_ = checked; }

 private:
  friend class AlertController;

  std::optional<std::string> title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
  std::weak_ptr<Button> button_;
  std::shared_ptr<const Image> image_;
  std::optional<Color> imageTintColor_;
  TextAlignment titleTextAlignment_ = TextAlignment::center;
  std::optional<Color> titleTextColor_;
  bool checked_ = false;
};

}  // namespace platform::ui
