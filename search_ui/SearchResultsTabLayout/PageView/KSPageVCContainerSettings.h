#pragma once

#include "search_ui/SearchResultsTabLayout/PagerStyle.h"

namespace searchkit {

// The page-view pager's settings.
struct KSPageVCContainerSettings {
  using Style = PagerStyle;

  Style style;
};

}  // namespace searchkit
