#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

// An overlay that teaches one gesture of the tab shell, tapping an icon or swiping, and closes on
// a tap, noting in the user defaults that its variant was shown.
class PVTabCoachViewController : public platform::ui::ViewController {
 public:
  static constexpr const char* kTapShownKey = "tapIconCoachMarksShown";
  static constexpr const char* kSwipeShownKey = "swipeCoachMarksShown";

  std::weak_ptr<platform::ui::Label> labelSwipeCoach;
  std::weak_ptr<platform::ui::Label> labelTapCoach;
  std::optional<std::vector<std::shared_ptr<platform::ui::ImageView>>> tapCoachImages;
  std::optional<std::vector<std::shared_ptr<platform::ui::ImageView>>> swipeCoachImages;
  std::weak_ptr<platform::ui::ImageView> imageMenuIcon;
  // Set by the presenter before the view loads; false shows the swipe variant.
  bool showTapCoach = false;

  void loadView() override;
  void viewDidLoad() override;
  void tapCoachMark();
};

}  // namespace keyvant
