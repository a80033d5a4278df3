#pragma once

#include <memory>

#include "platform/ui/CollectionView.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/KSCollectionResultPageVCSettings.h"
#include "search_ui/SearchResultsTabLayout/CollecitonView/PagerScrollGeometry.h"
#include "search_ui/SearchResultsTabLayout/PageView/ResultsPagerScreen.h"

namespace searchkit {

// The results tables as the pages of a paging collection view under the tab strip: scrolling the
// pages moves the strip's selection bar progressively, a tab tap jumps to its page. It searches
// only when it comes on screen before the results were searched; a tab switch starts no search.
// Until the first layout gives the container a width, scrolling changes neither the tab nor the
// strip. No screen of the kit opens it. Main thread only.
class KSCollectionResultPageVC : public ResultsPagerScreen {
 public:
  // Scene outlets besides the shared ones.
  std::shared_ptr<platform::ui::View> separatorLine1;
  std::shared_ptr<platform::ui::CollectionView> containerView;

  int preCurrentIndex = 0;
  int pageBeforeRotate = 0;
  bool isViewRotating = false;
  bool isViewAppearing = false;
  double lastContentOffset = 0;

  virtual void configureTabbarView();
  virtual void configureCollectionView();
  virtual void moveToViewController(int index, bool animated);

  // The container's scroll as the strip reads it.
  PagerScrollGeometry scrollGeometry();
  int virtualPageFor(double contentOffset);
  int pageFor(int virtualPage);
  PagerScrollGeometry::IndicatorData progressiveIndicatorData(int virtualPage);
  double scrollPercentage();
  double offsetForChild(int index);
  // Fits the container's content to the pages and follows its offset with the tab and the strip.
  void updateContent();

  void tabBarSwitched(int newIndex) override;

  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  void willDisplay(platform::ui::CollectionView& collectionView, platform::ui::CollectionViewCell& cell,
                   const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;

  void willBeginDragging(platform::ui::ScrollView& scrollView) override;
  void didScroll(platform::ui::ScrollView& scrollView) override;
  void didEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

 protected:
  int optionMenuIndex() const override;

 private:
  bool isStrip(const platform::ui::CollectionView& collectionView) const { return &collectionView == tabBarView.get(); }
  // Both views invalidated, or reloaded and scrolled to the current tab.
  void invalidateLayouts();
  void scrollToCurrentItem(bool strip);
};

}  // namespace searchkit
