#pragma once

#include <memory>

namespace platform::ui {

class PageViewController;
class ViewController;

// The pages around a page; none where the pages end.
class PageViewControllerDataSource {
 public:
  virtual ~PageViewControllerDataSource() = default;

  virtual std::shared_ptr<ViewController> viewControllerBefore(
      PageViewController&, const std::shared_ptr<ViewController>& page) = 0;
  virtual std::shared_ptr<ViewController> viewControllerAfter(
      PageViewController&, const std::shared_ptr<ViewController>& page) = 0;
};

}  // namespace platform::ui
