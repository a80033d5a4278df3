#pragma once

#include "search_ui/SearchResultsTabLayout/TabStripStyle.h"

namespace searchkit {

// The two pagers' tab strips: narrow insets and white titles.
struct PagerStyle : TabStripStyle {
  PagerStyle();
};

}  // namespace searchkit
