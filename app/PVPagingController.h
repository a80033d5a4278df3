#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "platform/ui/PageViewControllerDataSource.h"
#include "platform/ui/PageViewControllerDelegate.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class PageViewController;
}

namespace keyvant {

class SearchUIUtil;

// A page container for the signed-in home: the pages side by side in a page view, the search
// button in the navigation bar. Pages that conform to `Paging` know their index in `vcs`.
class PVPagingController : public platform::ui::ViewController,
                           public platform::ui::PageViewControllerDataSource,
                           public platform::ui::PageViewControllerDelegate,
                           public platform::ui::ScrollViewDelegate {
 public:
  std::shared_ptr<platform::ui::PageViewController> pageViewController;
  // The pages, in order.
  std::vector<std::shared_ptr<platform::ui::ViewController>> vcs;
  // The page the last completed turn showed.
  int currentPage = 0;
  std::shared_ptr<SearchUIUtil> searchUtil;

  void viewDidLoad() override;
  void viewDidAppear(bool animated) override;

  // The neighbours of a page that knows its index; each gets its own index as it is handed out.
  std::shared_ptr<platform::ui::ViewController> viewControllerBefore(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  std::shared_ptr<platform::ui::ViewController> viewControllerAfter(
      platform::ui::PageViewController& pageViewController,
      const std::shared_ptr<platform::ui::ViewController>& page) override;
  void willTransitionTo(platform::ui::PageViewController& pageViewController,
                        const std::vector<std::shared_ptr<platform::ui::ViewController>>& pending) override;
  void didFinishAnimating(platform::ui::PageViewController& pageViewController, bool finished,
                          const std::vector<std::shared_ptr<platform::ui::ViewController>>& previous,
                          bool completed) override;
  void didScroll(platform::ui::ScrollView& scrollView) override;

  // The index of the page showing; absent when it does not know its index.
  std::optional<int> getCurrentPageNumber() const;
  // The scene's own search action; the search opens through the navigation bar's button instead.
  void showSearchScreen() {}

 private:
  // The page at `index`, told its index; none outside `vcs` or when it cannot be told.
  std::shared_ptr<platform::ui::ViewController> pageAt(int index) const;
};

}  // namespace keyvant
