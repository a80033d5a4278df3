#pragma once

#include <memory>

#include "platform/ui/CoachMarksController.h"

namespace keyvant {

struct coachMarksAssets;

// The app's look of coach marks: a dimmed overlay that takes the taps, and pink bubbles 0.6 of
// the screen wide showing the entry's subtitle.
class CoachMarkStyle {
 public:
  static void prepare(platform::ui::CoachMarksController& controller,
                      std::weak_ptr<platform::ui::CoachMarksDataSource> dataSource,
                      std::weak_ptr<platform::ui::CoachMarksDelegate> delegate);
  static platform::ui::CoachMark mark(const coachMarksAssets& asset, double screenWidth);
};

}  // namespace keyvant
