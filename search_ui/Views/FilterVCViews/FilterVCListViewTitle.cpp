/*
 * Puts the title bar at the very back of the shared title header, so that it does not cover the
 * title.
 */
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"

namespace searchkit {

FilterVCListViewTitle::FilterVCListViewTitle()
    : FilterVCTitleHeader(kReuseIdentifier, kHeight),
      titleHeaderVIew(std::make_shared<platform::ui::View>(platform::ui::Rect(0, 0, 300, 47))) {
  contentView()->insertSubview(titleHeaderVIew, 0);
}

}  // namespace searchkit
