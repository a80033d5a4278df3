/*
 * Carries out shell commands on a running app, as a person or the phone would. run() has
 * dispatch() pick the handler and then settles the app, so that the next screen shows the outcome.
 * Commands for the app's own screen pass through onAppScreen(), which refuses them while the app
 * is in the background or covered. Others change the phone (clock, network, permissions) or steer
 * the local servers, by requests or by script objects that hold, fail and release replies. Replies
 * held on purpose are left out when settling and are cut before the app is started again.
 */
#include "deviceshell/CommandRunner.h"

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "deviceshell/ExpandedNotification.h"
#include "deviceshell/IconQuickActions.h"
#include "deviceshell/Interruption.h"
#include "deviceshell/MainLoopPump.h"
#include "deviceshell/PhoneSearch.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/ReplyHolds.h"
#include "localkelo/analytics/FeedbackService.h"
#include "localkelo/search/SearchScript.h"
#include "platform/auth/OwnerCheckPrompt.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/camera/QRCodeImageDecoder.h"
#include "platform/crypto/Hex.h"
#include "platform/crypto/SecureRandom.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/Locale.h"
#include "platform/net/Reachability.h"
#include "platform/net/URLSession.h"
#include "platform/notifications/RemoteNotificationRegistrar.h"
#include "platform/speech/SpeechRecognizer.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PageViewController.h"
#include "platform/ui/RefreshControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/View.h"
#include "platform/ui/Window.h"
#include "platform/web/WebAuthenticationSession.h"
#include "platform/web/WebView.h"

namespace deviceshell {
namespace {

// Compared exactly, capital included, and only while a web sign-in sheet is up; otherwise the word
// is looked for among the app's own controls.
constexpr const char* kSheetCancel = "Cancel";
// The sign-in page's route, on whichever accounts server the app's host leads to.
constexpr const char* kAttemptURL = "https://accounts.kelo.test/signin/attempt";
// Where the sign-in page sends the code typed on it.
constexpr const char* kAttemptCodeURL = "https://accounts.kelo.test/signin/attempt/code";
// Where the accounts server registers a phone elsewhere for an account.
constexpr const char* kPhoneElsewhereURL = "https://accounts.kelo.test/phones/elsewhere";
constexpr const char* kUnfinishedSetupURL = "https://accounts.kelo.test/phones/unfinished-setup";
// Where the accounts server signs an account out of every device.
constexpr const char* kSignOutURL = "https://accounts.kelo.test/accounts/sign-out";
// Where the accounts server is told an account's state elsewhere, and of more accounts.
constexpr const char* kPoliciesURL = "https://accounts.kelo.test/accounts/policies";
constexpr const char* kSessionsURL = "https://accounts.kelo.test/accounts/sessions";
constexpr const char* kDevicesURL = "https://accounts.kelo.test/accounts/devices";
constexpr const char* kRecoveryNumbersURL = "https://accounts.kelo.test/accounts/recovery-numbers";
constexpr const char* kNextSignInURL = "https://accounts.kelo.test/accounts/next-sign-in";
constexpr const char* kSamplesURL = "https://accounts.kelo.test/accounts/samples";
// The text messages the accounts server sent, oldest first.
constexpr const char* kTextsURL = "https://accounts.kelo.test/texts";
// The scheme of the app the shell runs, under which a sign-in link opens it.
constexpr const char* kAppLinkPrefix = "kkvmdm://signin?";
// More screens than any list the app shows: a list that grows beyond them never ends.
constexpr int kMaxScrolledScreens = 400;
// The span of the phone's clock: the app counts time on from 1970 and never back before it (its
// nonces and token lifetimes), and a day shows at most four digits of year.
constexpr std::int64_t kEarliestWallTime = 0;
constexpr std::int64_t kLatestWallTime = 253'402'300'799'999;  // 31-12-9999 23:59:59.999 UTC
// What a phone's timers run on a set clock before the screen is looked at.
constexpr std::chrono::seconds kSecondOfSetting{1};

using platform::ui::ActionResult;

// With the app's notifications denied, the phone shows none: there is none to expand or tap.
std::optional<ActionResult> noNotificationShown() {
  // Callers test whether an answer is present: a refusal means stop, nothing means go on. Only an
  // outright denial refuses; any other permission status passes.
  if (platform::device::DeviceProfile::current().notifications.status !=
      platform::device::PermissionStatus::denied)
    return std::nullopt;
  return ActionResult::failure("the app's notifications are denied: the phone shows none of them");
}

// Turns the number of camera sessions that took a code into a result: one is enough, and zero
// means that no camera was running to see it.
ActionResult seen(std::size_t sessions) {
  return sessions > 0 ? ActionResult::success() : ActionResult::failure("no running camera sees the code");
}

// A server's answer: its status and the JSON object it sent (null when it sent none).
struct ServerAnswer {
  int status = 0;
  nlohmann::json body;

