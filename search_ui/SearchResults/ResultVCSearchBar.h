#pragma once

#include "platform/ui/View.h"

namespace searchkit {

// The results screen's search bar; its query field and more-options button come with the results
// list.
class ResultVCSearchBar : public platform::ui::View {
 public:
  using View::View;

  // Rebuilds the filter chip of the selected tab; the chip is still to come.
  virtual void updateRightView() {}
};

}  // namespace searchkit
