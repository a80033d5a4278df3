#pragma once

#include <memory>
#include <vector>

namespace platform::ui {

class PageViewController;
class ViewController;

// Hears the page turns a person makes; pages set in code are not reported.
class PageViewControllerDelegate {
 public:
  virtual ~PageViewControllerDelegate() = default;

  virtual void willTransitionTo(PageViewController&,
                                const std::vector<std::shared_ptr<ViewController>>& /*pending*/) {}
  virtual void didFinishAnimating(PageViewController&, bool /*finished*/,
                                  const std::vector<std::shared_ptr<ViewController>>& /*previous*/,
                                  bool /*completed*/) {}
};

}  // namespace platform::ui
