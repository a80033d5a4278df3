/*
 * Gathers one look for tab strips from the shared colour constants plus the caller's inset and
 * title colour, and writes its spacings and insets into a flow layout. The layout gets copies, so
 * a field changed afterwards shows only once layOut runs again.
 */
#include "search_ui/SearchResultsTabLayout/TabStripStyle.h"

#include "platform/ui/CollectionViewFlowLayout.h"
#include "search_ui/Constants/ColorConstants.h"

namespace searchkit {
namespace {

constexpr double kTabStripItemFontSize = 16;

}  // namespace

TabStripStyle::TabStripStyle(double contentInset, platform::ui::Color itemTitleColor)
    : navigationBarBackGroundColor(ColorConstants::Components::NavigationBar::BackgroundColor()),
      tabviewBackGroundColor(ColorConstants::ResultVC::TabBarView::BackGroundColor()),
      TabBarLeftContentInset(contentInset),
      TabBarRightContentInset(contentInset),
      selectedBarBackgroundColor(ColorConstants::ResultVC::TabBarView::SelectionIndicatorColor()),
      tabviewItemBackGroundColor(platform::ui::Color::clear()),
      tabviewItemFont(platform::ui::Font::systemFont(kTabStripItemFontSize)),
      tabviewItemTitleColor(std::move(itemTitleColor)) {}

void TabStripStyle::layOut(platform::ui::CollectionViewFlowLayout& layout) const {
  layout.scrollDirection = platform::ui::ScrollDirection::horizontal;
  layout.minimumInteritemSpacing = TabBarMinimumInteritemSpacing;
  layout.minimumLineSpacing = tabviewMinimumLineSpacing;
  // An inset passed as 8 fills both side fields, so the layout gets 8 left and 8 right unless one
  // was changed since.
  layout.sectionInset.left = TabBarLeftContentInset;
  layout.sectionInset.right = TabBarRightContentInset;
}

}  // namespace searchkit
