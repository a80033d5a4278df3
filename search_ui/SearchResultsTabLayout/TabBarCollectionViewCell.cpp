#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"

#include "search_ui/ThemeService.h"

namespace searchkit {

TabBarCollectionViewCell::TabBarCollectionViewCell() : CollectionViewCell(kReuseIdentifier) {}

void TabBarCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  keepIn(label, *contentView());
  label->setFont(ThemeService::sharedInstance().theme()->largeSubTitleFont());
}

}  // namespace searchkit
