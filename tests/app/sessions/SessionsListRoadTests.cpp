#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/SessionStore.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace sessionstest {
namespace {

using Kind = localkelo::ActiveSession::Kind;

// Asha's sessions list on a fresh phone, opened from the map, with her tablet's mail app signed in
// beside the shell's sample sessions.
class SessionsListRoadTest : public shelltest::DemoScriptTest {
 protected:
  SessionsListRoadTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    server().addSession({"1001", Kind::mobileApp, "demo-tablet-mail", "cl-mail", "kelo mail", "demo-asha-tablet",
                         R"({"created_time":1700000050000,"location":"Pune"})"});
    bindAnalyticsSDK();
  }

  // Each step the shell ran, by its command, with the screen it printed after it.
  static std::vector<std::pair<std::string, std::string>> steps(const std::string& output) {
    std::vector<std::pair<std::string, std::string>> found;
    for (auto start = output.find("> "); start != std::string::npos;) {
      const auto lineEnd = output.find('\n', start);
      const auto next = output.find("\n> ", start);
      found.emplace_back(output.substr(start + 2, lineEnd - start - 2),
                         output.substr(lineEnd + 1, next == std::string::npos ? std::string::npos : next - lineEnd));
      start = next == std::string::npos ? next : next + 1;
    }
    return found;
  }
};

// A session signed out from a page of the list, and how the list was turned to that page.
struct SignOutOnPage {
  const char* turn;
  const char* chip;
  const char* title;
  Kind kind;
  const char* sessionId;
};

// Every page, turned to by a swipe or by its chip.
const SignOutOnPage kSignOutsOnEveryPage[] = {
    {"", "ALL", "Desk", Kind::web, "demo-web-chennai"},
    {"swipe left", "WEB", "Laptop", Kind::web, "demo-web-mumbai"},
    {"tap \"MOBILE APPS\"", "MOBILE APPS", "Kelo Mail", Kind::mobileApp, "demo-tablet-mail"},
    {"swipe left", "CONNECTED APPS", "Acme Tools", Kind::connectedApp, "demo-app-acme"},
};

// On every page a row's Sign out asks, and OK ends the session at the server; the row goes, and so
// does the session's card and pin on the map under the list, which opens again without it.
TEST_F(SessionsListRoadTest, EveryPagesSignOutEndsItsSessionEverywhereItShowed) {
  std::string road =
      "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\ntap coachMarkHint\ntap coachMarkHint\n"
      "tap \"Active sessions\"\nwait\ntap coachMarkHint\ntap buttonList\nwait\n";
  for (const auto& page : kSignOutsOnEveryPage) {
    if (*page.turn) road += std::string(page.turn) + "\n";
    road += "tap \"Sign out\" in \"" + std::string(page.title) + "\"\ntap OK\nwait\n";
  }
  road += "swipe down\nwait\ntap buttonList\nwait\n";

  const auto run = runRoad(road);

  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto shown = steps(run.output);
  auto step = shown.begin();
  const auto stepAfter = [&](const std::string& command) {
    while (step != shown.end() && step->first != command) ++step;
    return step == shown.end() ? std::string() : step->second;
  };
  for (const auto& page : kSignOutsOnEveryPage) {
    SCOPED_TRACE(page.title);
    const std::string title = "Label \"" + std::string(page.title) + "\"";
    const auto asked = stepAfter("tap \"Sign out\" in \"" + std::string(page.title) + "\"");
    EXPECT_NE(asked.find("Button \"" + std::string(page.chip) + "\" (selected)"), std::string::npos) << asked;
    const auto question = asked.substr(std::min(asked.size(), asked.find("PVPopUpAlertController (presented)")));
    EXPECT_NE(question.find(title), std::string::npos) << asked;
    EXPECT_NE(question.find("Label \"Sign this session out?\""), std::string::npos) << asked;
    const auto answered = stepAfter("tap OK");
    EXPECT_NE(answered.find("The session is signed out"), std::string::npos) << answered;
    EXPECT_EQ(answered.find(title), std::string::npos) << answered;
    EXPECT_FALSE(server().sessions().find(page.kind, "", page.sessionId));
  }
  const auto map = stepAfter("swipe down");
  const auto reopened = stepAfter("tap buttonList");
  EXPECT_NE(map.find("PVSessionsMapController"), std::string::npos) << map;
  EXPECT_NE(reopened.find("PVSessionListViewController (presented)"), std::string::npos) << reopened;
  for (const auto& page : kSignOutsOnEveryPage) {
    const std::string title = "Label \"" + std::string(page.title) + "\"";
    EXPECT_EQ(map.find(title), std::string::npos) << map;
    EXPECT_EQ(reopened.find(title), std::string::npos) << reopened;
  }
  EXPECT_NE(reopened.find("Label \"Kelo Keyvant (Current) (Primary)\""), std::string::npos) << reopened;
}

}  // namespace
}  // namespace sessionstest
