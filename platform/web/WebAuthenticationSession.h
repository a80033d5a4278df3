#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/foundation/URL.h"
#include "platform/web/ShownPage.h"
#include "platform/web/WebAuthenticationPresentationContextProviding.h"

namespace platform::ui {
class Window;
}

namespace platform::web {

class PageLoader;

// The system's sign-in sheet: a headless browser that loads a URL over the URL session, follows
// its redirects, and completes once one reaches the app's URL scheme. A page that is no redirect
// stays shown until the user cancels. Main thread only; the completion comes on the main queue,
// exactly once, and is released afterwards.
class WebAuthenticationSession : public std::enable_shared_from_this<WebAuthenticationSession> {
 public:
  using CompletionHandler = std::function<void(std::optional<URL> callbackURL, std::optional<Error> error)>;

  static constexpr const char* kErrorDomain = "platform.web.WebAuthenticationSession";
  static constexpr int kCanceledLogin = 1;
  static constexpr int kPresentationContextNotProvided = 2;
  static constexpr int kPresentationContextInvalid = 3;

  // Without a callback scheme, any address outside the web that the app can open completes.
  static std::shared_ptr<WebAuthenticationSession> make(URL url, std::optional<std::string> callbackURLScheme,
                                                        CompletionHandler completion);

  void setPresentationContextProvider(std::weak_ptr<WebAuthenticationPresentationContextProviding> provider) {
    provider_ = std::move(provider);
  }
  std::shared_ptr<WebAuthenticationPresentationContextProviding> presentationContextProvider() const {
    return provider_.lock();
  }
  // The window the provider gave when the session started.
  std::shared_ptr<ui::Window> presentationAnchor() const { return anchor_.lock(); }

  // Shows the sheet and starts loading. False when the session already started or has no usable
  // presentation context; in the latter case the completion says why.
  bool start();
  // The user taps Cancel on the sheet.
  void cancelByUser();
  // The texts of the links on the page the sheet shows, in page order.
  std::vector<std::string> linkTexts() const;
  // The user taps the link of that text on the page the sheet shows, which the sheet follows as it
  // follows a redirect; false when the page shows no such link.
  bool activateLinkTitled(const std::string& text);

  bool isShowing() const { return state_ == State::showing; }
  // The page the sheet shows, once a load has settled on one.
  const std::optional<ShownPage>& shownPage() const { return shownPage_; }

  // The sheet on screen, for the device shell: the latest started session that is still showing.
  static std::shared_ptr<WebAuthenticationSession> presented();
  // Takes every sheet away without completing it, so that one test leaves nothing behind.
  static void reset();

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  WebAuthenticationSession(PrivateTag, URL url, std::optional<std::string> callbackURLScheme,
                           CompletionHandler completion);

 private:
  enum class State { idle, showing, ended };

  bool isCallback(const URL& url) const;
  void leaveWeb(const URL& url);
  void finish(std::optional<URL> callbackURL, std::optional<Error> error);

  const URL url_;
  const std::optional<std::string> callbackURLScheme_;
  CompletionHandler completion_;
  std::weak_ptr<WebAuthenticationPresentationContextProviding> provider_;
  std::weak_ptr<ui::Window> anchor_;
  State state_ = State::idle;
  std::shared_ptr<PageLoader> loader_;
  std::optional<ShownPage> shownPage_;
};

}  // namespace platform::web
