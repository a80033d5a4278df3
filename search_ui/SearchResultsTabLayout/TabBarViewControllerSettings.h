#pragma once

#include "search_ui/SearchResultsTabLayout/TabStripStyle.h"

namespace searchkit {

// The results screen's tab strip settings.
struct TabBarViewControllerSettings {
  struct Style : TabStripStyle {
    Style();
  };

  Style style;
};

}  // namespace searchkit
