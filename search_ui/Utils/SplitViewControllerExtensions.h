#pragma once

#include "platform/ui/SplitViewController.h"

namespace searchkit {

// The primary column at `primaryRatio` of the split screen's width, less one point, laid out at
// once; a ratio outside 0 to 1 (or not a number) changes nothing.
void changeSplitScreenRatio(platform::ui::SplitViewController& splitViewController, double primaryRatio);

}  // namespace searchkit
