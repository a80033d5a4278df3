/*
 * Runs a web sign-in from start() to a single completion. start() obtains a window, lists the
 * session as showing and loads the page. The session then ends through finish(), either when the
 * loader meets a callback address or when the user cancels. Links on the shown page are found by
 * scanning its body again, and following one reuses the same loader. The shared list of showing
 * sessions serves presented() and reset().
 */
#include "platform/web/WebAuthenticationSession.h"

#include <algorithm>
#include <cctype>
#include <utility>
#include <vector>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/ui/Application.h"
#include "platform/web/HTMLPageScan.h"
#include "platform/web/PageLoader.h"
#include "platform/web/URLReferenceResolver.h"

namespace platform::web {
namespace {

// The sessions that have started and not ended, oldest first.
std::vector<std::weak_ptr<WebAuthenticationSession>>& showingSessions() {
  // The list holds weak pointers, so being listed does not keep a session alive; its owner must.
  static std::vector<std::weak_ptr<WebAuthenticationSession>> sessions;
  return sessions;
}

bool sameScheme(std::string_view a, std::string_view b) {
  // Giving both ends makes std::equal compare lengths too, so "app" does not match "apps".
  return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
    return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
  });
}

// Described by the platform's generic sentence, which names the domain and the code: callers
// recognise a cancel by its "error 1".
Error sessionError(int code) { return Error(WebAuthenticationSession::kErrorDomain, code); }

}  // namespace

std::shared_ptr<WebAuthenticationSession> WebAuthenticationSession::make(
    URL url, std::optional<std::string> callbackURLScheme, CompletionHandler completion) {
  return std::make_shared<WebAuthenticationSession>(PrivateTag{}, std::move(url),
                                                    std::move(callbackURLScheme), std::move(completion));
}

WebAuthenticationSession::WebAuthenticationSession(PrivateTag, URL url,
                                                   std::optional<std::string> callbackURLScheme,
                                                   CompletionHandler completion)
    : url_(std::move(url)),
      callbackURLScheme_(std::move(callbackURLScheme)),
      completion_(std::move(completion)) {}

bool WebAuthenticationSession::start() {
  // A session is good for one start: finish() marks it ended even when starting fails, so another
  // attempt needs a new session.
  if (state_ != State::idle) return false;
  const auto provider = provider_.lock();
  if (!provider) {
    // A failed start is reported twice, by the false returned here and by the completion with the
    // error.
    finish(std::nullopt, sessionError(kPresentationContextNotProvided));
    return false;
  }
  const auto anchor = provider->presentationAnchor(*this);
  if (!anchor) {
    finish(std::nullopt, sessionError(kPresentationContextInvalid));
    return false;
  }
  anchor_ = anchor;
  // Has to come before load(): a start address outside the web reaches leaveWeb() and perhaps
  // finish() during that call, and setting the state afterwards would undo the ending.
  state_ = State::showing;
  showingSessions().push_back(weak_from_this());

  const std::weak_ptr<WebAuthenticationSession> weak = weak_from_this();
  loader_ = PageLoader::make({
      .didRedirect = {},
      .didLeaveWeb =
          [weak](const URL& url) {
            if (const auto session = weak.lock()) session->leaveWeb(url);
          },
      .didShowPage =
          [weak](const ShownPage& page) {
            if (const auto session = weak.lock()) session->shownPage_ = page;
          },
  });
  loader_->load(url_);
  return true;
}

// With a callback scheme given, only that scheme ends the session; without one, any non-web
// address the application can open does.
bool WebAuthenticationSession::isCallback(const URL& url) const {
  if (callbackURLScheme_) return sameScheme(url.scheme(), *callbackURLScheme_);
  return ui::Application::shared().canOpenURL(url);
}

void WebAuthenticationSession::leaveWeb(const URL& url) {
  if (isCallback(url)) {
    finish(url, std::nullopt);
    return;
  }
  // Not a callback, so the failure is shown and the session stays open; the user can still cancel.
  shownPage_ = ShownPage::failed(url.absoluteString(), net::URLError::make(net::URLError::unsupportedURL));
}

void WebAuthenticationSession::cancelByUser() {
  if (state_ != State::showing) return;
  finish(std::nullopt, sessionError(kCanceledLogin));
}

std::vector<std::string> WebAuthenticationSession::linkTexts() const {
  std::vector<std::string> texts;
  if (!shownPage_ || shownPage_->error) return texts;
  for (const auto& link : HTMLPageScan::scan(shownPage_->body).links) texts.push_back(link.text);
  return texts;
}

bool WebAuthenticationSession::activateLinkTitled(const std::string& text) {
  if (state_ != State::showing || !shownPage_ || shownPage_->error) return false;
  const auto links = HTMLPageScan::scan(shownPage_->body).links;
  // The first link whose text matches exactly wins, so later links with the same text cannot be
  // reached this way.
  const auto link = std::ranges::find(links, text, &HTMLPageScan::Link::text);
  // Relative links resolve against the address of the page shown, which after redirects differs
  // from url_.
  const auto base = URL::make(shownPage_->url);
  const auto url = link == links.end() ? std::nullopt
                   : base            ? URLReferenceResolver::resolve(*base, link->href)
                                     : URL::make(link->href);
  if (!url) return false;
  // The loader exists here, because finish() drops it only while also leaving the showing state.
  // The old page remains in shownPage_ until the new load settles.
  loader_->load(*url);
  return true;
}

void WebAuthenticationSession::finish(std::optional<URL> callbackURL, std::optional<Error> error) {
  state_ = State::ended;
  if (auto loader = std::exchange(loader_, nullptr)) loader->stop();
  // Removes this session and, in the same pass, those whose owners have let go of them.
  std::erase_if(showingSessions(), [this](const auto& each) {
    const auto session = each.lock();
    return !session || session.get() == this;
  });
  // Taking the handler out of the member means it is delivered at most once, and whatever it
  // captured is released afterwards.
  auto completion = std::exchange(completion_, nullptr);
  if (!completion) return;
  // Queued rather than called here, so the handler does not run in the middle of start() or a
  // loader event.
  DispatchQueue::main()->async([completion = std::move(completion), callbackURL = std::move(callbackURL),
                                error = std::move(error)] { completion(callbackURL, error); });
}

std::shared_ptr<WebAuthenticationSession> WebAuthenticationSession::presented() {
  auto& sessions = showingSessions();
  // Walks from the newest, so of several showing sessions the last one started is returned.
  for (auto each = sessions.rbegin(); each != sessions.rend(); ++each) {
    if (auto session = each->lock()) return session;
  }
  return nullptr;
}

void WebAuthenticationSession::reset() {
  // Empties the shared list before touching the sessions, so the loop works on its own copy.
  auto sessions = std::exchange(showingSessions(), {});
  for (const auto& each : sessions) {
    if (const auto session = each.lock()) {
      session->state_ = State::ended;
      // Dropping the handler ends the session silently, unlike finish(), which would report to it.
      session->completion_ = nullptr;
      if (auto loader = std::exchange(session->loader_, nullptr)) loader->stop();
    }
  }
}

}  // namespace platform::web
