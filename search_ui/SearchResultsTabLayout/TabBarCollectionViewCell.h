#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/ui/CollectionViewCell.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Label.h"
#include "search_ui/SearchResultsTabLayout/TabStripStyle.h"

namespace platform::ui {
class CollectionView;
}

namespace searchkit {

// One tab of the strip: its title label; the strip's owner fills it.
class TabBarCollectionViewCell : public platform::ui::CollectionViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "TabBarCollectionViewCell";

  TabBarCollectionViewCell();

  // Registers the cell with the strip under its reuse identifier.
  static void registerIn(platform::ui::CollectionView& strip);
  // The strip's cell for the item; a cell of another class stops the process.
  static std::shared_ptr<TabBarCollectionViewCell> dequeue(platform::ui::CollectionView& strip,
                                                           const platform::ui::IndexPath& indexPath);

  void awakeFromNib() override;
  // The tab's title in the style's colours, read out as a header button; the label's background
  // follows on a later main-queue turn.
  void show(const std::optional<std::string>& title, const TabStripStyle& style,
            const platform::ui::Color& titleColor);

  std::shared_ptr<platform::ui::Label> label = std::make_shared<platform::ui::Label>();
};

}  // namespace searchkit
