#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/device/DeviceSettings.h"
#include "platform/foundation/URL.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/Point.h"

namespace deviceshell {

// One line of the device shell, as a person types it or a script holds it:
//   tap TARGET | tab TITLE | tap-outside | longpress TARGET | type TARGET TEXT | row N|S.R|TEXT
//   item N|S.R | pick N|TEXT | segment N|TEXT | date D-M-YYYY | alert ACTION | back
//   swipe down|left|right|ROW | drag TARGET X,Y X,Y... | move ROW S.R
//   open-url URL | quick-action [--launch] TYPE | install-app SCHEME | push [--extension] JSON
//   tap-notification [--cold] JSON | scan TEXT | scan --image FILE
//   owner-check allow|deny|cancel|lockout|unlock | attempt KUID push|qr|totp|link [--token ID] [--no-push]
//   attempt-code ID CODE
//   clock +SECONDS | clock next SECONDS | clock D-M-YYYY HH:MM | time-zone ZONE
//   background | foreground | memory-warning | network online|offline | screen
//   notifications allow|deny | push-token [HEX]
//   wait [SECONDS] | help | quit | return | relaunch | photo FILE | texted-code FIELD
//   phone-elsewhere KUID [--passwordless] | accounts-server unfinished-setup|sign-out KUID
//   accounts-server hold PATH-PART | accounts-server release
//   pull-to-refresh | search-server [callout|widget-data|contacts] fail STATUS|hold|release
//   scroll-to-end | scroll-to-top | phone-search [--launch] TITLE
// An argument with blanks may be written in double quotes (with \" and \\ inside); the last
// argument of a command takes the rest of the line. A quoted row is always a text. A "#" after a
// blank, outside quotes, starts a comment that runs to the end of the line.
class ShellCommand {
 public:
  enum class Kind {
    tap,
    tab,
    tapOutside,
    longPress,
    type,
    row,
    item,
    pick,
    segment,
    date,
    alert,
    back,
    swipe,
    openURL,
    push,
    scan,
    ownerCheck,
    attempt,
    clock,
    background,
    foreground,
    memoryWarning,
    shake,
    network,
    reinstall,
    screen,
    wait,
    help,
    quit,
    pressReturn,
    relaunch,
    photo,
    textedCode,
    phoneElsewhere,
    accountsServer,
    pullToRefresh,
    key,
    speak,
    searchServer,
    scrollToEnd,
    drag,
    move,
    installApp,
    analyticsServer,
    scrollToTop,
    quickAction,
    phoneSearch,
    timeZone,
    tapNotification,
    notifications,
    pushToken,
    attemptCode,
  };

  // The most a push carries: `push` and `tap-notification` refuse a larger payload unread.
  static constexpr std::size_t kMaxPushPayloadBytes = 4096;
  // A push token's length in hexadecimal digits.
  static constexpr std::size_t kPushTokenDigits = 64;

  // Every command on a line of its own, with what it does.
  static std::string help();

  // Blank lines and lines whose first non-blank character is "#" hold no command.
  static bool holdsCommand(std::string_view line);
  // The command on `line`; absent, with why in `error`, when the line is not a well-formed one.
  static std::optional<ShellCommand> parse(std::string_view line, std::string& error);

  Kind kind = Kind::screen;
  // The view (tap, longpress, type, drag), the tab's title (tab), the row's text (row, pick), the
  // segment's title (segment), the day (date), the
  // action's title (alert), the
  // scanned text or the picture file (scan, photo), the account (attempt), the attempt's token id
  // (attempt-code), "online" or "offline"
  // (network), the field the texted code starts in (texted-code), the account or the part of a path
  // held (phone-elsewhere, accounts-server), "return" or "backspace" (key), "fail", "hold" or "release"
  // (search-server), "update-screen", "hold" or "release" (analytics-server), the URL scheme (install-app),
  // the quick action's type (quick-action), the title of the phone's search entry (phone-search), the time
  // zone's name (time-zone), "lockout" or "unlock" (owner-check), "allow" or "deny" (notifications), the new
  // push token in lower-case hexadecimal (push-token; empty: the push service makes one up).
  std::string argument;
  // What `type` types or `speak` says; the road of an attempt; the code `attempt-code` types; the
  // row text a `tap` looks in; the
  // text of the row a `swipe` or `move` takes when it is not named by its place; the accounts
  // server's step ("unfinished-setup", "sign-out", "hold" or "release").
  std::string text;
  // The points a `drag` goes through, in its target's coordinates.
  std::vector<platform::ui::Point> points;
  // The row (or item) by its place (a picker's or a segment's in `row`); absent when the row is
  // named by its text.
  std::optional<platform::ui::IndexPath> row;
  // Where `move` puts the row.
  std::optional<platform::ui::IndexPath> destination;
  std::optional<platform::URL> url;
  // The push payload, always a JSON object, and whether it goes to the notification extension.
  std::shared_ptr<const nlohmann::json> payload;
  bool toExtension = false;
  bool fromImageFile = false;
  // The token id an attempt is started under (absent: the server's own), and whether it is pushed.
  std::optional<std::string> tokenId;
  bool pushed = true;
  // Whether the account's phone elsewhere makes it passwordless.
  bool passwordless = false;
  // Whether the app is started anew from what the command hands it instead of reached running
  // (quick-action and phone-search with --launch, tap-notification with --cold).
  bool launches = false;
  // Whether `speak` gives the recognition its final result.
  bool isFinal = false;
  // The status the next search fails with (search-server fail); the prompt kind of the update
  // screen (analytics-server update-screen).
  int status = 0;
  // Whether `search-server` scripts the next callout requests instead of the searches.
  bool callouts = false;
  // Whether `search-server` scripts the next widget-data requests instead of the searches.
  bool widgetData = false;
  // Whether `search-server` scripts the next contacts pages instead of the searches.
  bool contacts = false;
  // Whether `search-server` scripts the next file downloads (a preview's) instead of the searches.
  bool files = false;
  platform::device::OwnerCheckAnswer answer = platform::device::OwnerCheckAnswer::allow;
  // How far the clock moves; how long `wait` may wait for the app to come to rest (absent: the
  // shell's own limit).
  std::optional<std::chrono::milliseconds> duration;
  // For `clock next`: the clock moves on to the next whole multiple of this since 1970.
  std::optional<std::chrono::milliseconds> alignment;
  // For `clock D-M-YYYY HH:MM`: the phone's date and time from now on, in milliseconds since 1970.
  std::optional<std::int64_t> wallTime;
};

}  // namespace deviceshell
