#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

#include "deviceshell/ShellCommand.h"
#include "platform/ui/ActionResult.h"
#include "platform/ui/ScreenDriver.h"

namespace localkelo {
class AnalyticsService;
class ReplyHolds;
class SearchScript;
}

namespace platform {
class ManualClock;
}

namespace platform::ui {
class ScrollView;
}

namespace deviceshell {

class ExpandedNotification;

// Carries out the shell's commands on the running app and the device around it, as the person
// holding the phone would, then runs the main run loop until what they set off has ended, on every
// thread. Main thread only.
class CommandRunner {
 public:
  using Reinstall = std::function<platform::ui::ActionResult()>;
  // Ends the app and launches it again with the launch options given.
  using Relaunch = std::function<platform::ui::ActionResult(const nlohmann::json& launchOptions)>;

  // `notification` may be absent when the shell runs no notification extension; `reinstall`
  // when the shell cannot reinstall the app, `relaunch` when it cannot start it again. Each sends
  // the replies the scripted servers hold first: the app that ends waits for none of them.
  CommandRunner(platform::ManualClock& clock, ExpandedNotification* notification, Reinstall reinstall = {},
                Relaunch relaunch = {});
  // Its own reinstall and relaunch act on it.
  CommandRunner(const CommandRunner&) = delete;
  CommandRunner& operator=(const CommandRunner&) = delete;

  // Success, or why the command could not be carried out or the app did not come to rest after it
  // (within the seconds of `wait SECONDS`, else MainLoopPump::kSettleLimit). `help` and `quit` do nothing
  // here.
  platform::ui::ActionResult run(const ShellCommand& command);
  // The scripting of the shell's own search server; none when the app reaches other servers. A
  // reply it holds counts as at rest, so commands go on while it waits.
  void setSearchScript(localkelo::SearchScript* script) { searchScript_ = script; }
  // The same for its callout requests.
  void setCalloutScript(localkelo::SearchScript* script) { calloutScript_ = script; }
  // The same for its widget-data requests.
  void setWidgetDataScript(localkelo::SearchScript* script) { widgetDataScript_ = script; }
  // The same for its service-data requests (contacts pages among them).
  void setServiceDataScript(localkelo::SearchScript* script) { serviceDataScript_ = script; }
  // The same for the files its previews download.
  void setFileScript(localkelo::SearchScript* script) { fileScript_ = script; }
  // The shell's own analytics server; none when the app reaches other servers.
  void setAnalyticsService(localkelo::AnalyticsService* analytics) { analytics_ = analytics; }
  // The replies the shell's accounts server holds back; none when the app reaches other servers.
  void setAccountsHolds(localkelo::ReplyHolds* holds) { accountsHolds_ = holds; }
  // Until the app is at rest, the replies those scripts hold counted as rest (see MainLoopPump).
  bool settle(std::chrono::milliseconds limit);

 private:
  // Cuts short every reply the servers hold now, as the app that asked has ended: it never gets
  // them whole. The holds not yet taken stay, for the app started next.
  void cutHeldReplies();
  platform::ui::ActionResult dispatch(const ShellCommand& command);
  platform::ui::ActionResult tap(const std::string& target);
  platform::ui::ActionResult tapRow(const ShellCommand& command);
  // A press held on a row by its place or a text it shows, else on the target.
  platform::ui::ActionResult longPress(const ShellCommand& command);
  platform::ui::ActionResult push(const ShellCommand& command);
  platform::ui::ActionResult scan(const ShellCommand& command);
  // Starts the attempt through the accounts host's sign-in page routes and tells the console its
  // token id and, for QR and link, the command that answers it.
  platform::ui::ActionResult attempt(const ShellCommand& command);
  // Types the code on the sign-in page of the attempt and tells the console the page's answer.
  platform::ui::ActionResult typeCodeOnSignInPage(const ShellCommand& command);
  platform::ui::ActionResult typeTextedCode(const std::string& field);
  platform::ui::ActionResult registerPhoneElsewhere(const ShellCommand& command);
  // The accounts server's control the command names, for its account.
  platform::ui::ActionResult controlAccountsServer(const ShellCommand& command);
  // A person's tap on the notification of the command's push: the app in the background comes to
  // the front with it, or, cold, the phone launches the app from it.
  platform::ui::ActionResult tapNotification(const ShellCommand& command);
  // The phone's biometrics locked out after too many failed attempts, or unlocked again.
  static platform::ui::ActionResult lockOutOwnerCheck(bool lockedOut);
  // The push service gives the phone the command's push token, or one of its own, and hands it to
  // the app, which registered for it.
  static platform::ui::ActionResult givePushToken(const ShellCommand& command);
  // The person allows or denies the app's notifications in the phone's settings.
  static platform::ui::ActionResult allowNotifications(bool allowed);
  // Pulls down the front-most list a finger reaches that refreshes when pulled.
  platform::ui::ActionResult pullToRefresh();
  platform::ui::ActionResult scriptSearch(const ShellCommand& command);
  platform::ui::ActionResult scriptAnalytics(const ShellCommand& command);
  // Drags the front-most list a finger reaches a screen at a time, letting the app answer each step:
  // up until its end shows and the app adds no more rows, or down until its top shows.
  platform::ui::ActionResult scrollList(bool toEnd);
  // A person's drag of the pager showing by a page: left for the next page, right for the one before.
  platform::ui::ActionResult swipePager(bool toNext);
  platform::ui::ActionResult answerOwnerCheck(platform::device::OwnerCheckAnswer answer);
  platform::ui::ActionResult advanceClock(std::chrono::milliseconds by);
  // Like a person setting the phone's date and time: timers keep their own time, and run the
  // second the setting takes. Both refuse a time the phone's clock cannot hold.
  platform::ui::ActionResult setClock(std::int64_t wallTime);
  static platform::ui::ActionResult beyondThePhonesClock();
  // How far the clock is from the next whole multiple of `step` since 1970: a whole step when it
  // is on one.
  std::chrono::milliseconds untilNextMultiple(std::chrono::milliseconds step) const;
  platform::ui::ActionResult enterBackground();
  platform::ui::ActionResult enterForeground();
  platform::ui::ActionResult openURL(const platform::URL& url);
  // A press on a quick action the app's icon offers.
  platform::ui::ActionResult quickAction(const ShellCommand& command);
  // A tap on the app's entry in the phone's search: the app, started anew or brought to the front,
  // takes it up.
  platform::ui::ActionResult openFromPhoneSearch(const ShellCommand& command);
  // Hands the picture in `file` to the picture picker on top, as the person choosing it.
  platform::ui::ActionResult pickPhoto(const std::string& file);
  // Runs `action` on the app's screen, which a person can only touch while the app shows.
  template <class Action>
  platform::ui::ActionResult onAppScreen(Action&& action);

  platform::ManualClock& clock_;
  ExpandedNotification* notification_;
  Reinstall reinstall_;
  Relaunch relaunch_;
  platform::ui::ScreenDriver driver_;
  localkelo::SearchScript* searchScript_ = nullptr;
  localkelo::SearchScript* calloutScript_ = nullptr;
  localkelo::SearchScript* widgetDataScript_ = nullptr;
  localkelo::SearchScript* fileScript_ = nullptr;
  localkelo::SearchScript* serviceDataScript_ = nullptr;
  localkelo::AnalyticsService* analytics_ = nullptr;
  localkelo::ReplyHolds* accountsHolds_ = nullptr;
};

}  // namespace deviceshell
