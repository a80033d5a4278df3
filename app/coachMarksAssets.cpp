#include "app/coachMarksAssets.h"

#include "app/AppAssets.h"
#include "platform/ui/Color.h"

namespace keyvant {
namespace {

constexpr double kBubbleWidthShare = 0.6;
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

}  // namespace keyvant
