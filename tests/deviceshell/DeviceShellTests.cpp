/*
 * Drives the device shell with short command scripts against a small sample app and compares the
 * exit status, the error text and the printed screens. A test hands its commands to the fixture's
 * runScript or runInteractive, then reads the returned status, errors and output, and where needed
 * what the fixture's app recorded. A script run echoes its commands after "> " and stops at the
 * first failing line, naming file and line; an interactive run echoes nothing, reports the failure
 * and goes on. firstScreen and listScreen build the expected screens, so a change in the printed
 * layout is made there. The fixture's device folder holds the files, device directories and
 * pictures that a test prepares before its run.
 */
#include <dlfcn.h>
#include <unistd.h>
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceLock.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/EchoedText.h"
#include "platform/foundation/Console.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "tests/deviceshell/ShellFixture.h"
#include "tests/platform/camera/QRCodePicture.h"

using deviceshell::DeviceShell;
using testing::HasSubstr;

namespace {

// The field while nothing is typed: the placeholder is printed in place of a quoted value. After
// "type name Ada" the same line reads TextField [name] "Ada" (editing).
const std::string kEmptyName = R"(TextField [name] placeholder "Name")";

// The sample's first screen, with the name field as shown and the status line when there is one.
std::string firstScreen(const std::string& nameField = kEmptyName, const std::string& status = "") {
  // The name field goes in between the question and the buttons, indented like them. An empty
  // status adds no line at all, while "Unlocked" adds a line Label "Unlocked" between the Scan
  // button and the navigation bar.
  return "NavigationController\n"
         "  FirstScreen\n"
         "    Label \"Who are you?\"\n"
         "    " +
         nameField +
         "\n"
         "    Button \"Next\"\n"
         "    Button \"Unlock\"\n"
         "    Button \"Scan\"\n" +
         (status.empty() ? "" : "    Label \"" + status + "\"\n") + "  NavigationBar \"Welcome\"\n";
}

// The sample's list, pushed for "Ada", with the row picked and the greeting when there are.
std::string listScreen(const std::string& title, int selectedRow = -1, const std::string& greeted = "") {
  // The title shows up only in the navigation bar, and the greeting stands above the table. That
  // is why the two are separate parameters although both are about a greeting.
  std::string screen = "NavigationController\n  ListScreen\n";
  if (!greeted.empty()) screen += "    Label \"" + greeted + "\"\n";
  screen += "    Table\n";
  const char* const people[] = {"Ann", "Bob", "Cy"};
  // Rows are numbered as section and row, with a single section 0. With selectedRow 1 the second
  // pass writes "Row 0.1 (selected)" and then Label "Bob"; the default -1 equals no index, so no
  // row is marked.
  for (int row = 0; row < 3; ++row) {
    screen += "      Row 0." + std::to_string(row) + (row == selectedRow ? " (selected)" : "") + "\n";
    screen += "        Label \"" + std::string(people[row]) + "\"\n";
  }
  // The back button carries the title of the screen below, which is the "Welcome" that firstScreen
  // prints in its navigation bar.
  return screen + "  NavigationBar \"" + title + "\"\n    BackButton \"Welcome\"\n";
}

// Adds nothing to the fixture. It gives the tests without parameters a suite name of their own,
// apart from the parameterised suites below.
class DeviceShellRun : public shelltest::ShellFixture {};

TEST_F(DeviceShellRun, TapsThroughBothScreensPrintingEachOne) {
  // The comment line and the blank line are part of the check: neither may be echoed, print a
  // screen or count as a command, so the expected output below has no trace of them.
  const auto run = runScript(
      "# name someone, greet them from the list, and come back\n"
      "type name Ada\n"
      "tap Next\n"
      "\n"
      "row Bob\n"
      "alert OK\n"
      "back\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The output is compared whole, so the order of each block counts. The alert is printed below
  // the list it covers, the row stays selected after the alert closes, and "(editing)" is gone
  // once the app has left the field and come back to it.
  EXPECT_EQ(run.output, firstScreen() +                                                          //
                            "> type name Ada\n" + firstScreen(R"(TextField [name] "Ada" (editing))") +  //
                            "> tap Next\n" + listScreen("Hello, Ada") +                          //
                            "> row Bob\n" + listScreen("Hello, Ada", 1) +                        //
                            "Alert \"Greet Bob?\"\n"
                            "  Action \"Cancel\" (cancel)\n"
                            "  Action \"OK\"\n"
                            "> alert OK\n" +
                            listScreen("Hello, Ada", 1, "Greeted Bob") +  //
                            "> back\n" + firstScreen(R"(TextField [name] "Ada")"));
}

TEST_F(DeviceShellRun, RowsAreFoundByTheirPlaceOrTheirText) {
  // "row 2" is short for row 2 of section 0, and Cy is the third person in the list, so all three
  // spellings have to raise the same alert.
  for (const auto* row : {"row 2", "row 0.2", "row Cy"}) {
    const auto run = runScript(std::string("tap Next\n") + row + "\nalert Cancel\n");

    EXPECT_EQ(run.status, DeviceShell::kSucceeded) << row << ": " << run.errors;
    EXPECT_THAT(run.output, HasSubstr("Alert \"Greet Cy?\"")) << row;
  }
}

// As some editors save a script: a byte-order mark before the first command, CRLF line ends.
TEST_F(DeviceShellRun, AScriptSavedWithAByteOrderMarkRunsAsWritten) {
  // The first three bytes are the UTF-8 byte-order mark. A hex escape runs on for as long as hex
  // digits follow, so it ends before the "t" of tap; a command starting with a letter from a to f
  // would need the literal split there.
  const auto run = runScript("\xEF\xBB\xBFtap Next\r\nrow Bob\r\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_EQ(run.errors, "");
  // The echo must hold neither the mark nor the carriage return, or this text would not match.
  // Without a typed name the list's title is plain "Hello".
  EXPECT_THAT(run.output, HasSubstr("> tap Next\n" + listScreen("Hello") + "> row Bob\n"));
}

TEST_F(DeviceShellRun, LaunchesTheAppAsThePhonesSystemDoes) {
  // The screen command after quit is there to be skipped: had it run, its echo and a second screen
  // would follow "> quit".
  const auto run = runScript("quit\nscreen\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_EQ(run.output, firstScreen() + "> quit\n") << "nothing runs after quit";
  // The whole list is compared, so a callback that comes twice, is missing or is out of order
  // fails the test.
  EXPECT_EQ(app->events, (std::vector<std::string>{"didFinishLaunching with 1 window", "didBecomeActive",
                                                   "willTerminate"}));
  // An ASSERT rather than an EXPECT, because the next line reads through the token and must not
  // run when there is none.
  ASSERT_TRUE(app->deviceToken) << "registering for remote notifications reaches the registrar";
  EXPECT_EQ(app->deviceToken->size(), 32U);
}

TEST_F(DeviceShellRun, TypedLinesThatFailAreReportedAndTheShellGoesOn) {
  // Three lines fail in three ways: an unknown word, a payload that is JSON but not an object, and
  // a target that is not on screen. "tap Next" then shows that the shell still works, and "tap
  // Unlock" must not run after quit.
  const auto run = runInteractive("frobnicate\npush [1]\ntap Nowhere\ntap Next\nquit\ntap Unlock\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded);
  EXPECT_EQ(run.errors,
            "error: unknown command \"frobnicate\"\n"
            "error: push: the payload must be a JSON object\n"
            "error: nothing visible matches \"Nowhere\"\n");
  // Two screens only, the one at launch and the one after "tap Next": a failed line prints its
  // error and does not show the screen again.
  EXPECT_EQ(run.output, firstScreen() + listScreen("Hello"));
}

// One script that has to fail at a known line. The name becomes part of the test's name, so it
// must be unique in the suite and made of letters and digits.
struct FailingStep {
  const char* name;
  std::string script;
  // Counted from 1 with comment lines included: in "# first\nscreen\nfrobnicate" the failing line
  // is 3.
  int line;
  // Matched as a substring, so it may stop early. The unreadable picture's reason ends after
  // "code.pgm: " and leaves open what follows.
  std::string reason;
  std::string screen;  // what is printed after the failure
  // A line that is no command is bad input, as a bad option is.
  int status = DeviceShell::kStepFailed;
};

// GoogleTest prints the parameter through this operator; without it a failure would show the
// struct as a dump of bytes.
std::ostream& operator<<(std::ostream& stream, const FailingStep& each) { return stream << each.name; }

class DeviceShellFailingStep : public shelltest::ShellFixture,
                               public testing::WithParamInterface<FailingStep> {};

TEST_P(DeviceShellFailingStep, StopsTheScriptWithTheLineAndTheScreen) {
  const auto& step = GetParam();
  // The added screen command must never run. It is what shows that the script stopped, because its
  // echo would otherwise come last in the output.
  const auto run = runScript(step.script + "\nscreen\n");

  EXPECT_EQ(run.status, step.status);
  std::istringstream lines(step.script);
  std::string failing;
  for (int line = 0; line < step.line; ++line) std::getline(lines, failing);
  // The error has the form path:line: command: reason, for example the script's path, then ":2:
  // row 7: row 0.7 does not exist".
  EXPECT_THAT(run.errors, HasSubstr(scriptPath().string() + ":" + std::to_string(step.line) + ": " + failing +
                                    ": " + step.reason));
  // The failing command is echoed before it is carried out, and the screen after it is the one it
  // left unchanged. Comparing the end of the output also rules out anything printed later.
  const auto ending = "> " + failing + "\n" + step.screen;
  EXPECT_TRUE(run.output.ends_with(ending)) << run.output << "\ndoes not end with\n" << ending;
}

// The cases that expect kBadInput hold lines the shell cannot make sense of, whatever is on
// screen. The others are well-formed commands that the app's present state or the shell's options
// refuse, and they keep the default kStepFailed. A case that goes to the background expects "Home
// screen" in place of the app's screen.
INSTANTIATE_TEST_SUITE_P(
    Steps, DeviceShellFailingStep,
    testing::Values(
        FailingStep{"NothingMatchesTheTarget", "tap Nowhere", 1, "nothing visible matches \"Nowhere\"",
                    firstScreen()},
        FailingStep{"UnknownCommandAfterAComment", "# first\nscreen\nfrobnicate", 3,
                    "unknown command \"frobnicate\"", firstScreen(), DeviceShell::kBadInput},
        FailingStep{"MalformedPush", "push {\"aps\": ", 1, "push: the payload is not valid JSON",
                    firstScreen(), DeviceShell::kBadInput},
        FailingStep{"RepeatedFlag", "push --extension --extension {}", 1, "push takes --extension once",
                    firstScreen(), DeviceShell::kBadInput},
        FailingStep{"NoOwnerCheckWaiting", "owner-check allow", 1, "no device-owner check is waiting",
                    firstScreen()},
        FailingStep{"NoCameraRunning", "scan kuid=42", 1, "no running camera sees the code", firstScreen()},
        FailingStep{"UnreadablePicture", "scan --image /nonexistent/code.pgm", 1,
                    "no code read from /nonexistent/code.pgm: ", firstScreen()},
        FailingStep{"RowThatDoesNotExist", "tap Next\nrow 7", 2, "row 0.7 does not exist",
                    listScreen("Hello")},
        FailingStep{"NoRowShowsTheText", "tap Next\nrow Dave", 2, "no visible row shows \"Dave\"",
                    listScreen("Hello")},
        FailingStep{"NoRowShowsTheTextOfATap", "tap Next\ntap Bob in Dave", 2,
                    "no visible row shows \"Dave\"", listScreen("Hello")},
        FailingStep{"TapTargetOutsideTheRow", "tap Next\ntap Next in Bob", 2,
                    "\"Next\" is not in the row showing \"Bob\"", listScreen("Hello")},
        FailingStep{"TextOutsideATable", "row Who are you?", 1, "no visible row shows \"Who are you?\"",
                    firstScreen()},
        FailingStep{"NoTable", "row 1", 1, "no table is showing", firstScreen()},
        FailingStep{"NoAlert", "alert OK", 1, "no alert is showing", firstScreen()},
        FailingStep{"NothingToGoBackTo", "back", 1, "there is no screen to go back to", firstScreen()},
        FailingStep{"NotATextField", "type Next hello", 1, "\"Next\" is not a text field", firstScreen()},
        FailingStep{"TapWhileInTheBackground", "background\ntap Next", 2, "the app is in the background",
                    "Home screen\n"},
        FailingStep{"BackgroundTwice", "background\nbackground", 2, "the app is already in the background",
                    "Home screen\n"},
        FailingStep{"ForegroundWhileShowing", "foreground", 1, "the app is not in the background",
                    firstScreen()},
        FailingStep{"PushWithoutAnExtension", "push --extension {}", 1,
                    "push --extension needs the shell started with --extension PATH", firstScreen()},
        FailingStep{"ReinstallOfAnAppThatCannot", "reinstall", 1, "this app cannot be reinstalled",
                    firstScreen()},
        FailingStep{"RelaunchOfAnAppThatCannot", "relaunch", 1, "this app cannot be started again",
                    firstScreen()},
        FailingStep{"PhotoWithoutAPicker", "photo picture.png", 1, "no picture picker is showing",
                    firstScreen()},
        FailingStep{"NotificationTappedWhileTheAppShows", "tap-notification {}", 1,
                    "the app is not in the background: push hands a push to the app in front", firstScreen()},
        FailingStep{"ColdNotificationOfAnAppThatCannotStart", "tap-notification --cold {}", 1,
                    "this app cannot be started again", firstScreen()}),
    [](const auto& info) { return std::string(info.param.name); });

// A command whose argument is bytes a Latin-1 terminal or script sends, which are not UTF-8.
struct ForeignBytesStep {
  const char* name;
  // The whole command as sent, with the foreign bytes already in place. It serves both as the
  // script and as the text looked for in the output and the errors.
  std::string line;
  // Runs the case with the default options instead of withoutServers(), for commands that talk to
  // one of the shell's servers.
  bool needsServers = false;
};

std::ostream& operator<<(std::ostream& stream, const ForeignBytesStep& each) { return stream << each.name; }

class DeviceShellForeignBytes : public shelltest::ShellFixture,
                                public testing::WithParamInterface<ForeignBytesStep> {};

// Carried out or refused at its line in words; never an end of the shell without a word.
TEST_P(DeviceShellForeignBytes, AreRefusedAtTheirLineOrUsed) {
  const auto& step = GetParam();
  const auto run =
      runScript(step.line + "\nscreen\n", step.needsServers ? deviceshell::ShellOptions{} : withoutServers());

  if (run.status == DeviceShell::kSucceeded) {
    EXPECT_EQ(run.errors, "");
  } else {
    EXPECT_THAT(run.status, testing::AnyOf(DeviceShell::kStepFailed, DeviceShell::kBadInput));
    // The error shows the command as EchoedText renders it, not the raw bytes, so the expected
    // text goes through the same function.
    EXPECT_THAT(run.errors,
                HasSubstr(scriptPath().string() + ":1: " + deviceshell::EchoedText::of(step.line) + ": "));
  }
  // The echo in the output, unlike the one in the error, repeats the line byte for byte. This is
  // checked on both outcomes, so the command was at least reached.
  EXPECT_THAT(run.output, HasSubstr("> " + step.line + "\n"));
}

// Neither byte can occur anywhere in valid UTF-8, so no command can take the pair for a character.
const std::string kForeign = "\xff\xfe";

// A command that takes several arguments has one case for each place the bytes can reach: attempt
// is tried with them as the account, as the road and as the token. In the JSON payloads they stand
// inside a quoted string, so nothing but the bytes is wrong with the JSON.
INSTANTIATE_TEST_SUITE_P(
    Commands, DeviceShellForeignBytes,
    testing::Values(
        ForeignBytesStep{"Tap", "tap " + kForeign}, ForeignBytesStep{"TapInRow", "tap Next in " + kForeign},
        ForeignBytesStep{"Tab", "tab " + kForeign}, ForeignBytesStep{"LongPress", "longpress " + kForeign},
        ForeignBytesStep{"TypeIntoForeignTarget", "type " + kForeign + " x"},
        ForeignBytesStep{"TypeForeignText", "type name " + kForeign},
        ForeignBytesStep{"Row", "row " + kForeign}, ForeignBytesStep{"Item", "item " + kForeign},
        ForeignBytesStep{"Pick", "pick " + kForeign}, ForeignBytesStep{"Alert", "alert " + kForeign},
        ForeignBytesStep{"Swipe", "swipe " + kForeign}, ForeignBytesStep{"Move", "move " + kForeign + " 0.1"},
        ForeignBytesStep{"Drag", "drag " + kForeign + " 1,1 2,2"},
        ForeignBytesStep{"OpenURL", "open-url " + kForeign},
        ForeignBytesStep{"InstallApp", "install-app " + kForeign},
        ForeignBytesStep{"Push", "push {\"text\":\"" + kForeign + "\"}"},
        ForeignBytesStep{"Scan", "scan " + kForeign},
        ForeignBytesStep{"ScanImage", "scan --image " + kForeign},
        ForeignBytesStep{"OwnerCheck", "owner-check " + kForeign},
        ForeignBytesStep{"AttemptForAccount", "attempt " + kForeign + " push", true},
        ForeignBytesStep{"AttemptRoad", "attempt 1001 " + kForeign, true},
        ForeignBytesStep{"AttemptToken", "attempt 1001 push --token " + kForeign, true},
        ForeignBytesStep{"PhoneElsewhere", "phone-elsewhere " + kForeign, true},
        ForeignBytesStep{"AccountsServer", "accounts-server unfinished-setup " + kForeign, true},
        ForeignBytesStep{"AccountsServerSignOut", "accounts-server sign-out " + kForeign, true},
        ForeignBytesStep{"AccountsServerDevice", "accounts-server add-device 1001 " + kForeign, true},
        ForeignBytesStep{"AccountsServerPolicy",
                         "accounts-server mfa-policy 1001 {\"allowed_modes\":\"" + kForeign + "\"}"},
        ForeignBytesStep{"TapNotification", "tap-notification {\"text\":\"" + kForeign + "\"}"},
        ForeignBytesStep{"TimeZone", "time-zone " + kForeign},
        ForeignBytesStep{"SearchServer", "search-server " + kForeign, true},
        ForeignBytesStep{"AnalyticsServer", "analytics-server " + kForeign, true},
        ForeignBytesStep{"TextedCode", "texted-code " + kForeign, true},
        ForeignBytesStep{"Clock", "clock " + kForeign}, ForeignBytesStep{"Network", "network " + kForeign},
        ForeignBytesStep{"Wait", "wait " + kForeign}, ForeignBytesStep{"Key", "key " + kForeign},
        ForeignBytesStep{"Speak", "speak " + kForeign}, ForeignBytesStep{"Photo", "photo " + kForeign}),
    [](const auto& info) { return std::string(info.param.name); });

// Whatever stands at the path, a script that cannot be read is no script that passed.
TEST_F(DeviceShellRun, AScriptThatCannotBeReadDoesNotStart) {
  // The second name is a folder. On Linux a folder can be opened for reading and fails only when
  // it is read, so checking the open alone would let it pass as an empty script.
  std::filesystem::create_directory(device.path() / "scripts");
  for (const auto* name : {"missing.txt", "scripts"}) {
    auto options = withoutServers();
    options.script = device.path() / name;

    // The typed input is empty, which leaves the script named in the options as the only source of
    // commands.
    const auto run = runInteractive("", options);

    EXPECT_EQ(run.status, DeviceShell::kCannotStart) << name;
    EXPECT_EQ(run.errors, "error: cannot read the script " + options.script->string() + "\n");
    EXPECT_EQ(run.output, "") << name;
    EXPECT_TRUE(app->events.empty()) << name << ": the app is not launched";
  }
}

TEST_F(DeviceShellRun, PushReachesTheAppDelegate) {
  // The line end is a literal of its own because a raw string would keep \n as a backslash and an
  // n.
  const auto run = runScript(R"(push {"aps": {"alert": "Hi"}, "kuid": "42"})"
                             "\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // Compared as parsed JSON, so the payload's spacing does not count, but "42" has to stay a
  // string. The nested braces become objects because nlohmann::json reads a list of pairs that
  // each begin with a string as an object.
  EXPECT_EQ(app->pushes, (std::vector<nlohmann::json>{{{"aps", {{"alert", "Hi"}}}, {"kuid", "42"}}}));
}

TEST_F(DeviceShellRun, ATappedNotificationBringsTheAppToTheFrontWithItsPush) {
  // The app has to be in the background first, since tap-notification is refused while the app
  // shows.
  const auto run = runScript("background\ntap-notification {\"aps\": {\"alert\": \"Hi\"}}\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // The tap alone has to bring the app's screen back in place of "Home screen"; the script has no
  // foreground command.
  EXPECT_TRUE(run.output.ends_with("> tap-notification {\"aps\": {\"alert\": \"Hi\"}}\n" + firstScreen()))
      << run.output;
  EXPECT_EQ(app->pushes, (std::vector<nlohmann::json>{{{"aps", {{"alert", "Hi"}}}}}));
}

TEST_F(DeviceShellRun, OpenedURLsReachTheAppDelegate) {
  const auto run = runScript("open-url kkvmdm://oauthredirect?code=a1\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // Looked for among the events because the launch callbacks are recorded in the same list.
  EXPECT_THAT(app->events, testing::Contains("openURL kkvmdm://oauthredirect?code=a1"));
}

TEST_F(DeviceShellRun, BackgroundShowsTheHomeScreenUntilTheAppComesBack) {
  const auto run = runScript("background\nforeground\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // While the app is in the background the shell prints "Home screen" alone, with nothing of the
  // app below it.
  EXPECT_EQ(run.output, firstScreen() + "> background\nHome screen\n> foreground\n" + firstScreen());
  // didBecomeActive comes twice, at launch and on the return. The script has no quit, so
  // willTerminate shows that reaching its end closes the app in the same way.
  EXPECT_EQ(app->events,
            (std::vector<std::string>{"didFinishLaunching with 1 window", "didBecomeActive",
                                      "didEnterBackground", "didBecomeActive", "willTerminate"}));
}

struct ClockCase {
  const char* name;
  const char* script;
  // Whether "Half a minute passed" is to stand on the screen at the end of the script.
  bool fired;
};

std::ostream& operator<<(std::ostream& stream, const ClockCase& each) { return stream << each.name; }

class DeviceShellClock : public shelltest::ShellFixture, public testing::WithParamInterface<ClockCase> {};

TEST_P(DeviceShellClock, RunsTheTimersThatBecameDue) {
  const auto run = runScript(GetParam().script);

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // When the timer is not to fire, the status passed is empty and firstScreen leaves the line out,
  // so an early firing fails the comparison too.
  EXPECT_TRUE(run.output.ends_with(firstScreen(kEmptyName, GetParam().fired ? "Half a minute passed" : "")))
      << run.output;
}

// The timer is due at 30 seconds. 29.999 falls a millisecond short, 30 itself counts as due, and
// separate advances add up, as 29 + 1 reaches 30. The wait commands must leave the timer unfired.
INSTANTIATE_TEST_SUITE_P(Advances, DeviceShellClock,
                         testing::Values(ClockCase{"NotYet", "clock +29.999\n", false},
                                         ClockCase{"Exactly", "clock +30\n", true},
                                         ClockCase{"InSteps", "clock +29\nclock +1\n", true},
                                         ClockCase{"WaitingIsNotTime", "wait 0.05\nwait\n", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The answer is both the argument of owner-check and the name of the test, so it has to be a
// single plain word. The status is the line the app shows once it has its answer.
struct OwnerCheckCase {
  const char* answer;
  const char* status;
};

class DeviceShellOwnerCheck : public shelltest::ShellFixture,
                              public testing::WithParamInterface<OwnerCheckCase> {};

TEST_P(DeviceShellOwnerCheck, AnswersThePendingEvaluation) {
  // The tap has to come first: owner-check is refused when no evaluation is waiting.
  const auto run = runScript(std::string("tap Unlock\nowner-check ") + GetParam().answer + "\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // The waiting check is printed below the app's screen, which has not changed yet. Once answered
  // it is gone, and only the app's status line tells the outcome.
  EXPECT_EQ(run.output, firstScreen() +                                                                //
                            "> tap Unlock\n" + firstScreen() + "OwnerCheck \"Unlock the sample\"\n" +  //
                            "> owner-check " + GetParam().answer + "\n" +
                            firstScreen(kEmptyName, GetParam().status));
}

// A refusal and a cancel reach the app with different numbers, so answering one in place of the
// other would show in the status line.
INSTANTIATE_TEST_SUITE_P(Answers, DeviceShellOwnerCheck,
                         testing::Values(OwnerCheckCase{"allow", "Unlocked"},
                                         OwnerCheckCase{"deny", "Refused -1"},
                                         OwnerCheckCase{"cancel", "Refused -2"}),
                         [](const auto& info) { return std::string(info.param.answer); });

TEST_F(DeviceShellRun, ScannedTextsAndPicturesReachTheRunningCamera) {
  const std::string otpauth = "otpauth://totp/Kelo:ada@kelo.test?secret=JBFHX9CSUMMI2IFV&issuer=Kelo";
  const auto picture = device.path() / "code.pgm";
  // The stream is a temporary that closes at the end of this statement, so the picture is complete
  // on disk before the shell reads it.
  std::ofstream(picture, std::ios::binary) << cameratest::QRCodePicture::greyMap({otpauth});

  // The tap comes before both scans because scan is refused while no camera is running. The camera
  // has to go on running after the first code for the second one to arrive.
  const auto run = runScript("tap Scan\nwait\nscan kuid=42&code=7\nscan --image " + picture.string() + "\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_THAT(run.output,
              HasSubstr("> scan kuid=42&code=7\n" + firstScreen(kEmptyName, "Scanned kuid=42&code=7")));
  // The second text replaces the first: the expected screen has a single status line, so a
  // leftover from the earlier scan would fail here.
  EXPECT_TRUE(run.output.ends_with(firstScreen(kEmptyName, "Scanned " + otpauth))) << run.output;
}

// The notification extension library built for the host's tests, and what it wrote down.
std::string extensionTranscript() {
  // RTLD_NOLOAD gives a handle only if the library is already in the process. The function
  // therefore reads the copy the shell used and never loads a fresh one with nothing written down.
  void* library = ::dlopen(DEVICE_TEST_NOTIFICATION_EXTENSION, RTLD_NOW | RTLD_NOLOAD);
  if (!library) return "(not loaded)";
  using Transcript = const char* (*)();
  const auto transcript = reinterpret_cast<Transcript>(::dlsym(library, "recording_extension_transcript"));
  // The text is copied before the dlclose below, because the pointer leads into the library and
  // may dangle once the library is unloaded.
  std::string text = transcript ? transcript() : "(no transcript)";
  ::dlclose(library);
  return text;
}

TEST_F(DeviceShellRun, PushToTheExtensionShowsTheNotificationAndHandsItTheTappedAction) {
  auto options = withoutServers();
  options.extension = DEVICE_TEST_NOTIFICATION_EXTENSION;
  // The payload is split over two literals but holds no line break, since a script ends a command
  // at the end of its line.
  const std::string push =
      R"(push --extension {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, )"
      R"("category": "SIGNIN_PUSH"}, "rfid": "tokenid=t1"})";

  const auto run = runScript(push + "\ntap Allow\n", options);

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  // The notification is printed below the app's screen, which stays as it was. After "tap Allow"
  // only the app's screen is left, so the action closed the notification and did not reach the
  // app's own buttons.
  EXPECT_EQ(run.output, firstScreen() + "> " + push + "\n" + firstScreen() +
                            "Notification \"Sign-in attempt\"\n"
                            "  Body \"Chrome on Mac\"\n"
                            "  Action \"Allow\"\n"
                            "  Action \"Deny\" (destructive)\n"
                            "> tap Allow\n" +
                            firstScreen());
  // Read after the run has ended, so the library must still be loaded then; otherwise the text
  // would be "(not loaded)" and the match would fail.
  EXPECT_THAT(extensionTranscript(), HasSubstr("notification push-1 | Sign-in attempt | Chrome on Mac"));
  EXPECT_THAT(extensionTranscript(), HasSubstr("action Allow on push-1"));
  // Asks the notification centre directly, because the printed notification alone does not show
  // that the push was delivered to the app. The size is asserted first so that front() is never
  // called on an empty list.
  const auto delivered = platform::notifications::UserNotificationCenter::current().deliveredNotifications();
  ASSERT_EQ(delivered.size(), 1U) << "the push was delivered to the app's notifications";
  EXPECT_EQ(delivered.front().request.identifier, "push-1");
}

// With the app's notifications denied in the phone's settings the phone shows none, to expand or to
// tap; allowed again, a push shows as before.
TEST_F(DeviceShellRun, NotificationsDeniedShowNoneUntilAllowedAgain) {
  auto options = withoutServers();
  // Needed even for the denied runs: without an extension, push --extension is refused for that
  // reason and the text about denied notifications would not appear.
  options.extension = DEVICE_TEST_NOTIFICATION_EXTENSION;
  const std::string push =
      R"({"aps": {"alert": {"title": "Sign-in attempt"}, "category": "SIGNIN_PUSH"}, "rfid": "tokenid=t3"})";

  const auto denied = runScript("notifications deny\npush --extension " + push + "\n", options);
  // The same refusal by the other road, a tap on a notification from the home screen. It goes to
  // the background first, or the command would fail because the app is in front.
  const auto untapped = runScript("notifications deny\nbackground\ntap-notification " + push + "\n", options);
  // Denies and allows within one run, so the push shows that the second setting took the place of
  // the first.
  const auto allowed =
      runScript("notifications deny\nnotifications allow\npush --extension " + push + "\n", options);

  EXPECT_EQ(denied.status, DeviceShell::kStepFailed);
  EXPECT_THAT(denied.errors, HasSubstr("the app's notifications are denied: the phone shows none of them"));
  EXPECT_EQ(untapped.status, DeviceShell::kStepFailed);
  EXPECT_THAT(untapped.errors, HasSubstr("the app's notifications are denied: the phone shows none of them"));
  EXPECT_EQ(allowed.status, DeviceShell::kSucceeded) << allowed.errors;
  EXPECT_THAT(allowed.output, HasSubstr("Notification \"Sign-in attempt\""));
}

// An expanded notification lies over the app: nothing behind it is in reach until one of its
// actions or a tap beside it closes it.
TEST_F(DeviceShellRun, AnExpandedNotificationCoversTheAppUntilATapBesideItClosesIt) {
  auto options = withoutServers();
  options.extension = DEVICE_TEST_NOTIFICATION_EXTENSION;
  const std::string push =
      R"(push --extension {"aps": {"alert": {"title": "Sign-in attempt"}, "category": "SIGNIN_PUSH"}, )"
      R"("rfid": "tokenid=t2"})";
  // There is no Body line here, since this payload has a title only. The two actions come with the
  // category.
  const std::string covered =
      "Notification \"Sign-in attempt\"\n"
      "  Action \"Allow\"\n"
      "  Action \"Deny\" (destructive)\n";
  // Some of these would fail on the first screen anyway: it has no table for "row 0" and nothing
  // to go back to. Expecting the text about the covering notification shows that the cover is
  // checked before the command's own conditions.
  for (const auto* behind : {"tap Next", "tab Welcome", "type name Ada", "row 0", "back", "pick 0"}) {
    const auto run = runScript(push + "\n" + behind + "\n", options);

    EXPECT_EQ(run.status, DeviceShell::kStepFailed) << behind;
    EXPECT_THAT(run.errors, HasSubstr(std::string(behind) +
                                      ": the expanded notification covers the app: tap one of its actions, or "
                                      "tap-outside"));
    // The refused command leaves the notification open, so it is still printed below an unchanged
    // app screen.
    EXPECT_TRUE(run.output.ends_with("> " + std::string(behind) + "\n" + firstScreen() + covered)) << run.output;
  }

  // The same "type name Ada" that was refused above has to work once tap-outside has closed the
  // notification.
  const auto run = runScript(push + "\ntap-outside\ntype name Ada\n", options);

  EXPECT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_TRUE(run.output.ends_with("> tap-outside\n" + firstScreen() + "> type name Ada\n" +
                                   firstScreen(R"(TextField [name] "Ada" (editing))")))
      << run.output;
}

TEST_F(DeviceShellRun, ANamedDeviceKeepsWhatTheAppStoredAcrossRuns) {
  auto phone = withoutServers();
  phone.deviceDirectory = device.path() / "phone";
  auto otherPhone = withoutServers();
  otherPhone.deviceDirectory = device.path() / "other-phone";

  runScript("quit\n", phone);
  // Copied at once, because the next run puts its own token into app->deviceToken.
  const auto firstToken = app->deviceToken;
  runScript("quit\n", phone);
  const auto secondToken = app->deviceToken;
  runScript("quit\n", otherPhone);

  ASSERT_TRUE(firstToken);
  EXPECT_EQ(secondToken, firstToken);
  // By now the app holds the token of the third run, on the other phone. Two device directories
  // must not share what is stored in them.
  EXPECT_NE(app->deviceToken, firstToken);
  // The test never makes this folder itself, so the shell has to create a device directory that
  // does not exist yet.
  EXPECT_TRUE(std::filesystem::is_directory(*phone.deviceDirectory));
}

// A download cut by the app's end (up to 256 MiB) would stay in the caches for good: the next
// launch removes it, and only what a run that ended left.
TEST_F(DeviceShellRun, ALaunchRemovesTheDownloadsOfRunsThatEnded) {
  auto phone = withoutServers();
  phone.deviceDirectory = device.path() / "phone";
  const auto caches = *phone.deviceDirectory / "App" / "Library" / "Caches";
  // The files have to be there before the launch, and the shell has not yet made this phone's
  // folders, so the whole path is created here.
  std::filesystem::create_directories(caches);
  // The number after "download-" is a process id. This one is the largest 32-bit signed value, far
  // above any id Linux gives out, so no running process can own the file.
  const auto ended = caches / "download-2147483647-cut000";
  // Carries the id of the test process itself, which is certain to be running while the shell
  // looks at the folder.
  const auto running = caches / ("download-" + std::to_string(::getpid()) + "-under0");
  // Begins like a download but has no process id in its name, so the clean-up must not take it for
  // one.
  const auto other = caches / "download-notes.txt";
  for (const auto& file : {ended, running, other}) std::ofstream(file) << "part of a file";

  const auto run = runScript("quit\n", phone);

  ASSERT_EQ(run.status, DeviceShell::kSucceeded) << run.errors;
  EXPECT_FALSE(std::filesystem::exists(ended));
  EXPECT_TRUE(std::filesystem::exists(running)) << "a running process's download stays";
  EXPECT_TRUE(std::filesystem::exists(other));
}

TEST_F(DeviceShellRun, AttemptStartsASignInElsewhereAndPrintsWhatThePhoneIsToReceive) {
  std::string console;
  // The attempts write to the platform's console and not to the run's output, so a sink set before
  // the run gathers their lines. It adds the line ends that the expected texts below count on.
  platform::Console::setSink([&console](std::string_view line) { console += std::string(line) + "\n"; });
  // The last account does not exist and fails on purpose, so a failed step is the expected status.
  // It has to come last, because a script stops at its first failure.
  const auto run = runScript(
      "attempt 1001 qr --token t-qr --no-push\n"
      "attempt 1002 link --token t-link\n"
      "attempt 1001 push\n"
      "attempt 9999 push\n",
      deviceshell::ShellOptions{});

  EXPECT_EQ(run.status, DeviceShell::kStepFailed) << run.errors;
  // The second line is itself a shell command that carries the attempt to the phone: a scan for
  // the qr road and an open-url for the link road. The token given with --token appears in both
  // lines.
  EXPECT_THAT(console, HasSubstr("attempt t-qr\nscan code=t-qr&url=https://accounts.kelo.test&kuid=1001\n"));
  EXPECT_THAT(console,
              HasSubstr("attempt t-link\n"
                        "open-url kkvmdm://signin?code=t-link&url=https://accounts.kelo.test&kuid=1002\n"));
  // A push attempt has a token id of the server's own and no text to scan.
  EXPECT_THAT(console, testing::ContainsRegex("attempt [0-9a-f]{24}\n"));
  // The reason ends with the server's own words, so the error tells an unknown account from a
  // server that did not answer.
  EXPECT_THAT(run.errors,
              HasSubstr("attempt 9999 push: the accounts server did not start an attempt for 9999: No such account"));
}

TEST_F(DeviceShellRun, ErrorLinesShowControlBytesAsTextAndCutALongEcho) {
  const std::string pasted(5000, 'x');
  // Typed rather than scripted, because a script would end at the first of the two errors. Both
  // hex escapes stop where they should, as neither "[" nor "N" is a hex digit.
  const auto run = runInteractive("tap \x1b[2J\x07Nowhere\ntap " + pasted + "\nquit\n");

  EXPECT_EQ(run.status, DeviceShell::kSucceeded);
  std::istringstream lines(run.errors);
  std::string escaped;
  std::string cut;
  std::getline(lines, escaped);
  std::getline(lines, cut);
  // In the raw string \x1b is four visible characters. Only the two control bytes are rewritten;
  // the printable "[2J" after the first stays as it is.
  EXPECT_EQ(escaped, R"(error: nothing visible matches "\x1b[2J\x07Nowhere")");
  // The limit covers all the text after "error: ", not just the pasted part. The line is therefore
  // kLimit + 10 characters long, 7 for the prefix and 3 for the dots, and the closing quote is cut
  // off with the rest.
  EXPECT_EQ(cut.size(), std::string("error: ").size() + deviceshell::EchoedText::kLimit + std::string("...").size());
  EXPECT_TRUE(cut.ends_with("xxx...")) << cut;
}

// The directory is described by functions because the folder it goes in belongs to a running test
// and does not exist yet when the cases are listed. The reason is a function too, since one of
// them contains the path that was made.
struct UnusableDevice {
  const char* name;
  // The device directory, made in the test's own folder.
  std::function<std::filesystem::path(const std::filesystem::path& folder)> make;
  // Why, for the directory made.
  std::function<std::string(const std::filesystem::path& directory)> why;
};

std::ostream& operator<<(std::ostream& stream, const UnusableDevice& each) { return stream << each.name; }

class DeviceShellUnusableDevice : public shelltest::ShellFixture,
                                  public testing::WithParamInterface<UnusableDevice> {};

TEST_P(DeviceShellUnusableDevice, IsRefusedBeforeTheAppStartsWithOneLine) {
  auto options = withoutServers();
  // Called once, and the result is kept in the options. The expected error below is built from
  // that same path.
  options.deviceDirectory = GetParam().make(device.path());

  const auto run = runInteractive("quit\n", options);

  EXPECT_EQ(run.status, DeviceShell::kCannotStart);
  // Compared whole, up to a single line end, so the refusal can neither spread over more lines nor
  // be followed by a second error.
  EXPECT_EQ(run.errors, "error: cannot use " + options.deviceDirectory->string() + " as the device directory: " +
                            GetParam().why(*options.deviceDirectory) + "\n");
  EXPECT_EQ(run.output, "");
  EXPECT_TRUE(app->events.empty()) << "the app is not launched";
}

INSTANTIATE_TEST_SUITE_P(
    Directories, DeviceShellUnusableDevice,
    testing::Values(
        // Folder modes do not hold the superuser back; a folder of the kernel's own does.
        UnusableDevice{"AFolderItCannotWriteIn",
                       [](const std::filesystem::path& folder) {
                         if (::geteuid() == 0) return std::filesystem::path("/proc");
                         const auto locked = folder / "locked";
                         std::filesystem::create_directories(locked);
                         // Read and execute without write: the folder can still be entered and
                         // listed, so the refusal comes only when something is to be created in
                         // it.
                         std::filesystem::permissions(locked, std::filesystem::perms::owner_read |
                                                                  std::filesystem::perms::owner_exec);
                         return locked;
                       },
                       [](const std::filesystem::path&) -> std::string {
                         // Has to follow the same choice as the function above. For the superuser
                         // the directory is /proc, where making a new entry fails with "No such
                         // file or directory" instead of a refused permission.
                         return ::geteuid() == 0 ? "No such file or directory" : "Permission denied";
                       }},
        UnusableDevice{"AFolderWhoseAppIsAFile",
                       [](const std::filesystem::path& folder) {
                         std::filesystem::create_directories(folder / "phone");
                         // The device directory itself is usable, but a plain file stands where
                         // the app's folder belongs. The reason therefore names the path of App
                         // and not the directory that was passed.
                         std::ofstream(folder / "phone" / "App") << "not a folder";
                         return folder / "phone";
                       },
                       [](const std::filesystem::path& directory) { return (directory / "App").string() + " is not a folder"; }},
        UnusableDevice{"AFile",
                       [](const std::filesystem::path& folder) {
                         std::ofstream(folder / "phone.txt") << "not a folder";
                         return folder / "phone.txt";
                       },
                       [](const std::filesystem::path&) -> std::string { return "Not a directory"; }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceShellRun, ADeviceDirectoryAnotherShellHoldsIsRefused) {
  auto options = withoutServers();
  options.deviceDirectory = device.path() / "phone";
  std::filesystem::create_directories(*options.deviceDirectory);
  std::string error;
  // The lock is held by the test's own process, the same one that runs the shell below, so it has
  // to keep out a second holder within one process as well.
  auto held = deviceshell::DeviceLock::take(*options.deviceDirectory, error);
  ASSERT_TRUE(held) << error;

  const auto refused = runInteractive("quit\n", options);
  EXPECT_EQ(refused.status, DeviceShell::kCannotStart);
  EXPECT_EQ(refused.errors,
            "error: " + options.deviceDirectory->string() + " is the device directory of another shell still running\n");
  EXPECT_TRUE(app->events.empty()) << "the app is not launched";

  // Gives the lock back. The next run uses the same options, so its success shows that the refusal
  // came from the lock alone and left nothing behind.
  held.reset();
  EXPECT_EQ(runInteractive("quit\n", options).status, DeviceShell::kSucceeded) << "the phone is free again";
}

TEST_F(DeviceShellRun, AnExtensionThatCannotBeLoadedIsRefusedAtStart) {
  // A file that exists but is no library, beside a path with nothing there: the loader refuses the
  // two for different reasons, and both must end in the same kind of error.
  const auto text = device.path() / "extension.txt";
  std::ofstream(text) << "no library";
  for (const auto& library : {device.path() / "missing.so", text}) {
    // Adds the library's path to any failure in this pass; the checks below do not all name it
    // themselves.
    SCOPED_TRACE(library);
    auto options = withoutServers();
    options.extension = library;

    const auto run = runInteractive("quit\n", options);

    EXPECT_EQ(run.status, DeviceShell::kCannotStart);
    // Stops at the colon, since the reason that follows differs between the two files.
    EXPECT_THAT(run.errors, HasSubstr("error: the notification extension " + library.string() + " cannot be loaded: "));
    // One line end in all: whatever reason follows the colon must stay on the error's single line.
    EXPECT_EQ(std::count(run.errors.begin(), run.errors.end(), '\n'), 1) << run.errors;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(app->events.empty()) << "the app is not launched";
  }
}

}  // namespace
