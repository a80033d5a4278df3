#pragma once

#include "search_ui/SearchResultsTabLayout/PagerStyle.h"

namespace searchkit {

// The collection pager's settings.
struct KSCollectionResultPageVCSettings {
  using Style = PagerStyle;

  Style style;
};

}  // namespace searchkit
