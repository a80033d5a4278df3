#pragma once

#include <memory>
#include <optional>

#include "platform/foundation/URL.h"
#include "platform/ui/Color.h"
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

  struct Configuration {
    // Opens the page in reader mode when the page offers one.
    bool entersReaderIfAvailable = false;
  };

  explicit BrowserViewController(URL url);
  BrowserViewController(URL url, Configuration configuration);
  ~BrowserViewController() override;

  std::shared_ptr<BrowserViewControllerDelegate> delegate() const { return delegate_.lock(); }
  void setDelegate(std::weak_ptr<BrowserViewControllerDelegate> delegate) { delegate_ = std::move(delegate); }

  void viewDidAppear(bool animated) override;

  const Configuration& configuration() const { return configuration_; }
  // The address it was opened with.
  const URL& url() const { return url_; }
  // Printed screens show the address it was opened with.
  std::string displayName() const override;
  // The colours the browser's bars take; absent leaves the system's.
  const std::optional<ui::Color>& preferredBarTintColor() const { return preferredBarTintColor_; }
  void setPreferredBarTintColor(std::optional<ui::Color> color) { preferredBarTintColor_ = std::move(color); }
  const std::optional<ui::Color>& preferredControlTintColor() const { return preferredControlTintColor_; }
  void setPreferredControlTintColor(std::optional<ui::Color> color) {
    preferredControlTintColor_ = std::move(color);
  }

  // The page on screen, once a load has settled on one.
  const std::optional<ShownPage>& shownPage() const { return shownPage_; }
  // The user taps Done.
  void tapDone();

 private:
  void redirected(const URL& url);
  void leaveWeb(const URL& url);
  void show(const ShownPage& page);

  const URL url_;
  const Configuration configuration_;
  std::optional<ui::Color> preferredBarTintColor_;
  std::optional<ui::Color> preferredControlTintColor_;
  std::weak_ptr<BrowserViewControllerDelegate> delegate_;
  std::shared_ptr<PageLoader> loader_;
  bool initialLoadComplete_ = false;
  std::optional<ShownPage> shownPage_;
};

}  // namespace platform::web
