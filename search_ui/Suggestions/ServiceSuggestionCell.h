#pragma once

#include <memory>
#include <optional>

#include "platform/ui/CollectionView.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/TableViewCell.h"

namespace searchkit {

// The query screen's services row: a horizontal strip with a chip per ordered service. Choosing a
// chip selects that service for the search; the strip stays. Main queue only.
class ServiceSuggestionCell : public platform::ui::TableViewCell,
                              public platform::ui::CollectionViewDataSource,
                              public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kReuseIdentifier = "ServiceSuggestionCell";
  static constexpr platform::ui::Size kItemSize{70, 94};

  ServiceSuggestionCell();

  std::shared_ptr<platform::ui::CollectionView> collectionView;

  void awakeFromNib() override;
  void prepareForReuse() override;
  // Scrolls to the selected service and selects it.
  void showSelectedService();

  int numberOfItems(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& view,
                                                                const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView&, const platform::ui::IndexPath&) override {
    return kItemSize;
  }
  void didSelectItem(platform::ui::CollectionView& view, const platform::ui::IndexPath& indexPath) override;

 private:
  void serviceChosen(const platform::ui::IndexPath& indexPath, std::string serviceName);
};

}  // namespace searchkit
