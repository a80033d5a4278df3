#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/CollectionViewDataSource.h"
#include "platform/ui/CollectionViewDelegate.h"
#include "platform/ui/Color.h"
#include "platform/ui/Size.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/ViewControllerTransitioningDelegate.h"

namespace platform::ui {
class CollectionView;
class ScrollView;
}  // namespace platform::ui

namespace keyvant {

class LoadFailureView;
class PVApps;
class PercentDrivenInteractor;

// The maker's apps that are not installed, as coloured tiles: one wide tile, then two half ones.
// The installed ones go to the app drawer below. As a transitioning delegate it slides a
// dismissed screen down, following a drag of its interactor. Main queue only.
class PVLauncherViewController : public platform::ui::ViewController,
                                 public platform::ui::CollectionViewDataSource,
                                 public platform::ui::CollectionViewDelegate,
                                 public platform::ui::ViewControllerTransitioningDelegate {
 public:
  static constexpr const char* kDetailScene = "PVAppDetailViewController_N";

  PVLauncherViewController();

  std::weak_ptr<platform::ui::CollectionView> collectionApps;
  double cellHeight = 0;
  std::vector<std::shared_ptr<PVApps>> arrayApps;
  std::shared_ptr<PercentDrivenInteractor> interactor;

  void loadView() override;
  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // Shows the account's cached tiles, or fetches when there are none.
  void showApps();
  // The account's apps from the server, under the overlay.
  void fetchApps();
  // The tile colour of item `index`.
  static platform::ui::Color tileColor(int index);
  // A wide tile is the grid's width, a half tile half of it.
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;
  void changeTabBar(bool hidden, bool animated);

  int numberOfItems(platform::ui::CollectionView& collectionView, int section) override;
  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  void willDisplay(platform::ui::CollectionView& collectionView, platform::ui::CollectionViewCell& cell,
                   const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;
  void willBeginDragging(platform::ui::ScrollView& scrollView) override;

  // A new slide-down for every dismissal.
  std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning> dismissalAnimationController(
      const std::shared_ptr<platform::ui::ViewController>& dismissed) override;
  std::shared_ptr<platform::ui::PercentDrivenInteractiveTransition> dismissalInteractionController(
      const std::shared_ptr<platform::ui::ViewControllerAnimatedTransitioning>& animator) override;

 private:
  // Splits a fetched list by what the phone can open and stores both lists with the account
  // `kuid` the fetch went for; the apps the phone opens.
  static std::vector<std::shared_ptr<PVApps>> keepFetched(const std::string& kuid,
                                                          const std::vector<std::shared_ptr<PVApps>>& apps);
  // The current account's kept lists, the drawer with `installed`.
  void showFetched(const std::vector<std::shared_ptr<PVApps>>& installed);
  // The drawer below the launcher shows `installed`.
  void showInstalled(const std::vector<std::shared_ptr<PVApps>>& installed);

  // Over the empty grid while the list could not be fetched.
  std::weak_ptr<LoadFailureView> loadFailure_;
};

}  // namespace keyvant
