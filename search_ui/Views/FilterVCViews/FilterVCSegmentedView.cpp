/*
 * Lays out a segmented control in a 300 by 40 row, with margins of 16 at the sides and 5 above and
 * below, and tints it on waking. It sets no segment titles and listens for no changes.
 */
#include "search_ui/Views/FilterVCViews/FilterVCSegmentedView.h"

#include "search_ui/ThemeService.h"

namespace searchkit {

FilterVCSegmentedView::FilterVCSegmentedView()
    : TableViewCell(platform::ui::TableViewCellStyle::standard, kReuseIdentifier),
      SortBySelector(std::make_shared<platform::ui::SegmentedControl>()) {
  setFrame({0, 0, 300, 40});
  SortBySelector->setFrame({16, 5, 268, 30});
  contentView()->addSubview(SortBySelector);
}

void FilterVCSegmentedView::awakeFromNib() {
  TableViewCell::awakeFromNib();
  SortBySelector->setTintColor(ThemeService::sharedInstance().theme()->searchKitThemeColor());
}

}  // namespace searchkit
