/*
 * Provides the reusable cell that shows one tab title. A strip must go through registerIn before
 * dequeue is used, because both rely on the same reuse identifier. The registered factory sets up
 * the label once per cell, and show then refills the cell whenever it is used for a tab.
 */
#include "search_ui/SearchResultsTabLayout/TabBarCollectionViewCell.h"

#include <cstdio>
#include <cstdlib>

#include "platform/ui/CollectionView.h"
#include "search_ui/ThemeService.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {

TabBarCollectionViewCell::TabBarCollectionViewCell() : CollectionViewCell(kReuseIdentifier) {}

void TabBarCollectionViewCell::awakeFromNib() {
  CollectionViewCell::awakeFromNib();
  keepIn(label, *contentView());
  label->setFont(ThemeService::sharedInstance().theme()->largeSubTitleFont());
}

void TabBarCollectionViewCell::registerIn(platform::ui::CollectionView& strip) {
  strip.registerCell(kReuseIdentifier, [] {
    auto cell = std::make_shared<TabBarCollectionViewCell>();
    // The cell is built in code, so the set-up that places the label and gives it the theme font
    // is called by hand.
    cell->awakeFromNib();
    return cell;
  });
}

std::shared_ptr<TabBarCollectionViewCell> TabBarCollectionViewCell::dequeue(platform::ui::CollectionView& strip,
                                                                             const platform::ui::IndexPath& indexPath) {
  auto cell = std::dynamic_pointer_cast<TabBarCollectionViewCell>(strip.dequeueReusableCell(kReuseIdentifier, indexPath));
  // The cast also gives null when the strip hands back no cell, so that case ends here too.
  if (!cell) {
    std::fputs("UICollectionViewCell should be or extend from TabBarCollectionViewCell\n", stderr);
    std::abort();
  }
  return cell;
}

void TabBarCollectionViewCell::show(const std::optional<std::string>& title, const TabStripStyle& style,
                                    const platform::ui::Color& titleColor) {
  // The colour is copied and the label held weakly, so the queued work depends on neither the
  // style nor the cell still existing.
  performUIUpdatesOnMain([weak = std::weak_ptr(label), colour = style.tabviewItemBackGroundColor] {
    if (const auto shown = weak.lock()) shown->setBackgroundColor(colour);
  });
  label->setText(title);
  label->setTextColor(titleColor);
  contentView()->setBackgroundColor(style.tabviewItemBackGroundColor);
  setBackgroundColor(style.tabviewItemBackGroundColor);
  setIsAccessibilityElement(true);
  setAccessibilityLabel(label->text());
  // The traits are added to those already set; showing a reused cell again leaves the same bits in
  // place.
  setAccessibilityTraits(accessibilityTraits() | platform::ui::AccessibilityTraits::button |
                         platform::ui::AccessibilityTraits::header);
}

}  // namespace searchkit
