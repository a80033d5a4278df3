#pragma once

namespace platform {
class URL;
}

namespace platform::web {

class BrowserViewController;

// Hears about the in-app browser's first load and its Done button. Every method may be left out.
class BrowserViewControllerDelegate {
 public:
  virtual ~BrowserViewControllerDelegate() = default;

  // The user tapped Done; closing the browser is the delegate's part.
  virtual void browserViewControllerDidFinish(BrowserViewController& /*controller*/) {}
  // Each redirect of the first load, before it is followed.
  virtual void browserViewControllerInitialLoadDidRedirectTo(BrowserViewController& /*controller*/,
                                                             const URL& /*url*/) {}
  // The first load settled on a page, or failed.
  virtual void browserViewControllerDidCompleteInitialLoad(BrowserViewController& /*controller*/,
                                                           bool /*didLoadSuccessfully*/) {}
};

}  // namespace platform::web
