#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

namespace platform::ui {

class PageViewControllerDataSource;
class PageViewControllerDelegate;
class ScrollView;

enum class PageTransitionStyle { pageCurl, scroll };
enum class PageNavigationOrientation { horizontal, vertical };
enum class PageNavigationDirection { forward, reverse };

// Pages a person turns one at a time; the pages showing are the controller's children.
class PageViewController : public ViewController {
 public:
  explicit PageViewController(PageTransitionStyle style = PageTransitionStyle::scroll,
                              PageNavigationOrientation orientation = PageNavigationOrientation::horizontal);

  PageTransitionStyle transitionStyle() const { return transitionStyle_; }
  PageNavigationOrientation navigationOrientation() const { return orientation_; }

  std::shared_ptr<PageViewControllerDataSource> dataSource() const { return dataSource_.lock(); }
  void setDataSource(std::weak_ptr<PageViewControllerDataSource> dataSource) {
    dataSource_ = std::move(dataSource);
  }
  std::shared_ptr<PageViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<PageViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  const std::vector<std::shared_ptr<ViewController>>& viewControllers() const { return children(); }
  // The completion follows on a later main-queue turn.
  void setViewControllers(std::vector<std::shared_ptr<ViewController>> pages,
                          PageNavigationDirection direction, bool animated,
                          std::function<void(bool finished)> completion = {});

  // A person's swipe to the next page in `direction`, as the data source has it; the delegate
  // hears of it. False when there is no page that way.
  bool swipe(PageNavigationDirection direction);

  // The scroll view the pages sit in.
  const std::shared_ptr<ScrollView>& scrollView() const { return scrollView_; }

  void loadView() override;

 private:
  void installPageViews();

  PageTransitionStyle transitionStyle_;
  PageNavigationOrientation orientation_;
  std::weak_ptr<PageViewControllerDataSource> dataSource_;
  std::weak_ptr<PageViewControllerDelegate> delegate_;
  std::shared_ptr<ScrollView> scrollView_;
};

}  // namespace platform::ui
