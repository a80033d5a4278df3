/*
 * Converts a touch's stored window points into a view's coordinates on each call.
 */
#include "platform/ui/Touch.h"

#include "platform/ui/View.h"

namespace platform::ui {

Point Touch::locationInView(const View& view) const { return view.convertFromWindow(location_); }

Point Touch::previousLocationInView(const View& view) const { return view.convertFromWindow(previous_); }

}  // namespace platform::ui