  // Both halves are needed: a 200 whose body was no object fails here, because fetchJSON() has
  // turned that body into null.
  bool succeeded() const { return status == 200 && body.is_object(); }
  // The server's own word on a refusal (the first of its "errors"), after a colon; empty when it
  // gave none.
  std::string refusal() const {
    // Each level is checked before it is read, since reading a missing key of a const JSON object
    // is undefined. A body of {"errors":[{"message":"Unknown account"}]} gives ": Unknown
    // account", ready to follow a sentence; any other shape gives an empty string.
    if (!body.is_object() || !body.contains("errors") || !body["errors"].is_array() || body["errors"].empty()) return {};
    const auto& first = body["errors"].front();
    if (!first.is_object() || !first.contains("message") || !first["message"].is_string()) return {};
    return ": " + first["message"].get<std::string>();
  }
};

// How a server answered `request`; absent when no answer came. The replies servers hold on purpose
// meanwhile are not waited for.
std::optional<ServerAnswer> fetchJSON(const platform::net::URLRequest& request, CommandRunner& runner) {
  // Written on the session's queue, read once the shell has come to rest.
  auto reply = std::make_shared<platform::Guarded<std::optional<ServerAnswer>>>();
  // The handler holds its own share of `reply`, so an answer that arrives after this function has
  // returned still has somewhere to be written.
  platform::net::URLSession::shared()
      ->dataTask(request,
                 [reply](std::optional<platform::Data> data, std::optional<platform::net::HTTPURLResponse> response,
                         std::optional<platform::Error>) {
                   // Without a response there was no answer at all. `reply` stays empty, which
                   // callers tell apart from a refusal, where they can quote the server.
                   if (!response) return;
                   auto json = data ? platform::BoundedJSON::parse(*data) : nlohmann::json();
                   // Arrays, plain values and text that does not parse all become null, so the
                   // status is kept while later code has only an object or null to deal with.
                   if (!json.is_object()) json = nullptr;
                   reply->set(ServerAnswer{response->statusCode(), std::move(json)});
                 })
      ->resume();
  // Pumps the main loop through the runner and not MainLoopPump directly, so that replies held on
  // purpose are left out of the wait. The result is not looked at: if the limit passes first,
  // `reply` is still empty and the caller reports that no answer came.
  runner.settle(MainLoopPump::kSettleLimit);
  return reply->get();
}

// contains() is false for anything but an object, so a null body is answered with false and the
// index after it is not reached.
bool hasText(const nlohmann::json& object, const char* key) { return object.contains(key) && object[key].is_string(); }

platform::net::URLRequest jsonPost(const std::string& url, const nlohmann::json& body) {
  platform::net::URLRequest request(url);
  request.setHTTPMethod("POST");
  request.setValue("application/json", "Content-Type");
  request.setHTTPBody(platform::dataFromString(platform::JSONText::of(body)));
  return request;
}

}  // namespace

// The callbacks are wrapped so that held replies are cut before the app is replaced. A callback
// that was not given stays empty and is not wrapped, because the commands test it to tell whether
// the app can be started again, and a wrapper would look like one that can. The wrappers capture
// `this`, so they are valid only for this object at its present address.
CommandRunner::CommandRunner(platform::ManualClock& clock, ExpandedNotification* notification,
                             Reinstall reinstall, Relaunch relaunch)
    : clock_(clock),
      notification_(notification),
      reinstall_(reinstall ? Reinstall([this, reinstall = std::move(reinstall)] {
        cutHeldReplies();
        return reinstall();
      })
                           : Reinstall()),
      relaunch_(relaunch
                    ? Relaunch([this, relaunch = std::move(relaunch)](const nlohmann::json& launchOptions) {
                        cutHeldReplies();
                        return relaunch(launchOptions);
                      })
                    : Relaunch()) {
  // A long text would keep a signal waiting until the last key.
  driver_.stopTypingWhen([] { return Interruption::signal() != 0; });
}

template <class Action>
ActionResult CommandRunner::onAppScreen(Action&& action) {
  // The state is checked when the command runs, and the action is called before this returns,
  // which is why callers can pass lambdas that capture the command by reference.
  if (platform::ui::Application::shared().applicationState() == platform::ui::ApplicationState::background) {
    return ActionResult::failure("the app is in the background");
  }
  // notification_ is null when the shell was started without an extension, so it is tested before
  // each use.
  if (notification_ && notification_->isShown()) {
    return ActionResult::failure("the expanded notification covers the app: tap one of its actions, or tap-outside");
  }
  return action();
}

ActionResult CommandRunner::run(const ShellCommand& command) {
  // The app is settled even after a failed command, since it may have set something off before it
  // failed. The command's own failure is then answered ahead of "still busy", as it says more.
  const auto result = dispatch(command);
  // The screen shown next must show the end of what the command set off, on whichever thread.
  const auto limit = command.kind == ShellCommand::Kind::wait && command.duration
                         ? *command.duration
                         : MainLoopPump::kSettleLimit;
  // For `wait` the duration given replaces the usual limit, so `wait` with 20 seconds lets slow
  // work run for up to 20,000 ms before it is reported as busy.
  const bool settled = settle(limit);
  if (!result) return result;
  if (!settled) {
    return ActionResult::failure("the app was still busy after " + std::to_string(limit.count()) + " ms");
  }
  return result;
}

// Chooses the handler for one command. The fields a kind depends on, such as *command.url for
// openURL, *command.row for item and *command.destination for move, are read without a test, so
// whoever builds the command must have filled them in. Each case returns, so the failure at the
// end is met only by a kind that no case names.
ActionResult CommandRunner::dispatch(const ShellCommand& command) {
  using Kind = ShellCommand::Kind;
  const auto target = platform::ui::ViewQuery::any(command.argument);
  switch (command.kind) {
    case Kind::tap:
      // With a text as well, the text names the row and the argument the control inside it, which
      // tells apart buttons that repeat in every row.
      if (!command.text.empty()) {
        return onAppScreen(
            [&] { return driver_.tapInRow(platform::ui::ViewQuery::any(command.argument), command.text); });
      }
      return tap(command.argument);
    case Kind::tab:
      return onAppScreen([&] { return driver_.tapTab(command.argument); });
    case Kind::tapOutside:
      // An expanded notification takes the tap and closes, and the app below does not get it. This
      // comes before onAppScreen(), which would refuse the very tap that clears the cover.
      if (notification_ && notification_->isShown()) {
        notification_->close();
        return ActionResult::success();
      }
      return onAppScreen([&] { return driver_.tapBesidePresented(); });
    case Kind::longPress:
      return onAppScreen([&] { return longPress(command); });
    case Kind::type:
      return onAppScreen([&] { return driver_.typeText(target, command.text); });
    case Kind::row:
      return onAppScreen([&] { return tapRow(command); });
    case Kind::item:
      return onAppScreen([&] { return driver_.tapItem(*command.row); });
    case Kind::pick:
      return onAppScreen([&] {
        return command.row ? driver_.pickRow(command.row->row) : driver_.pickRow(command.argument);
      });
    case Kind::segment:
      return onAppScreen([&] {
        return command.row ? driver_.tapSegment(command.row->row) : driver_.tapSegment(command.argument);
      });
    case Kind::date:
      return onAppScreen([&] { return driver_.turnDateWheel(command.argument); });
    case Kind::alert:
      return onAppScreen([&] { return driver_.tapAlertAction(command.argument); });
    case Kind::back:
      return onAppScreen([&] { return driver_.goBack(); });
    case Kind::swipe:
      // The forms are tried from the most exact: a row by position, a row by its text, then a
      // direction. Of the directions only "down" goes to the driver. The others turn a pager:
      // "left" moves on to the next page, as a finger pulling it in would, and any other word goes
      // back one.
      if (command.row) return onAppScreen([&] { return driver_.swipeRow(*command.row); });
      if (!command.text.empty()) return onAppScreen([&] { return driver_.swipeRow(command.text); });
      if (command.argument != "down")
        return onAppScreen([&] { return swipePager(command.argument == "left"); });
      return onAppScreen([&] { return driver_.swipeDown(); });
    case Kind::drag:
      return onAppScreen([&] { return driver_.drag(target, command.points); });
    case Kind::move:
      return onAppScreen([&] {
        return command.row ? driver_.moveRow(*command.row, *command.destination)
                           : driver_.moveRow(command.text, *command.destination);
      });
    case Kind::openURL:
      return openURL(*command.url);
    case Kind::quickAction:
      return quickAction(command);
    case Kind::phoneSearch:
      return openFromPhoneSearch(command);
    case Kind::installApp:
      platform::ui::Application::shared().installURLScheme(command.argument);
      return ActionResult::success();
    case Kind::push:
      return push(command);
    case Kind::scan:
      return scan(command);
    case Kind::ownerCheck:
      // With an argument the command sets or lifts the lockout; without one it answers the check
      // that is waiting.
      if (!command.argument.empty()) return lockOutOwnerCheck(command.argument == "lockout");
      return answerOwnerCheck(command.answer);
    case Kind::tapNotification:
      return tapNotification(command);
    case Kind::attempt:
      return attempt(command);
    case Kind::attemptCode:
      return typeCodeOnSignInPage(command);
    case Kind::timeZone:
      platform::Locale::setCurrentTimeZone(command.argument);
      return ActionResult::success();
    case Kind::clock:
      // Three forms in order: set the clock to a time, move it on by a duration, or move it to the
      // next multiple of `alignment`. A command with neither of the first two must carry the
      // third.
      if (command.wallTime) return setClock(*command.wallTime);
      return advanceClock(command.duration ? *command.duration : untilNextMultiple(*command.alignment));
    case Kind::background:
      return enterBackground();
    case Kind::foreground:
      return enterForeground();
    case Kind::memoryWarning:
      platform::ui::Application::shared().receiveMemoryWarning();
      return ActionResult::success();
    case Kind::shake: {
      const auto window = platform::ui::Application::shared().keyWindow();
      if (!window) return ActionResult::failure("no window is showing");
      window->motionEnded({platform::ui::EventType::motion, platform::ui::EventSubtype::motionShake});
      return ActionResult::success();
    }
    case Kind::notifications:
      return allowNotifications(command.argument == "allow");
    case Kind::pushToken:
      return givePushToken(command);
    case Kind::network:
      platform::net::Reachability::setRoute(command.argument == "online" ? platform::net::Reachability::Status::viaWiFi
                                                                         : platform::net::Reachability::Status::notReachable);
      return ActionResult::success();
    case Kind::reinstall:
      return reinstall_ ? reinstall_() : ActionResult::failure("this app cannot be reinstalled");
    case Kind::relaunch:
      return relaunch_ ? relaunch_(nlohmann::json::object())
                       : ActionResult::failure("this app cannot be started again");
    case Kind::photo:
      return pickPhoto(command.argument);
    case Kind::wait:
    case Kind::screen:
    case Kind::help:
    case Kind::quit:
      // These kinds do nothing here. For `wait`, the settling that run() does afterwards is the
      // whole effect.
      return ActionResult::success();
    case Kind::pressReturn:
      return onAppScreen([&] { return driver_.pressReturn(); });
    case Kind::textedCode:
      return onAppScreen([&] { return typeTextedCode(command.argument); });
    case Kind::phoneElsewhere:
      return registerPhoneElsewhere(command);
    case Kind::accountsServer:
      return controlAccountsServer(command);
    case Kind::pullToRefresh:
      return onAppScreen([&] { return pullToRefresh(); });
    case Kind::key:
      return onAppScreen(
          [&] { return command.argument == "return" ? driver_.pressReturn() : driver_.pressBackspace(); });
    case Kind::searchServer:
      return scriptSearch(command);
    case Kind::analyticsServer:
      return scriptAnalytics(command);
    case Kind::scrollToEnd:
      return onAppScreen([&] { return scrollList(true); });
    case Kind::scrollToTop:
      return onAppScreen([&] { return scrollList(false); });
    case Kind::speak:
      return platform::speech::SpeechRecognizer::speak(command.text, command.isFinal)
                 ? ActionResult::success()
                 : ActionResult::failure("no running speech recognition hears");
  }
  return ActionResult::failure("unknown command");
}

// Tries the layers from front to back: the notification's actions, the web sheet's Cancel and its
// links, the app's controls, and last the links inside a web page. The first that takes the tap
// ends the search.
ActionResult CommandRunner::tap(const std::string& target) {
  // The system's own buttons lie over the app's screen.
  if (notification_) {
    // An empty answer means that the target is none of the notification's actions, and the tap
    // goes on. A present one ends it here, even if it is a failure.
    if (auto tapped = notification_->tapAction(target)) return *tapped;
  }
  return onAppScreen([&] {
    const auto sheet = platform::web::WebAuthenticationSession::presented();
    if (sheet && target == kSheetCancel) {
      sheet->cancelByUser();
      return ActionResult::success();
    }
    // A sheet without such a link does not end the tap; the app's controls are tried next.
    if (sheet && sheet->activateLinkTitled(target)) return ActionResult::success();
    // Kept in a variable because its failure is also the answer when no web page has the link
    // either.
    auto tapped = driver_.tap(platform::ui::ViewQuery::any(target));
    if (tapped) return tapped;
    // Text no control shows may be a link's inside a page.
    const auto page = driver_.placeOf(
        [&target](const platform::ui::View& view) {
          const auto* web = dynamic_cast<const platform::web::WebView*>(&view);
          return web && std::any_of(web->page().links.begin(), web->page().links.end(),
                                    [&target](const auto& link) { return link.text == target; });
        },
        "the page with the link \"" + target + "\"");
    // `view` is empty when no page has the link, and the first failure is answered. `reach` fails
    // when the page is there but cannot be touched, and that reason is answered instead.
    if (!page.view) return tapped;
    if (!page.reach) return page.reach;
    // The cast is sound because the predicate above accepted only a view that dynamic_cast found
    // to be a WebView.
    return std::static_pointer_cast<platform::web::WebView>(page.view)->activateLinkTitled(target)
               ? ActionResult::success()
               : tapped;
  });
}

ActionResult CommandRunner::tapRow(const ShellCommand& command) {
  if (command.row) return driver_.tapRow(*command.row);
  return driver_.tapRowShowing(command.argument);
}

ActionResult CommandRunner::longPress(const ShellCommand& command) {
  if (command.row) return driver_.longPressRow(*command.row);
  // A text shown in a row presses the row itself; only when no row shows it is any other view
  // looked for.
  if (driver_.showsRow(command.argument)) {
    return driver_.longPressRow(command.argument);
  }
  return driver_.longPress(platform::ui::ViewQuery::any(command.argument));
}

ActionResult CommandRunner::push(const ShellCommand& command) {
  if (command.toExtension) {
    // A push goes one of two ways: to the extension, which shows it expanded, or straight to the
    // app. The notification permission is checked only for the first, because it governs what the
    // phone shows and not what is handed to the app.
    if (!notification_) {
      return ActionResult::failure("push --extension needs the shell started with --extension PATH");
    }
    if (auto refused = noNotificationShown()) return *refused;
    return notification_->present(*command.payload);
  }
  platform::ui::Application::shared().handleRemoteNotification(*command.payload,
                                                               [](platform::ui::BackgroundFetchResult) {});
  return ActionResult::success();
}

ActionResult CommandRunner::scan(const ShellCommand& command) {
  // Without a file, the argument is itself the text of the code, and no picture is decoded.
  if (!command.fromImageFile)
    return seen(platform::camera::CaptureSession::injectScannedQRCode(command.argument));
  std::optional<platform::Error> error;
  const auto texts = platform::camera::QRCodeImageDecoder::decodeFile(command.argument, &error);
  // There are two ways to end up without texts: decoding reported an error, which is quoted, or
  // the picture simply held no code, where no error is set and "none found" is said.
  if (texts.empty()) {
    return ActionResult::failure("no code read from " + command.argument + ": " +
                                 (error ? error->localizedDescription() : std::string("none found")));
  }
  std::vector<std::shared_ptr<const platform::camera::MetadataObject>> codes;
  for (const auto& text : texts) {
    codes.push_back(std::make_shared<platform::camera::MachineReadableCodeObject>(
        platform::camera::MetadataObjectType::qr, text));
  }
  // All codes of the picture are injected together, as a camera sees several codes in one frame,
  // and not one after another.
  return seen(platform::camera::CaptureSession::injectMetadataObjects(codes));
}

ActionResult CommandRunner::pickPhoto(const std::string& file) {
  return onAppScreen([&] {
    // The picker has to be the topmost screen. This is checked before the file is opened, so
    // without a picker a wrong path is not mentioned.
    const auto picker = std::dynamic_pointer_cast<platform::ui::ImagePickerController>(driver_.topMostScreen());
    if (!picker) return ActionResult::failure("no picture picker is showing");
    platform::AtomicFile::ReadFailure failure{};
    // The read is limited to kDocumentBytes, and `failure` is consulted only when nothing came
    // back, to tell a file over that limit from one that could not be read.
    const auto contents = platform::AtomicFile::read(file, platform::AtomicFile::kDocumentBytes, &failure);
    if (!contents) {
      return ActionResult::failure(failure == platform::AtomicFile::ReadFailure::tooLarge
                                       ? file + " is too large to be a picture"
                                       : "cannot read " + file);
    }
    const auto picture = platform::ui::Image::fromData(platform::dataFromString(*contents));
    if (!picture) return ActionResult::failure(file + " holds no picture");
    picker->pick(picture);
    return ActionResult::success();
  });
}

ActionResult CommandRunner::attempt(const ShellCommand& command) {
  nlohmann::json body = {{"kuid", command.argument}, {"road", command.text}, {"push", command.pushed},
                         {"city", "Chennai"}, {"browser", "Chrome"}, {"os", "macOS"}};
  // Sent only when the command names one; otherwise the key is left out of the request altogether,
  // which differs from sending it empty.
  if (command.tokenId) body["token_id"] = *command.tokenId;
  const auto answer = fetchJSON(jsonPost(kAttemptURL, body), *this);
  // A 200 without a token_id is a failure too, because the line printed below and the later code
  // command both need it.
  if (!answer || !answer->succeeded() || !hasText(answer->body, "token_id")) {
    return ActionResult::failure("the accounts server did not start an attempt for " + command.argument +
                                 (answer ? answer->refusal() : std::string()));
  }
  platform::Console::log("attempt " + answer->body["token_id"].get<std::string>());
  if (hasText(answer->body, "text")) {
    const auto text = answer->body["text"].get<std::string>();
    platform::Console::log(command.text == "link" ? "open-url " + std::string(kAppLinkPrefix) + text : "scan " + text);
  }
  return ActionResult::success();
}

ActionResult CommandRunner::typeCodeOnSignInPage(const ShellCommand& command) {
  const auto answer =
      fetchJSON(jsonPost(kAttemptCodeURL, {{"token_id", command.argument}, {"code", command.text}}), *this);
  // Only a missing or unreadable answer fails the command. A code that the server refuses has
  // still been typed and answered, so the command succeeds and the console tells the outcome:
  // "attempt T1 approved", or "attempt T1 refused" with the server's message after it.
  if (!answer || !answer->body.is_object()) {
    return ActionResult::failure("the sign-in page did not answer the code for " + command.argument);
  }
  platform::Console::log("attempt " + command.argument +
                         (answer->succeeded() ? std::string(" approved") : " refused" + answer->refusal()));
  return ActionResult::success();
}

ActionResult CommandRunner::registerPhoneElsewhere(const ShellCommand& command) {
  const nlohmann::json body = {{"kuid", command.argument}, {"passwordless", command.passwordless}};
  const auto answer = fetchJSON(jsonPost(kPhoneElsewhereURL, body), *this);
  // The device token is required as well as the 200, since printing it is what lets the person at
  // the shell refer to that phone afterwards.
  if (!answer || !answer->succeeded() || !hasText(answer->body, "device_token")) {
    return ActionResult::failure("the accounts server did not register a phone elsewhere for " + command.argument +
                                 (answer ? answer->refusal() : std::string()));
  }
  platform::Console::log("phone elsewhere " + answer->body["device_token"].get<std::string>());
  return ActionResult::success();
}

ActionResult CommandRunner::controlAccountsServer(const ShellCommand& command) {
  // Hold and release act directly on an object shared with the server, without a request, and so
  // need a server that the shell itself runs. The remaining steps are posted over the network like
  // any other call.
  if (command.text == "hold" || command.text == "release") {
    if (!accountsHolds_) return ActionResult::failure("the app reaches an accounts server the shell does not run");
    if (command.text == "hold") {
      accountsHolds_->holdNext(command.argument);
      return ActionResult::success();
    }
    // Release first lets go of replies already held. If there are none, the holds still waiting
    // for a matching request are dropped, so that they do not catch some later request by
    // surprise, and the failure lists their path parts in quotes.
    if (accountsHolds_->releaseHeld()) return ActionResult::success();
    std::string missed;
    for (const auto& part : accountsHolds_->forgetWaiting())
      missed += (missed.empty() ? "\"" : ", \"") + part + "\"";
    if (missed.empty()) return ActionResult::failure("the accounts server holds no reply");
    return ActionResult::failure("the accounts server holds no reply: no request's path contained " + missed +
                                 " since the hold, which is dropped");
  }
  const auto& kuid = command.argument;
  // Each step's control, and what it does, as a refusal says it.
  const std::map<std::string, std::pair<const char*, std::string>> steps = {
      {"unfinished-setup", {kUnfinishedSetupURL, "leave the set-up of " + kuid + " unfinished"}},
      {"sign-out", {kSignOutURL, "sign " + kuid + " out"}},
      {"password-policy", {kPoliciesURL, "set the password policy of " + kuid}},
      {"mfa-policy", {kPoliciesURL, "set the MFA policy of " + kuid}},
      {"add-session", {kSessionsURL, "add a session to " + kuid}},
      {"add-device", {kDevicesURL, "add a device to " + kuid}},
      {"add-recovery-number", {kRecoveryNumbersURL, "add a recovery number to " + kuid}},
      {"next-sign-in", {kNextSignInURL, "sign " + kuid + " in next"}},
      {"sample-accounts", {kSamplesURL, "add sample accounts"}},
  };
  const auto step = steps.find(command.text);
  // Every step needs a payload, which is posted unchanged. The password and MFA policies share one
  // address, so the payload has to tell them apart. In the table, the second text completes the
  // sentence "the accounts server did not ...".
  if (step == steps.end() || !command.payload) return ActionResult::failure("no such accounts-server step");
  const auto& [url, deed] = step->second;
  const auto answer = fetchJSON(jsonPost(url, *command.payload), *this);
  if (!answer || !answer->succeeded()) {
    return ActionResult::failure("the accounts server did not " + deed +
                                 (answer ? answer->refusal() : std::string()));
  }
  // Keyed on the answer and not on the step: whichever reply carries a list of kuids has it
  // printed. An entry that is not a string is shown as "?", because get<std::string>() would throw
  // on it.
  if (answer->body.contains("kuids") && answer->body["kuids"].is_array()) {
    std::string added;
    for (const auto& each : answer->body["kuids"])
      added += " " + (each.is_string() ? each.get<std::string>() : "?");
    platform::Console::log("sample accounts" + added);
  }
  return ActionResult::success();
}

ActionResult CommandRunner::tapNotification(const ShellCommand& command) {
  if (auto refused = noNotificationShown()) return *refused;
  // With `launches` the app is started afresh and finds the payload among its launch options.
  // Otherwise the running app gets the tap, which it takes only from the background.
  if (command.launches) {
    if (!relaunch_) return ActionResult::failure("this app cannot be started again");
    return relaunch_({{platform::ui::Application::kLaunchOptionsRemoteNotificationKey, *command.payload}});
  }
  if (!platform::ui::Application::shared().handleNotificationTap(*command.payload)) {
    return ActionResult::failure("the app is not in the background: push hands a push to the app in front");
  }
  return ActionResult::success();
}

ActionResult CommandRunner::givePushToken(const ShellCommand& command) {
  // Two hexadecimal digits make one byte, so half of kPushTokenDigits random bytes are drawn when
  // no token is given. A given token that does not decode leaves `token` empty and fails below.
  const auto token = command.argument.empty()
                         ? platform::crypto::secureRandomBytes(ShellCommand::kPushTokenDigits / 2)
                         : platform::crypto::Hex::decode(command.argument);
  // The phone keeps the new token before the app hears of it, so a failure to store it leaves the
  // app with the token it had.
  if (!token || !platform::notifications::RemoteNotificationRegistrar::replaceDeviceToken(*token)) {
    return ActionResult::failure("the phone could not keep a new push token");
  }
  platform::Console::log("push token " + platform::crypto::Hex::encode(*token));
  auto& application = platform::ui::Application::shared();
  // An app that has not registered is not told, and the command still succeeds, since the phone
  // now has the token.
  if (application.isRegisteredForRemoteNotifications()) application.handleDeviceToken(*token);
  return ActionResult::success();
}

ActionResult CommandRunner::allowNotifications(bool allowed) {
  platform::device::DeviceProfile::update([allowed](platform::device::DeviceSettings& settings) {
    // The permission's status and the user's own switch are changed in one update, so that the two
    // agree.
    settings.notifications.status =
        allowed ? platform::device::PermissionStatus::authorized : platform::device::PermissionStatus::denied;
    settings.notifications.userAllows = allowed;
  });
  return ActionResult::success();
}

ActionResult CommandRunner::lockOutOwnerCheck(bool lockedOut) {
  // The lockout is stored before the waiting check is denied, so code that runs on the denial
  // already finds the biometrics locked. Whether a check was waiting is not reported: the lockout
  // alone is a success.
  platform::device::DeviceProfile::update(
      [lockedOut](platform::device::DeviceSettings& settings) { settings.biometricsLockedOut = lockedOut; });
  // The attempt too many was the one waiting, if any.
  if (lockedOut) platform::auth::OwnerCheckPrompt::shared().answer(platform::device::OwnerCheckAnswer::deny);
  return ActionResult::success();
}

ActionResult CommandRunner::pullToRefresh() {
  // Looks for a scroll view that has a refresh control, so lists without one are passed over.
  // Nothing found and found but out of reach are answered separately below, as they call for
  // different next steps.
  const auto place = driver_.placeOf(
      [](const platform::ui::View& view) {
        const auto* list = dynamic_cast<const platform::ui::ScrollView*>(&view);
        return list && list->refreshControl();
      },
      "the list that refreshes when pulled");
  if (!place.view) return ActionResult::failure("no list on the screen refreshes when pulled");
  if (!place.reach) return place.reach;
  const auto list = std::static_pointer_cast<platform::ui::ScrollView>(place.view);
  // A list is pulled from its top: a person scrolled down drags it back up first.
  if (const auto offset = list->contentOffset(); offset.y > 0) list->drag({{offset.x, 0}});
  list->refreshControl()->pull();
  return ActionResult::success();
}

void CommandRunner::cutHeldReplies() {
  // Covers the same seven sources as settle(): five scripts, the feedback reports and the accounts
  // server. A source added there belongs here too, or its held replies would outlast the app run
  // they were meant for. Each pointer is null when the shell does not run that server.
  for (auto* script : {searchScript_, calloutScript_, widgetDataScript_, serviceDataScript_, fileScript_}) {
    if (script) script->cutHeld();
  }
  if (analytics_) analytics_->feedback().reportScript().cutHeld();
  if (accountsHolds_) accountsHolds_->cutHeld();
}

bool CommandRunner::settle(std::chrono::milliseconds limit) {
  // The sum is passed as a function because replies can become held while the app is settling.
  // With one held search reply and two held accounts replies it gives 3. Without it, a reply held
  // on purpose would look like unfinished work and use up the whole limit.
  return MainLoopPump::settle(limit, [this] {
    return (searchScript_ ? searchScript_->heldCount() : 0) +
           (calloutScript_ ? calloutScript_->heldCount() : 0) +
           (widgetDataScript_ ? widgetDataScript_->heldCount() : 0) +
           (serviceDataScript_ ? serviceDataScript_->heldCount() : 0) +
           (fileScript_ ? fileScript_->heldCount() : 0) +
           (analytics_ ? analytics_->feedback().reportScript().heldCount() : 0) +
           (accountsHolds_ ? accountsHolds_->heldCount() : 0);
  });
}

ActionResult CommandRunner::scriptSearch(const ShellCommand& command) {
  // The first flag that is set picks the script, and with none the command is for the search
  // itself. `contacts` leads to the service-data script.
  auto* const script = command.callouts     ? calloutScript_
                       : command.widgetData ? widgetDataScript_
                       : command.files      ? fileScript_
                       : command.contacts   ? serviceDataScript_
                                            : searchScript_;
  if (!script) return ActionResult::failure("the app reaches a search server the shell does not run");
  // "fail" and "hold" arrange what happens to the next reply. Any other word is taken as a
  // release, which fails when nothing is held.
  if (command.argument == "fail") {
    script->failNext(command.status);
  } else if (command.argument == "hold") {
    script->holdNext();
  } else if (!script->releaseHeld()) {
    return ActionResult::failure("the search server holds no reply");
  }
  return ActionResult::success();
}

ActionResult CommandRunner::scriptAnalytics(const ShellCommand& command) {
  if (!analytics_) return ActionResult::failure("the app reaches an analytics server the shell does not run");
  // The attachment failure is set on the feedback service itself, while hold and release go to its
  // report script, so the two can be arranged independently.
  if (command.argument == "attachment") {
    analytics_->feedback().failNextAttachment();
    return ActionResult::success();
  }
  auto& reports = analytics_->feedback().reportScript();
  if (command.argument == "hold") {
    reports.holdNext();
    return ActionResult::success();
  }
  if (command.argument == "release") {
    if (reports.releaseHeld()) return ActionResult::success();
    return ActionResult::failure("the analytics server holds no feedback report");
  }
  // Reached by any argument not handled above: it asks for the update screen, passing the
  // command's status on, and fails when no update is on offer.
  if (!analytics_->askForUpdateScreen(command.status)) {
    return ActionResult::failure("the analytics server offers no update");
  }
  return ActionResult::success();
}

ActionResult CommandRunner::scrollList(bool toEnd) {
  const auto place = driver_.placeOf(
      [](const platform::ui::View& view) {
        return dynamic_cast<const platform::ui::TableView*>(&view) != nullptr;
      },
      "the list");
  if (!place.view) return ActionResult::failure("no list is showing");
  if (!place.reach) return place.reach;
  const auto list = std::static_pointer_cast<platform::ui::ScrollView>(place.view);
  // Brings the content size up to date before the end is worked out from it.
  list->layoutIfNeeded();
  // A function, because rows loaded on the way change the content height. Content 2,000 high with
  // a bottom inset of 34 in an 800-high list ends at offset 1,234; content that fits would give a
  // negative number and is held at 0.
  const auto end = [&list] {
    return std::max(
        0.0, list->contentSize().height + list->adjustedContentInset().bottom - list->bounds().height());
  };
  // Each round moves at most one screen and then settles. With that end of 1,234, the offset goes
  // from 0 to 800, then to 1,234, and the third round finds it has arrived. If rows were added
  // meanwhile, the end is further on and the rounds continue.
  for (int screens = 0; screens < kMaxScrolledScreens; ++screens) {
    const auto offset = list->contentOffset();
    const double screen = list->bounds().height();
    const bool arrived = toEnd ? offset.y >= end() : offset.y <= 0;
    // Down, the finger drags once even when the whole list fits: its end may lie under the keyboard,
    // which a list that asks puts away as it is dragged.
    if (arrived && (screens > 0 || !toEnd)) return ActionResult::success();
    // Up to the top and no further: beyond it a list that refreshes would take the drag for a pull.
    list->drag({{offset.x, toEnd ? std::min(end(), offset.y + screen) : std::max(0.0, offset.y - screen)}});
    // The rows that came into view ask for more; what they add moves the end on.
    if (!settle(MainLoopPump::kSettleLimit)) return ActionResult::failure("the app was still busy while scrolling");
  }
  return ActionResult::failure("the list did not " + std::string(toEnd ? "end" : "reach its top") +
                               " after " + std::to_string(kMaxScrolledScreens) + " screens");
}

ActionResult CommandRunner::swipePager(bool toNext) {
  // A pager is a scroll view that turns by pages, or the view of a page controller turning sideways.
  const auto pages = [](const platform::ui::View& view) -> std::shared_ptr<platform::ui::PageViewController> {
    const auto owner = std::dynamic_pointer_cast<platform::ui::PageViewController>(view.owningViewController());
    const bool sideways = owner && owner->navigationOrientation() == platform::ui::PageNavigationOrientation::horizontal;
    // Views inside a page share its owner, so the controller is answered only for its own root
    // view. viewIfLoaded() is used because merely looking for a pager should not make a controller
    // load its view.
    return sideways && owner->viewIfLoaded().get() == &view ? owner : nullptr;
  };
  const auto isPager = [&pages](const platform::ui::View& view) {
    const auto* scroll = dynamic_cast<const platform::ui::ScrollView*>(&view);
    return (scroll && scroll->isPagingEnabled()) || pages(view);
  };
  // The finger lands on the front-most pager it reaches, wherever on the window it shows (the
  // settings' tour lies over the tabs as a screen of the tab bar's own).
  const auto place = driver_.placeOf(isPager, "the pager");
  if (!place.view) return ActionResult::failure("no pager is showing");
  // One shown under what covers it, as a panel's dimmed area, takes no finger.
  if (!place.reach) return place.reach;
  const auto& pager = place.view;
  // A page controller is asked to turn by itself and can say that there is no page that way. A
  // plain scroll view is dragged instead, and gives no such answer.
  if (const auto controller = pages(*pager)) {
    const auto direction = toNext ? platform::ui::PageNavigationDirection::forward
                                  : platform::ui::PageNavigationDirection::reverse;
    return controller->swipe(direction) ? ActionResult::success()
                                        : ActionResult::failure("the pager has no page that way");
  }
  const auto scroll = std::static_pointer_cast<platform::ui::ScrollView>(pager);
  scroll->layoutIfNeeded();
  const auto from = scroll->contentOffset();
  const double page = (toNext ? 1 : -1) * scroll->bounds().width();
  // The finger moves a page in steps; the pager settles on the page nearest where it lets go.
  std::vector<platform::ui::Point> offsets;
  // For a pager 375 wide at offset 0, moving on drags through 93.75, 187.5, 281.25 and 375; moving
  // back subtracts the same steps. The height offset stays as it was, so the drag is purely
  // sideways.
  for (const double part : {0.25, 0.5, 0.75, 1.0}) offsets.push_back({from.x + part * page, from.y});
  scroll->drag(offsets);
  return ActionResult::success();
}

ActionResult CommandRunner::typeTextedCode(const std::string& field) {
  const auto answer = fetchJSON(platform::net::URLRequest(kTextsURL), *this);
  // Fetched anew each time the command runs, so a message sent since the last time is taken into
  // account.
  if (!answer || !answer->succeeded() || !answer->body.contains("texts") || !answer->body["texts"].is_array()) {
    return ActionResult::failure("the accounts server did not list its text messages");
  }
  const auto& texts = answer->body["texts"];
  // is_object() has to come first, because value() throws on anything else. The list runs from
  // oldest to newest, so back() is the latest message, to whichever number it went.
  if (texts.empty() || !texts.back().is_object() || !texts.back().value("text", nlohmann::json()).is_string() ||
      !texts.back().value("number", nlohmann::json()).is_string()) {
    return ActionResult::failure("the accounts server has texted nothing");
  }
  const auto text = texts.back()["text"].get<std::string>();
  platform::Console::log("text to " + texts.back()["number"].get<std::string>() + ": " + text);
  // The code is the text's last run of digits.
  const auto end = text.find_last_of("0123456789");
  if (end == std::string::npos) return ActionResult::failure("the last text message carries no code");
  // Looks back from the last digit to the nearest character that is not one. In "Code 4821 sent"
  // the last digit is at 8 and the space before the code at 4, so four characters are taken from 5
  // on. If nothing but digits comes before, `start` is npos and the code begins at 0.
  const auto start = text.find_last_not_of("0123456789", end);
  const auto code = text.substr(start == std::string::npos ? 0 : start + 1, end - (start == std::string::npos ? 0 : start + 1) + 1);
  // Typed from FIELD on, as a person types it: the app moves the caret on for the next digits.
  return driver_.typeText(platform::ui::ViewQuery::any(field), code);
}

ActionResult CommandRunner::answerOwnerCheck(platform::device::OwnerCheckAnswer answer) {
  auto& prompt = platform::auth::OwnerCheckPrompt::shared();
  // The prompt can turn an answer down in two cases, and isWaiting() tells them apart: a check is
  // there but belongs to an app not in front, or there is no check at all.
  if (!prompt.answer(answer)) {
    return ActionResult::failure(prompt.isWaiting()
                                     ? "the device-owner check waiting is the app's, which is not in front"
                                     : "no device-owner check is waiting");
  }
  return ActionResult::success();
}

// With the clock at 70,000 ms and a step of 30,000 the remainder is 10,000, so 20,000 is answered
// and the clock would reach 90,000. From 90,000 the answer is a full 30,000. The step must not be
// zero, as it is the divisor.
std::chrono::milliseconds CommandRunner::untilNextMultiple(std::chrono::milliseconds step) const {
  // On a multiple already, the next one is a whole step on.
  return step - std::chrono::milliseconds(clock_.nowMilliseconds() % step.count());
}

ActionResult CommandRunner::advanceClock(std::chrono::milliseconds by) {
  // Compares with the time that is left instead of adding first, because the sum of the clock and
  // a very long duration could overflow. Landing exactly on the last millisecond is allowed.
  if (by.count() > kLatestWallTime - clock_.nowMilliseconds()) return beyondThePhonesClock();
  clock_.advance(by);
  return ActionResult::success();
}

ActionResult CommandRunner::setClock(std::int64_t wallTime) {
  // Both ends belong to the range. The check comes before anything changes, so a refused time
  // moves neither the wall clock nor the timers.
  if (wallTime < kEarliestWallTime || wallTime > kLatestWallTime) return beyondThePhonesClock();
  clock_.setMilliseconds(wallTime);
  // The phone runs on while a person sets it: what it redraws each second shows the new time.
  clock_.advanceMonotonic(kSecondOfSetting);
  return ActionResult::success();
}

ActionResult CommandRunner::beyondThePhonesClock() {
  return ActionResult::failure(
      "the phone's clock holds no such day: it runs from 1-1-1970 00:00 to 31-12-9999 "
      "23:59 UTC, and stays where it was");
}

ActionResult CommandRunner::enterBackground() {
  auto& application = platform::ui::Application::shared();
  // Refused when already there, so the app is not told twice that it went to the background.
  if (application.applicationState() == platform::ui::ApplicationState::background) {
    return ActionResult::failure("the app is already in the background");
  }
  application.enterBackground();
  return ActionResult::success();
}

ActionResult CommandRunner::enterForeground() {
  auto& application = platform::ui::Application::shared();
  // Only an app that is fully in the background can come forward; one in any other state is
  // refused.
  if (application.applicationState() != platform::ui::ApplicationState::background) {
    return ActionResult::failure("the app is not in the background");
  }
  application.enterForeground();
  return ActionResult::success();
}

ActionResult CommandRunner::quickAction(const ShellCommand& command) {
  const auto offered = IconQuickActions::offered();
  // Matched on the action's type, in full, and not on the title seen on the icon. That is why a
  // miss lists the types on offer, separated by commas, or "none".
  const auto item = std::find_if(offered.begin(), offered.end(),
                                 [&command](const auto& action) { return action.type == command.argument; });
  if (item == offered.end()) {
    std::string types;
    for (const auto& action : offered) types += (types.empty() ? "" : ", ") + action.type;
    return ActionResult::failure("the app's icon offers no quick action " + command.argument +
                                 " (it offers " + (types.empty() ? std::string("none") : types) + ")");
  }
  // A launch carries the chosen action in its launch options and returns at once, so the action is
  // not also handed to handleShortcutItem(). `offered` is this call's own copy, which keeps `item`
  // valid until the options are built.
  if (command.launches) {
    if (!relaunch_) return ActionResult::failure("this app cannot be started again");
    return relaunch_({{platform::ui::Application::kLaunchOptionsShortcutItemKey,
                     {{"type", item->type}, {"localizedTitle", item->localizedTitle}}}});
  }
  // A quick action is pressed on the home screen: the app comes to the front to take it.
  auto& application = platform::ui::Application::shared();
  if (application.applicationState() == platform::ui::ApplicationState::background)
    application.enterForeground();
  // Delivered after the app has come to the front, so its handler runs with the app in the
  // foreground. An app that was already in front takes the action where it is.
  application.handleShortcutItem(*item, {});
  return ActionResult::success();
}

ActionResult CommandRunner::openURL(const platform::URL& url) {
  // Whether the app handled it shows on its screen; declining a URL is the app's own answer.
  platform::ui::Application::shared().handleOpenURL(url, nlohmann::json::object());
  return ActionResult::success();
}

ActionResult CommandRunner::openFromPhoneSearch(const ShellCommand& command) {
  // Looked up before the app is started or brought forward, so an unknown title leaves the app as
  // it was.
  const auto entry = PhoneSearch::entryTitled(command.argument);
  if (!entry)
    return ActionResult::failure("the phone's search shows no entry of the app titled \"" + command.argument +
                                 "\"");
  auto& application = platform::ui::Application::shared();
  if (command.launches) {
    if (!relaunch_) return ActionResult::failure("this app cannot be started again");
    // The app starts with empty options, as from its icon, and gets the entry in the call below
    // once it is up. Quick actions and notifications differ: there the launch options carry the
    // item. A start that fails is answered as it is, and the entry is not delivered.
    if (auto started = relaunch_(nlohmann::json::object()); !started) return started;
  } else if (application.applicationState() == platform::ui::ApplicationState::background) {
    application.enterForeground();
  }
  // Whether the app took the entry up shows on its screen; one it does not take only comes up.
  application.handleContinueUserActivity(entry);
  return ActionResult::success();
}

}  // namespace deviceshell
