#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/ScrollView.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "search_ui/Base/KSViewController.h"
#include "search_ui/SearchResultsTabLayout/PagerTabStripDataSource.h"
#include "search_ui/SearchResultsTabLayout/PagerTabStripDelegate.h"
#include "search_ui/SearchResultsTabLayout/SwipeDirection.h"
#include "search_ui/SearchResultsTabLayout/TabBarSwitchDelegate.h"

namespace searchkit {

// Pages side by side in a horizontally paging scroll view. Only the pages within one width of the
// visible area are attached as children; the pager forwards appearance to them itself, reports
// page changes and the scroll progress between two pages, and keeps its page across size
// changes. Main thread only.
class ChildViewController : public KSViewController,
                            public PagerTabStripDataSource,
                            public platform::ui::ScrollViewDelegate {
 public:
  // Which pages the indicator stands between, and how far along.
  struct IndicatorData {
    int fromIndex = 0;
    int toIndex = 0;
    double progressPercentage = 0;
    bool operator==(const IndicatorData&) const = default;
  };

  ChildViewController();

  // `SearchResultsViewModel::selectedServiceIndex` as a page index: no lower than the first page;
  // the reload lowers one beyond the last.
  static int storedTabIndex();

  // Made by the pager at load when no scene gave one.
  std::shared_ptr<platform::ui::ScrollView> containerView;
  // Stands in for `viewControllers` while an animated jump over several pages runs.
  std::optional<std::vector<std::shared_ptr<platform::ui::ViewController>>> ChildViewControllersForScrolling;
  double lastContentOffset = 0;
  int pageBeforeRotate = 0;
  platform::ui::Size lastSize{0, 0};
  bool isViewRotating = false;
  bool isViewAppearing = false;
  // Not owned: the results screen is all three of them itself, and a strong one would keep every
  // set of tables it rebuilds alive.
  std::weak_ptr<PagerTabStripDelegate> delegate;
  std::weak_ptr<PagerTabStripDataSource> datasource;
  std::weak_ptr<TabBarSwitchDelegate> tabSwitchDelegate;
  std::vector<std::shared_ptr<platform::ui::ViewController>> viewControllers;
  int currentIndex;
  // The page to show once the view is ready.
  int preCurrentIndex = 0;

  virtual double scrollPercentage() const;
  virtual SwipeDirection swipeDirection() const;
  virtual void moveToViewController(int index, bool animated);
  // The base has no pages.
  std::vector<std::shared_ptr<platform::ui::ViewController>> viewControllersFor(ChildViewController&) override {
    return {};
  }
  virtual double offsetForChild(int index) const;
  // The page the offset rounds to; may lie beyond either end while over-scrolling.
  virtual int virtualPageFor(double contentOffset) const;
  // Lays the pages out for the current offset, attaching and detaching them, and reports changes.
  virtual void updateContent();
  // Detaches every page, rebuilds them when the service order changed, and lays out again.
  virtual void reloadPagerTabStripView();
  virtual IndicatorData progressiveIndicatorData(int virtualPage) const;
  virtual void reloadViewControllers();

  void didScroll(platform::ui::ScrollView& scrollView) override;
  void willBeginDragging(platform::ui::ScrollView&) override {}
  void didEndScrollingAnimation(platform::ui::ScrollView& scrollView) override;

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidAppear(bool animated) override;
  void viewWillDisappear(bool animated) override;
  void viewDidDisappear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewWillTransition(platform::ui::Size size,
                          const std::shared_ptr<platform::ui::TransitionCoordinator>& coordinator) override;

 protected:
  // The pager forwards appearance to its pages itself.
  std::vector<std::shared_ptr<platform::ui::ViewController>> childrenForAppearance() const override { return {}; }

 private:
  double pageWidth() const;
  double pageOffset(int index) const { return index * pageWidth(); }
  void attach(const std::shared_ptr<platform::ui::ViewController>& page, int position);
  void detach(const std::shared_ptr<platform::ui::ViewController>& page, bool animated);
  void setTouchesEnabled(bool enabled);
  void forwardAppearance(std::optional<bool> appearing, bool animated);
};

}  // namespace searchkit
