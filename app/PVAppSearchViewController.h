/*
 * Declares a controller that is at once the data source, delegate, drag delegate and drop delegate
 * of its grid, so these roles work on the same private list. The list is replaced through
 * setArrayApps and reordered through performDropWith. The view fields are weak and stay empty
 * until loadView has run.
 */
#pragma once

#include <memory>
#include <vector>

#include "platform/ui/BottomDrawerViewController.h"
#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/DragAndDrop.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class CollectionView;
class View;
}  // namespace platform::ui

namespace keyvant {

// Held here only through shared pointers, for which the incomplete type is enough.
class PVApps;

// The drawer of the maker's apps installed on the phone: a tap opens the app, a drag moves its
// icon or carries its name out as text. The order a drag makes is not stored.
class PVAppSearchViewController : public platform::ui::ViewController,
                                  public platform::ui::CollectionViewDataSource,
                                  public platform::ui::CollectionViewDelegate,
                                  public platform::ui::BottomDrawerDelegate,
                                  public platform::ui::CollectionViewDragDelegate,
                                  public platform::ui::CollectionViewDropDelegate {
 public:
  // Serves as both the type and the persistent identifier of the activity in setupIntents, so the
  // two change together.
  static constexpr const char* kShortcutActivityType = "com.pv.sirishortcuts.applaunch";
  // collapsedDrawerHeight returns this as it is, whatever the safe area at the bottom.
  static constexpr double kCollapsedHeight = 168;

  std::weak_ptr<platform::ui::Button> buttonDone;
  std::weak_ptr<platform::ui::CollectionView> collectionApps;
  // Laid out without behaviour.
  std::weak_ptr<platform::ui::View> searchBar;

  // A reference to the live list: it shows later reorders and is valid only as long as the
  // controller. Copy it to keep a snapshot.
  const std::vector<std::shared_ptr<PVApps>>& arrayApps() const { return arrayApps_; }
  // Reloads the grid.
  void setArrayApps(std::vector<std::shared_ptr<PVApps>> apps);

  void loadView() override;
  void viewDidLoad() override;
  // Offers the same shortcut whichever app was tapped.
  void setupIntents(const std::string& appName);

  // Ignores the section and gives the size of the whole list.
  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  bool canMoveItem(platform::ui::CollectionView&, const platform::ui::IndexPath&) override { return true; }
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;

  std::vector<platform::ui::DrawerPosition> supportedDrawerPositions() override;
  double collapsedDrawerHeight(double bottomSafeArea) override;

  std::vector<std::shared_ptr<platform::ui::DragItem>> itemsForBeginning(
      platform::ui::CollectionView& collectionView, const platform::ui::DragSession& session,
      const platform::ui::IndexPath& indexPath) override;
  // The operation proposed here is what performDropWith later reads from the coordinator, so the
  // two have to agree on which drags may move icons.
  platform::ui::DropProposal dropSessionDidUpdate(
      platform::ui::CollectionView& collectionView, const platform::ui::DragSession& session,
      const std::optional<platform::ui::IndexPath>& destinationIndexPath) override;
  void performDropWith(platform::ui::CollectionView& collectionView,
                       platform::ui::DropCoordinator& coordinator) override;

 private:
  // The index in this list is the item number in the grid. A change must be followed by a reload
  // or matched by the same deletes and inserts in the grid.
  std::vector<std::shared_ptr<PVApps>> arrayApps_;
};

}  // namespace keyvant
