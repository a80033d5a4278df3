#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/URL.h"
#include "platform/ui/ViewController.h"
#include "platform/web/BrowserViewControllerDelegate.h"
#include "platform/web/ShownPage.h"

namespace platform::web {

class PageLoader;

// The in-app browser: loads its URL once it first appears, follows redirects, and hands an
// address outside the web to the app that opens it, as the system does for a link the browser
// cannot show. Main thread only.
class BrowserViewController : public ui::ViewController {
 public:
  // The source application the app is told when the browser opens one of its URLs.
  static constexpr const char* kSourceApplication = "platform.web.BrowserViewController";

  explicit BrowserViewController(URL url);
  ~BrowserViewController() override;

  std::shared_ptr<BrowserViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BrowserViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void viewDidAppear(bool animated) override;

  // The page on screen, once a load has settled on one.
  const std::optional<ShownPage>& shownPage() const { return shownPage_; }
  // The user taps Done.
  void tapDone();

 private:
  void redirected(const URL& url);
  void leaveWeb(const URL& url);
  void show(const ShownPage& page);

  const URL url_;
  std::weak_ptr<BrowserViewControllerDelegate> delegate_;
  std::shared_ptr<PageLoader> loader_;
  bool initialLoadComplete_ = false;
  std::optional<ShownPage> shownPage_;
};

}  // namespace platform::web
