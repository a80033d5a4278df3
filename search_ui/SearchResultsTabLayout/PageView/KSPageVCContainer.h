#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/PageViewController.h"
#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"
#include "search_ui/SearchResultsTabLayout/PageView/ResultsPagerScreen.h"

namespace searchkit {

// The results tables as the pages of a page view under the tab strip: a swipe moves the strip's
// selection bar with it, a completed swipe or a tab tap selects the tab and searches it unless
// its stored entry is present and empty. No screen of the kit opens it. Main thread only.
class KSPageVCContainer : public ResultsPagerScreen,
                          public platform::ui::PageViewControllerDataSource,
                          public platform::ui::PageViewControllerDelegate {
 public:
  // The screen's storyboard and its page scene.
  static constexpr const char* kStoryboardName = "SearchKit_KSPageVCContainer";
  static constexpr const char* kPageSceneIdentifier = "KSPageVC";

  // The screen from its storyboard, its outlets made as the scene lays them out.
  static std::shared_ptr<KSPageVCContainer> vcInstanceFromStoryboard();

  // Scene outlets besides the shared ones.
  std::shared_ptr<platform::ui::View> separatorLine;
  std::shared_ptr<platform::ui::View> containerView;

  std::shared_ptr<platform::ui::PageViewController> pageViewController;
  // The page a swipe is moving to.
  int nextIndex = 0;

  // The page at the index; none past the pages.
  std::shared_ptr<TableViewController> viewControllerAtIndex(int index);
  virtual void configurePageVC();
  virtual void configureTabBarView();
  // How far the page view's scroll has come from the shown page; 0 before it has a width.
  double swipePercent() const;

  void tabBarSwitched(int newIndex) override;

  std::shared_ptr<platform::ui::CollectionViewCell> cellForItem(platform::ui::CollectionView& collectionView,
                                                                const platform::ui::IndexPath& indexPath) override;
  std::optional<platform::ui::Size> sizeForItem(platform::ui::CollectionView& collectionView,
                                                const platform::ui::IndexPath& indexPath) override;
  void didSelectItem(platform::ui::CollectionView& collectionView, const platform::ui::IndexPath& indexPath) override;

  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController& pager, const std::shared_ptr<platform::ui::ViewController>& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController& pager, const std::shared_ptr<platform::ui::ViewController>& page) override;
  void willTransitionTo(platform::ui::PageViewController& pager,
                        const std::vector<std::shared_ptr<platform::ui::ViewController>>& pending) override;
  void didFinishAnimating(platform::ui::PageViewController& pager, bool finished,
                          const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous,
                          bool completed) override;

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

 private:
  // The page's place among the tabs; -1 for a page that is not one of them.
  int indexOf(const std::shared_ptr<platform::ui::ViewController>& page);
  bool isPageScroll(const platform::ui::ScrollView& scrollView) const;
  void showPage(int index, platform::ui::PageNavigationDirection direction, bool animated);
};

}  // namespace searchkit
