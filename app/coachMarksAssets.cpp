/*
 * Turns a queued mark into the styled value that the coach mark controller shows, and sets up that
 * controller's overlay. The bubble scales with the screen width passed in, while its font size is
 * fixed.
 */
#include "app/coachMarksAssets.h"

#include "app/AppAssets.h"
#include "platform/ui/Color.h"

namespace keyvant {
namespace {

constexpr double kBubbleWidthShare = 0.6;
// A share of the bubble's width, not the screen's: a screen 400 wide gives a bubble of 240 and
// corners of 9.6.
constexpr double kCornerShare = 0.04;
constexpr double kHintFontSize = 14;

}  // namespace

platform::ui::CoachMark coachMarksAssets::coachMark(double screenWidth) const {
  const auto pink = platform::ui::Color::named("PVPink").value_or(platform::ui::Color::systemPurple());
  platform::ui::CoachMark mark;
  mark.view = view;
  mark.hintText = subTitle;
  mark.bodyWidth = screenWidth * kBubbleWidthShare;
  mark.cornerRadius = screenWidth * kBubbleWidthShare * kCornerShare;
  mark.bodyColor = pink;
  mark.arrowColor = pink;
  mark.hintFont = AppAssets::font("NunitoSans-SemiBold", kHintFontSize);
  mark.hintTextColor = platform::ui::Color::white();
  return mark;
}

void coachMarksAssets::prepareOverlay(platform::ui::CoachMarksController& controller,
                                      std::weak_ptr<platform::ui::CoachMarksDataSource> dataSource,
                                      std::weak_ptr<platform::ui::CoachMarksDelegate> delegate) {
  // Both come as weak pointers, so their owner must keep them alive while marks are shown.
  controller.dataSource = std::move(dataSource);
  controller.delegate = std::move(delegate);
  controller.overlayTakesTouches = true;
  controller.overlayColor = platform::ui::Color::rgba(12.0 / 256, 13.0 / 256, 20.0 / 256, 0.8);
}

}  // namespace keyvant
