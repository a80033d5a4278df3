/*
 * Extends the shared title header with a search field below the chosen value. The constructor
 * places the extra views, and awakeFromNib styles them after the base class has styled its own;
 * what is typed is not handled here.
 */
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"

#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Views/FilterVCViews/FilterVCViewStyle.h"

namespace searchkit {
namespace {

namespace ui = platform::ui;

}  // namespace

// The field's band starts at 99, just under the base's second separator at 98, and ends at 149,
// where the third separator fills the last unit of the height of 150. The title bar goes in at
// index 0 to stay behind the title.
FilterVCListViewTitleWithSearchBar::FilterVCListViewTitleWithSearchBar()
    : FilterVCTitleHeader(kReuseIdentifier, kHeight),
      titleHeaderView(std::make_shared<ui::View>(ui::Rect(0, 0, 300, 47))),
      searchBar(std::make_shared<FilterSearchBar>(ui::Rect(16, 8, 268, 34))),
      SearchBarView(std::make_shared<ui::View>(ui::Rect(0, 99, 300, 50))),
      separatorLine3(std::make_shared<ui::View>(ui::Rect(0, 149, 300, 1))) {
  contentView()->insertSubview(titleHeaderView, 0);
  SearchBarView->addSubview(searchBar);
  contentView()->addSubview(SearchBarView);
  contentView()->addSubview(separatorLine3);
}

void FilterVCListViewTitleWithSearchBar::awakeFromNib() {
  FilterVCTitleHeader::awakeFromNib();
  const auto theme = ThemeService::sharedInstance().theme();
  SearchBarView->setBackgroundColor(FilterVCViewStyle::headerBackground());
  separatorLine3->setBackgroundColor(FilterVCViewStyle::separator());
  searchBar->setTextColor(theme->subTitleColor());
  searchBar->setTintColor(theme->searchKitThemeColor());
  searchBar->setPlaceholder(I18NUtil::FilterVC::TitleBar::Search());
  // Made with the header, the field may not have joined its tree when the nib wakes it.
  searchBar->awakeFromNib();
}

}  // namespace searchkit
