#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CollectionView.h"

namespace searchkit {

// Where the strip scrolls the selected tab to.
enum class SelectedBarAlignment { left, center, right, progressive };
// The selection indicator's shape and vertical place.
enum class SelectedBarVerticalAlignment { fill, top, middle, bottom };

// The results screen's tab strip: one cell per page and an indicator under the selected tab.
class TabBarCollectionView : public platform::ui::CollectionView {
 public:
  using CollectionView::CollectionView;

  // Made at the first read.
  const std::shared_ptr<platform::ui::View>& selectedBar();
  // Fixed at the first read: a rounded highlight as tall as the strip less its padding with
  // `fill`, a thin line otherwise.
  double selectedBarHeight();

  int fillModeTopAndBottomPadding = 7;
  SelectedBarVerticalAlignment selectedBarVerticalAlignment = SelectedBarVerticalAlignment::fill;
  SelectedBarAlignment selectedBarAlignment = SelectedBarAlignment::center;
  int selectedIndex = 0;

 private:
  std::shared_ptr<platform::ui::View> selectedBar_;
  std::optional<double> selectedBarHeight_;
};

}  // namespace searchkit
