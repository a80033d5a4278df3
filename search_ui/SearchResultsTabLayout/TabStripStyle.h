#pragma once

#include <optional>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {
class CollectionViewFlowLayout;
}

namespace searchkit {

// The look of a tab strip: the results screen's and the two pagers' styles share these fields
// and differ only in their insets and title colour.
struct TabStripStyle {
  TabStripStyle(double contentInset, platform::ui::Color itemTitleColor);

  // A strip's layout: scrolling sideways with these spacings and side insets; top and bottom keep
  // theirs.
  void layOut(platform::ui::CollectionViewFlowLayout& layout) const;

  platform::ui::Color navigationBarBackGroundColor;
  platform::ui::Color tabviewBackGroundColor;
  double TabBarMinimumInteritemSpacing = 0;
  double tabviewMinimumLineSpacing = 0;
  double TabBarLeftContentInset;
  double TabBarRightContentInset;
  platform::ui::Color selectedBarBackgroundColor;
  platform::ui::Color tabviewItemBackGroundColor;
  platform::ui::Font tabviewItemFont;
  double TabBarItemLeftRightMargin = 12;
  platform::ui::Color tabviewItemTitleColor;
  std::optional<double> TabBarHeight;
};

}  // namespace searchkit
