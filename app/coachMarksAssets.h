#pragma once

#include <memory>
#include <string>

#include "platform/ui/CoachMarksController.h"

namespace platform::ui {
class View;
}

namespace keyvant {

// One queued coach mark of a screen: the control it points at, its title (kept, not shown) and
// the text its bubble shows.
struct coachMarksAssets {
  std::weak_ptr<platform::ui::View> view;
  std::string title;
  std::string subTitle;

  // The mark in the app's bubble: pink, 0.6 of the screen's width wide, its corners rounded by
  // 2.4 percent of that width, the text in white.
  platform::ui::CoachMark coachMark(double screenWidth) const;

  // The app's overlay: dimmed, taking the taps, asking `dataSource` and telling `delegate`.
  static void prepareOverlay(platform::ui::CoachMarksController& controller,
                             std::weak_ptr<platform::ui::CoachMarksDataSource> dataSource,
                             std::weak_ptr<platform::ui::CoachMarksDelegate> delegate);
};

}  // namespace keyvant
