#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/LongPressGestureRecognizer.h"
#include "search_ui/Base/KSCollectionViewController.h"

namespace searchkit {

// A grid of the user's services (without "all") whose tiles move as soon as they are touched. It
// orders its own list only and stores nothing; leaving it has the results screen rebuild its tabs
// from the stored order. The removed services it prepares are not shown.
class ServiceReorderViewController : public KSCollectionViewController,
                                     public platform::ui::CollectionViewDataSource,
                                     public platform::ui::CollectionViewDelegate {
 public:
  static constexpr const char* kCellIdentifier = "ServiceReorderCollectionViewCell";
  // The marker that ends the removed services.
  static constexpr const char* EmptyCell = "Empty";

  const std::vector<std::string>& selectedServices() const { return selectedServices_; }
  const std::vector<std::string>& nonSelectedServices() const { return nonSelectedServices_; }
  const std::shared_ptr<platform::ui::LongPressGestureRecognizer>& longPressGesture() const {
    return longPressGesture_;
  }
  const std::optional<platform::ui::IndexPath>& sourceIndexPath() const { return sourceIndexPath_; }

  void viewDidLoad() override;
  void viewWillDisappear(bool animated) override;

  // Every "all" leaves the shown services.
  virtual void removeAllServiceFromSelectedServices();
  // The marker's place among the removed services, in the second section.
  virtual platform::ui::IndexPath getEmptyCellIndexpath();
  // The drag follows the press: began starts a movement, changed moves its target, ended commits,
  // anything else cancels.
  virtual void handleLongGesture(platform::ui::GestureRecognizer& gesture);
  // Pops the host screen's navigation stack.
  virtual void didPressBack(platform::ui::BarButtonItem& sender);

  int numberOfItems(platform::ui::CollectionView&, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(
      platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  bool canMoveItem(platform::ui::CollectionView&, const platform::ui::IndexPath&) override { return true; }
  void moveItem(platform::ui::CollectionView&, const platform::ui::IndexPath& source,
                const platform::ui::IndexPath& destination) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView&,
                                                const platform::ui::IndexPath&) override;

 private:
  std::vector<std::string>* servicesOfSection(int section);

  std::vector<std::string> selectedServices_;
  std::vector<std::string> nonSelectedServices_;
  std::shared_ptr<platform::ui::LongPressGestureRecognizer> longPressGesture_;
  std::optional<platform::ui::IndexPath> sourceIndexPath_;
};

}  // namespace searchkit
