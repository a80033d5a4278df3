#pragma once

#include <memory>

#include "platform/ui/View.h"

namespace searchkit {

class QueryVCSearchBar;

// The filter chip beside the query bar's right-hand control. Its tap opens the selected service's
// filter screen once there is one; until then it only shows.
class FilterButtonView : public platform::ui::View {
 public:
  static constexpr const char* kAccessibilityIdentifier = "searchFilterButton";

  explicit FilterButtonView(platform::ui::Rect frame) : View(frame) { setAccessibilityIdentifier(kAccessibilityIdentifier); }

  // The bar that shows the chip; weak, as the bar holds the chip.
  std::weak_ptr<QueryVCSearchBar> queryVCsearchbar;
};

}  // namespace searchkit
