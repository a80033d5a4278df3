/*
 * Runs one browsing session on top of PageLoader. The first appearance creates and starts the
 * loader, whose events come back through redirected(), leaveWeb() and show(). The delegate hears
 * of redirects and of the outcome only until show() first runs; a later page would just replace
 * shownPage_.
 */
#include "platform/web/BrowserViewController.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "platform/net/URLError.h"
#include "platform/ui/Application.h"
#include "platform/web/PageLoader.h"

namespace platform::web {

BrowserViewController::BrowserViewController(URL url)
    : BrowserViewController(std::move(url), Configuration()) {}

BrowserViewController::BrowserViewController(URL url, Configuration configuration)
    : url_(std::move(url)), configuration_(configuration) {}

BrowserViewController::~BrowserViewController() {
  if (loader_) loader_->stop();
}

void BrowserViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  // An existing loader means loading has begun, so appearing again, for instance after being
  // covered, does not reload.
  if (loader_) return;
  // The browser owns the loader and the loader owns these callbacks; a strong capture would form a
  // cycle and keep both alive.
  const std::weak_ptr<BrowserViewController> weak = sharedAs<BrowserViewController>();
  loader_ = PageLoader::make({
      .didRedirect =
          [weak](const URL& url) {
            if (const auto browser = weak.lock()) browser->redirected(url);
          },
      .didLeaveWeb =
          [weak](const URL& url) {
            if (const auto browser = weak.lock()) browser->leaveWeb(url);
          },
      .didShowPage =
          [weak](const ShownPage& page) {
            if (const auto browser = weak.lock()) browser->show(page);
          },
  });
  loader_->load(url_);
}

void BrowserViewController::redirected(const URL& url) {
  if (initialLoadComplete_) return;
  if (const auto listener = delegate()) listener->browserViewControllerInitialLoadDidRedirectTo(*this, url);
}

void BrowserViewController::leaveWeb(const URL& url) {
  auto& application = ui::Application::shared();
  if (!application.canOpenURL(url)) {
    // An address that no app opens becomes a failed page, so the first load still completes, with
    // false.
    show(ShownPage::failed(url.absoluteString(), net::URLError::make(net::URLError::unsupportedURL)));
    return;
  }
  application.handleOpenURL(url,
                            {{ui::Application::kOpenURLOptionsSourceApplicationKey, kSourceApplication}});
}

void BrowserViewController::show(const ShownPage& page) {
  shownPage_ = page;
  if (initialLoadComplete_) return;
  initialLoadComplete_ = true;
  if (const auto listener = delegate()) {
    // Only a load error counts as failure: a 404 answer has a status and a body but no error, so
    // the delegate is told true.
    listener->browserViewControllerDidCompleteInitialLoad(*this, !page.error);
  }
}

std::string BrowserViewController::displayName() const {
  return "BrowserViewController \"" + url_.absoluteString() + "\"";
}

void BrowserViewController::tapDone() {
  if (const auto listener = delegate()) listener->browserViewControllerDidFinish(*this);
}

}  // namespace platform::web
