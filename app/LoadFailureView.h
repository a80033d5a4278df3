#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class Label;
}  // namespace platform::ui

namespace keyvant {

// Stands where a list could not be loaded, so that the failure never reads as an empty list: what
// could not be loaded, why, and "Try again". Hidden until shown.
class LoadFailureView : public platform::ui::View {
 public:
  static constexpr double kHeight = 120;

  // Made with its labels and button laid out across `width`.
  static std::shared_ptr<LoadFailureView> make(platform::ui::Rect frame);
  explicit LoadFailureView(platform::ui::Rect frame);

  // Shows what failed and why; "Try again" hides the view and runs `retry`, which should hold its
  // screen weakly.
  void show(const std::string& whatFailed, const std::string& why, std::function<void()> retry);

 private:
  std::weak_ptr<platform::ui::Label> whatFailed_;
  std::weak_ptr<platform::ui::Label> why_;
  std::function<void()> retry_;
};

}  // namespace keyvant
