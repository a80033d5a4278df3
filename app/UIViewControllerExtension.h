#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace platform::ui {
class Image;
class ViewController;
}  // namespace platform::ui

namespace keyvant {

// The app's additions to screens.
class UIViewControllerExtension {
 public:
  using Action = std::function<void()>;

  // The app's pop-up over `controller`, without animation: the message, an OK button (or the
  // given primary title) and an optional second button. A button closes the pop-up, then runs
  // its action.
  static void showPopUpAlert(const std::shared_ptr<platform::ui::ViewController>& controller,
                             const std::optional<std::string>& title, const std::string& message,
                             const std::shared_ptr<const platform::ui::Image>& image,
                             const std::optional<std::string>& primaryActionTitle,
                             const std::optional<std::string>& secondaryButtonTitle, Action primaryAction,
                             Action secondaryAction);
};

}  // namespace keyvant
