/*
 * Draws a label's text inset: a 100 by 50 rectangle at 0,0 becomes 90 by 30 at 10,10.
 */
#include "KAnalytics/BugSquashKit/Picker/KALable.h"

namespace kanalytics {

namespace {

constexpr double kLableInset = 10;

}  // namespace

void KALable::drawText(platform::ui::Rect rect) {
  Label::drawText({rect.origin.x + kLableInset, rect.origin.y + kLableInset, rect.width() - kLableInset,
                   rect.height() - 2 * kLableInset});
}

}  // namespace kanalytics
