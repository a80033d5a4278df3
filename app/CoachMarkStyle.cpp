/*
 * Gives a coach mark controller and its bubbles one common look. prepare() sets up the controller,
 * and mark() builds the bubble for one entry, sized from the screen width passed in.
 */
#include "app/CoachMarkStyle.h"

#include "app/Authenticator/AuthCodeListController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kBubbleWidthShare = 0.6;
constexpr double kBubbleCornerShare = 0.04;

}  // namespace

void CoachMarkStyle::prepare(ui::CoachMarksController& controller, std::weak_ptr<ui::CoachMarksDataSource> dataSource,
                             std::weak_ptr<ui::CoachMarksDelegate> delegate) {
  controller.dataSource = std::move(dataSource);
  controller.delegate = std::move(delegate);
  controller.overlayTakesTouches = true;
  controller.overlayColor = ui::Color::rgba(12.0 / 256, 13.0 / 256, 20.0 / 256, 0.8);
}

ui::CoachMark CoachMarkStyle::mark(const coachMarksAssets& asset, double screenWidth) {
  ui::CoachMark mark;
  mark.view = asset.view;
  mark.hintText = asset.subTitle;
  mark.bodyWidth = screenWidth * kBubbleWidthShare;
  // The corner is a share of the bubble, not of the screen: a screen 400 wide gives a bubble of
  // 240 with corners of 9.6.
  mark.cornerRadius = screenWidth * kBubbleWidthShare * kBubbleCornerShare;
  mark.bodyColor = ui::Color::named("PVPink").value_or(ui::Color::systemPurple());
  return mark;
}

}  // namespace keyvant
