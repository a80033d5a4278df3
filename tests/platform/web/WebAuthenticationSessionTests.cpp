/*
 * Runs web sign-in sessions against a local accounts server and checks how they end: with a
 * callback URL, with an error, or still waiting on a page. A test registers its handlers, builds a
 * session with makeSession() and starts it; the completion writes into an Outcome shared by the
 * fixture and the session. The main queue has to be pumped or drained before that Outcome is read,
 * because completions arrive there. Sessions and the UI environment are shared by the whole
 * process, so the fixture resets both around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/URL.h"
#include "platform/net/URLError.h"
#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Window.h"
#include "platform/web/PageLoader.h"
#include "platform/web/WebAuthenticationSession.h"
#include "tests/platform/net/Gate.h"
#include "tests/support/LocalKeloFixture.h"

using localkelo::RecordedRequest;
using localkelo::Response;
using platform::Error;
using platform::URL;
using platform::web::WebAuthenticationPresentationContextProviding;
using platform::web::WebAuthenticationSession;

namespace {

// Holds an escaped address in its query, so comparing the whole string also shows that the escapes
// come through unchanged.
constexpr const char* kCallback =
    "kkvmdm://oauthredirect?code=abc123&accounts-server=https%3A%2F%2Faccounts.kelo.test";

Response redirectTo(const std::string& location) {
  Response response;
  response.status = 302;
  response.headers = {{"Location", location}};
  response.contentType = "text/html";
  return response;
}

Response page(int status, std::string body) {
  Response response;
  response.status = status;
  response.body = std::move(body);
  response.contentType = "text/html";
  return response;
}

// Hands out the window it was given, which may be null; the context tests use that to stand for a
// provider with nothing to show over.
class WindowProvider : public WebAuthenticationPresentationContextProviding {
 public:
  explicit WindowProvider(std::shared_ptr<platform::ui::Window> window) : window_(std::move(window)) {}
  std::shared_ptr<platform::ui::Window> presentationAnchor(WebAuthenticationSession&) override {
    return window_;
  }

 private:
  std::shared_ptr<platform::ui::Window> window_;
};

// What the completion received; it must come once, on the main thread.
struct Outcome {
  // A count, not a flag, so that a second completion is noticed.
  int calls = 0;
  std::optional<URL> callbackURL;
  std::optional<Error> error;
};

class DeviceWebAuthenticationSession : public testsupport::LocalKeloFixture {
 protected:
  DeviceWebAuthenticationSession() {
    platform::ui::Environment::reset();
    WebAuthenticationSession::reset();
  }
  // The body runs before the members and the base fixture are destroyed, so the sessions are reset
  // while the outcome, the provider and the server still exist.
  ~DeviceWebAuthenticationSession() override {
    WebAuthenticationSession::reset();
    platform::ui::Environment::reset();
  }

  // Makes a session for a path on the accounts server. With no callback scheme given, the session
  // has to go by the schemes the app has installed.
  std::shared_ptr<WebAuthenticationSession> makeSession(const std::string& path,
                                                        std::optional<std::string> callbackScheme = {}) {
    auto session = WebAuthenticationSession::make(
        *URL::make(urlFor(kelo.accounts(), path)), std::move(callbackScheme),
        [outcome = outcome](std::optional<URL> callbackURL, std::optional<Error> error) {
          EXPECT_TRUE(platform::DispatchQueue::isMainThread());
          ++outcome->calls;
          outcome->callbackURL = std::move(callbackURL);
          outcome->error = std::move(error);
        });
    // The session takes the provider as a weak pointer, so the fixture's own member keeps it
    // alive.
    session->setPresentationContextProvider(provider);
    return session;
  }

  // Starts `session` and waits until it completes or settles on a page.
  void startAndSettle(const std::shared_ptr<WebAuthenticationSession>& session) {
    // A failed assertion returns from this helper only, and the framework allows it here because
    // the function returns void.
    ASSERT_TRUE(session->start());
    // Either end counts: a callback completes the session without a page, while a page or a failed
    // load leaves it waiting with no completion.
    pumpUntil([&] { return outcome->calls > 0 || session->shownPage().has_value(); });
    drainMain();
  }

  // Lists the requests in the order received, as path?query, leaving out the question mark when
  // the query is empty.
  std::vector<std::string> pathsRequested() {
    std::vector<std::string> paths;
    for (const auto& request : kelo.accounts().requests()) {
      paths.push_back(request.query.empty() ? request.path : request.path + "?" + request.query);
    }
    return paths;
  }

  std::shared_ptr<platform::ui::Window> window = std::make_shared<platform::ui::Window>();
  // Built from window, which must therefore stay declared above it.
  std::shared_ptr<WindowProvider> provider = std::make_shared<WindowProvider>(window);
  std::shared_ptr<Outcome> outcome = std::make_shared<Outcome>();
};

struct CallbackCase {
  const char* name;
  std::optional<std::string> callbackScheme;
  bool appInstallsScheme;
};

void PrintTo(const CallbackCase& param, std::ostream* out) { *out << param.name; }

// Adds the parameter through the interface class, because the fixture already brings the
// framework's test base and TestWithParam would add a second one.
class DeviceWebAuthenticationCallback : public DeviceWebAuthenticationSession,
                                        public ::testing::WithParamInterface<CallbackCase> {};

TEST_P(DeviceWebAuthenticationCallback, FollowsRedirectsUntilTheAppsSchemeAndCompletesWithThatURL) {
  const auto& param = GetParam();
  if (param.appInstallsScheme) platform::ui::Application::shared().installURLScheme("kkvmdm");
  kelo.accounts().handle("GET", "/oauth/v2/mobile/auth",
                         [](const RecordedRequest&) { return redirectTo("/signin/password?step=1"); });
  // Relative to /signin/password?step=1, "mfa" replaces the last segment and drops the query,
  // giving /signin/mfa.
  kelo.accounts().handle("GET", "/signin/password", [](const RecordedRequest&) { return redirectTo("mfa"); });
  kelo.accounts().handle("GET", "/signin/mfa", [](const RecordedRequest&) { return redirectTo(kCallback); });
  auto session = makeSession("/oauth/v2/mobile/auth?client_id=kv&state=Test", param.callbackScheme);

  startAndSettle(session);

  ASSERT_EQ(outcome->calls, 1);
  EXPECT_FALSE(outcome->error);
  ASSERT_TRUE(outcome->callbackURL);
  EXPECT_EQ(outcome->callbackURL->absoluteString(), kCallback);
  // Three requests for three redirects: the callback address ends the session and is not fetched.
  EXPECT_EQ(pathsRequested(), (std::vector<std::string>{"/oauth/v2/mobile/auth?client_id=kv&state=Test",
                                                        "/signin/password?step=1", "/signin/mfa"}));
  EXPECT_FALSE(session->isShowing());
  EXPECT_EQ(WebAuthenticationSession::presented(), nullptr);
  EXPECT_EQ(session->presentationAnchor(), window);
}

INSTANTIATE_TEST_SUITE_P(Device, DeviceWebAuthenticationCallback,
                         ::testing::Values(CallbackCase{"scheme_given", "KKVMDM", false},
                                           CallbackCase{"scheme_the_app_registered", std::nullopt, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceWebAuthenticationSession, APageStaysShownUntilTheUserCancels) {
  kelo.accounts().handle("GET", "/oauth/v2/mobile/auth",
                         [](const RecordedRequest&) { return page(200, "<html>Sign in to Kelo</html>"); });
  auto session = makeSession("/oauth/v2/mobile/auth");

  startAndSettle(session);

  ASSERT_TRUE(session->shownPage());
  EXPECT_EQ(session->shownPage()->url, urlFor(kelo.accounts(), "/oauth/v2/mobile/auth"));
  EXPECT_EQ(session->shownPage()->statusCode, 200);
  EXPECT_EQ(session->shownPage()->body, "<html>Sign in to Kelo</html>");
  EXPECT_TRUE(session->isShowing());
  EXPECT_EQ(WebAuthenticationSession::presented(), session);
  // A page alone does not complete the session; that waits for the user.
  EXPECT_EQ(outcome->calls, 0);

  session->cancelByUser();
  drainMain();

  ASSERT_EQ(outcome->calls, 1);
  EXPECT_FALSE(outcome->callbackURL);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, WebAuthenticationSession::kErrorDomain);
  EXPECT_EQ(outcome->error->code, WebAuthenticationSession::kCanceledLogin);
  EXPECT_NE(outcome->error->localizedDescription().find("error 1"), std::string::npos)
      << outcome->error->localizedDescription();
  EXPECT_EQ(WebAuthenticationSession::presented(), nullptr);
  // Cancelling a session that has already completed must not call the completion again.
  session->cancelByUser();
  drainMain();
  EXPECT_EQ(outcome->calls, 1);
}

// A link the user taps on the shown page is followed as a redirect is: to the next page, or, for
// the app's own address, to the end of the session; text no link shows does nothing.
TEST_F(DeviceWebAuthenticationSession, ALinkTappedOnThePageIsFollowed) {
  platform::ui::Application::shared().installURLScheme("kkvmdm");
  kelo.accounts().handle("GET", "/oauth/v2/mobile/auth", [](const RecordedRequest&) {
    return page(200, "<html><a href=\"/signin/next\">Next</a> <a href=\"/other\">Other</a></html>");
  });
  kelo.accounts().handle("GET", "/signin/next", [](const RecordedRequest&) {
    return page(200, std::string("<html><a href=\"") + kCallback + "\">Back to the app</a></html>");
  });
  auto session = makeSession("/oauth/v2/mobile/auth");
  startAndSettle(session);
  EXPECT_EQ(session->linkTexts(), (std::vector<std::string>{"Next", "Other"}));
  // No link bears this text, so the call reports false and the session stays on its page.
  EXPECT_FALSE(session->activateLinkTitled("Sign in"));

  ASSERT_TRUE(session->activateLinkTitled("Next"));
  // Waits for the new page's link, since shownPage() already holds the first page and would end
  // the wait at once.
  pumpUntil([&] { return session->linkTexts() == std::vector<std::string>{"Back to the app"}; });
  EXPECT_EQ(session->shownPage()->url, urlFor(kelo.accounts(), "/signin/next"));
  EXPECT_EQ(outcome->calls, 0);

  ASSERT_TRUE(session->activateLinkTitled("Back to the app"));
  // The callback link needs no request, so draining the main queue is enough to receive the
  // completion.
  drainMain();
  ASSERT_EQ(outcome->calls, 1);
  EXPECT_FALSE(outcome->error);
  EXPECT_EQ(outcome->callbackURL->absoluteString(), kCallback);
  // The session is over, so a link that worked a moment ago is no longer followed.
  EXPECT_FALSE(session->activateLinkTitled("Back to the app"));
}

// One way for a load to settle without completing. serve registers the handlers, statusCode is 0
// when the load ends in an error, and requests counts what reached the server.
struct SettledCase {
  const char* name;
  std::function<void(localkelo::Server&)> serve;
  int statusCode;
  std::optional<std::pair<std::string, int>> error;
  std::size_t requests;
};

void PrintTo(const SettledCase& param, std::ostream* out) { *out << param.name; }

class DeviceWebAuthenticationPage : public DeviceWebAuthenticationSession,
                                    public ::testing::WithParamInterface<SettledCase> {};

TEST_P(DeviceWebAuthenticationPage, SettlesOnAPageOrFailureAndWaitsForTheUser) {
  const auto& param = GetParam();
  param.serve(kelo.accounts());
  auto session = makeSession("/start");

  startAndSettle(session);

  ASSERT_TRUE(session->shownPage());
  EXPECT_EQ(session->shownPage()->statusCode, param.statusCode);
  // Stops on a mismatch, so both errors can be dereferenced inside the branch below.
  ASSERT_EQ(session->shownPage()->error.has_value(), param.error.has_value());
  if (param.error) {
    EXPECT_EQ(session->shownPage()->error->domain, param.error->first);
    EXPECT_EQ(session->shownPage()->error->code, param.error->second);
  }
  EXPECT_EQ(kelo.accounts().requests().size(), param.requests);
  EXPECT_TRUE(session->isShowing());
  EXPECT_EQ(outcome->calls, 0);
}

const std::string kURLErrors = platform::net::URLError::kDomain;

INSTANTIATE_TEST_SUITE_P(
    Device, DeviceWebAuthenticationPage,
    ::testing::
        Values(
            SettledCase{"error_status",
                        [](localkelo::Server& s) {
                          // An error status is still a page to show, not a load error.
                          s.handle("GET", "/start",
                                   [](const RecordedRequest&) { return page(404, "missing"); });
                        },
                        404, std::nullopt, 1},
            SettledCase{"redirect_without_location",
                        [](localkelo::Server& s) {
                          // With no Location there is nowhere to go, so the reply is shown as a
                          // page with its own status of 302.
                          s.handle("GET", "/start",
                                   [](const RecordedRequest&) { return page(302, "moved?"); });
                        },
                        302, std::nullopt, 1},
            SettledCase{
                "scheme_no_app_opens",
                [](localkelo::Server& s) {
                  // Neither the session nor the app knows the scheme here, so the address that
                  // elsewhere completes a session is an unsupported URL.
                  s.handle("GET", "/start", [](const RecordedRequest&) { return redirectTo(kCallback); });
                },
                0, std::pair{kURLErrors, static_cast<int>(platform::net::URLError::unsupportedURL)}, 1},
            SettledCase{"unreadable_location",
                        [](localkelo::Server& s) {
                          // The blank makes the location impossible to resolve, so the load stops
                          // after one request with a bad URL error.
                          s.handle("GET", "/start",
                                   [](const RecordedRequest&) { return redirectTo("/next step"); });
                        },
                        0, std::pair{kURLErrors, static_cast<int>(platform::net::URLError::badURL)}, 1},
            SettledCase{
                "redirect_loop",
                [](localkelo::Server& s) {
                  // The page redirects to itself. The first request plus kMaximumRedirects
                  // followed ones reach the server, and the next redirect ends the load with code
                  // -1007.
                  s.handle("GET", "/start", [](const RecordedRequest&) { return redirectTo("/start"); });
                },
                0, std::pair{kURLErrors, -1007}, platform::web::PageLoader::kMaximumRedirects + 1}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceWebAuthenticationSession, CancellingDuringALoadCompletesAtOnceAndIgnoresTheLateReply) {
  auto gate = nettest::Gate::make();
  nettest::GateOpener opener(gate);
  // Reports that the request has arrived and then holds the reply until the gate opens, so the
  // cancel falls in the middle of the load. The handler owns a share of the gate because it runs
  // on the server's side.
  kelo.accounts().handle("GET", "/slow", [gate](const RecordedRequest&) {
    gate->arrive();
    gate->waitOpen(std::chrono::seconds(10));
    return redirectTo(kCallback);
  });
  // Makes the late redirect a valid callback: were it followed, the session would have a URL to
  // complete with. The test then expects one completion, with the cancel code.
  platform::ui::Application::shared().installURLScheme("kkvmdm");
  auto session = makeSession("/slow");
  ASSERT_TRUE(session->start());
  pumpUntil([&] { return gate->arrived(); });

  session->cancelByUser();
  // Opened after the cancel; the other way round, the reply could win and complete the session
  // first.
  gate->open();
  pumpUntil([&] { return outcome->calls > 0; });
  drainMain();

  EXPECT_EQ(outcome->calls, 1);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->code, WebAuthenticationSession::kCanceledLogin);
  EXPECT_FALSE(session->shownPage());
}

TEST_F(DeviceWebAuthenticationSession, StartsOnlyOnce) {
  kelo.accounts().handle("GET", "/start", [](const RecordedRequest&) { return page(200, "hi"); });
  auto session = makeSession("/start");

  EXPECT_TRUE(session->start());
  // Refused although the first start is still loading; the fixture's reset then clears the session
  // away.
  EXPECT_FALSE(session->start());
}

// provided tells whether a provider is set at all; when it is, its window is null. The two cases
// must give different error codes.
struct ContextCase {
  const char* name;
  bool provided;
  int code;
};

void PrintTo(const ContextCase& param, std::ostream* out) { *out << param.name; }

class DeviceWebAuthenticationContext : public DeviceWebAuthenticationSession,
                                       public ::testing::WithParamInterface<ContextCase> {};

TEST_P(DeviceWebAuthenticationContext, WithoutAWindowToShowOverTheSessionDoesNotStart) {
  // Held in a local for the whole test. Passed as a temporary, it would be gone by start(), and
  // the missing window would look like a missing provider.
  const auto windowless = std::make_shared<WindowProvider>(nullptr);
  auto session = makeSession("/start");
  session->setPresentationContextProvider(
      GetParam().provided ? std::weak_ptr<WebAuthenticationPresentationContextProviding>(windowless)
                          : std::weak_ptr<WebAuthenticationPresentationContextProviding>());

  EXPECT_FALSE(session->start());
  // start() reports the refusal through its return value, but the error itself is queued for the
  // main thread and must not arrive within the call.
  EXPECT_EQ(outcome->calls, 0) << "completed before the main queue ran";
  drainMain();

  ASSERT_EQ(outcome->calls, 1);
  ASSERT_TRUE(outcome->error);
  EXPECT_EQ(outcome->error->domain, WebAuthenticationSession::kErrorDomain);
  EXPECT_EQ(outcome->error->code, GetParam().code);
  EXPECT_FALSE(session->isShowing());
  // The check for a window comes before the load, so nothing reaches the server.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

INSTANTIATE_TEST_SUITE_P(
    Device, DeviceWebAuthenticationContext,
    ::testing::Values(ContextCase{"no_provider", false,
                                  WebAuthenticationSession::kPresentationContextNotProvided},
                      ContextCase{"no_window", true, WebAuthenticationSession::kPresentationContextInvalid}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceWebAuthenticationSession, ResetTakesTheSheetAwayAndLetsGoOfTheCompletion) {
  kelo.accounts().handle("GET", "/start", [](const RecordedRequest&) { return page(200, "hi"); });
  auto session = makeSession("/start");
  startAndSettle(session);
  // One owner is the fixture and the other the completion. Checked first, because a count of 1
  // after the reset proves nothing unless it was 2 before.
  ASSERT_EQ(outcome.use_count(), 2) << "the completion should hold the outcome";

  WebAuthenticationSession::reset();
  drainMain();

  // The test still holds the session, so it is the reset, not the session's destruction, that
  // frees the completion, and it does so without calling it.
  EXPECT_EQ(outcome.use_count(), 1);
  EXPECT_EQ(outcome->calls, 0);
  EXPECT_FALSE(session->isShowing());
  EXPECT_EQ(WebAuthenticationSession::presented(), nullptr);
}

}  // namespace
