#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {

class AlertController;
class Button;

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

 private:
  friend class AlertController;

  std::optional<std::string> title_;
  AlertActionStyle style_;
  Handler handler_;
  bool enabled_ = true;
  std::weak_ptr<Button> button_;
};

}  // namespace platform::ui
