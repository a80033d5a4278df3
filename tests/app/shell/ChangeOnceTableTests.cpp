#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "tests/app/shell/TwoAccountRoadFixture.h"

namespace shelltest::changeonce {
namespace {

// What a running change shows over the screen that started it, or the words the shell refuses a
// tap with while it does.
constexpr const char* kOverlay = "Image loadMoreAnimation3 (animating)";
const std::vector<std::string> kRefusals = {"is covered by another view", "is disabled"};

const std::string kDrawerToRavi =
    "tap viewMultiAccount\nwait\ntap buttonTick in \"Ravi Kumar\"\ntap OK\nwait\n";
const std::string kDrawerToAsha =
    "tap viewMultiAccount\nwait\ntap buttonTick in \"Asha Rao\"\ntap OK\nwait\n";

// A change to the server that a control of Asha's starts, with the roads that reach the control
// again while the accounts server holds its reply.
struct RepeatedChange {
  std::string name;
  // From Asha's home to the control's screen, and what readies the control there.
  std::string open;
  std::string fill;
  // The taps that send the change; the first step of `again` reaches it once more.
  std::string send;
  std::string again;
  // The method and a part of the path the server receives the change by.
  std::string method;
  std::string pathPart;
  // Out of the control's screen and into it again: by its Back, by its Close (none: the screen
  // has no Close), to home.
  std::string back;
  std::string close;
  std::string reopen;
  std::string home;
  // Another tab, then a control that makes the same change elsewhere (none: the control itself
  // from home).
  std::string sibling;
  // What the server's answer leaves, said or shown: never twice.
  std::string answer;
  // From home to the control once the account was read again, where that shows the change taken
  // (none: as `open`).
  std::string openAgain;
};

// The ways a person reaches a control again while its change runs.
enum class Way { tapTwice, backAndAgain, closeAndAgain, otherTabAndSibling, drawerSwitch, background };

struct Cell {
  RepeatedChange change;
  Way way;
};

void PrintTo(const Cell& cell, std::ostream* out) {
  *out << cell.change.name << "/" << static_cast<int>(cell.way);
}

const std::string kRecovery = "tab Settings\nrow Recovery\nwait\n";
const std::string kSecurity = "tab Settings\nrow Security\n";

const RepeatedChange kChanges[] = {
    {"Passphrase", kRecovery + "tap \"Set passphrase\"\nwait\n", "type fieldPassphrase \"green river\"\n",
     "tap Save\n", "type fieldPassphrase \"blue harbour\"\ntap Save\n", "POST", "/passphrase", "back\n",
     "tap Close\n", "tap \"Set passphrase\"\nwait\n", "tab Home\n", "", "Passphrase saved",
     kRecovery + "tap \"Change passphrase\"\nwait\n"},
    {"RecoveryNumber", kRecovery + "tap \"Add number\"\nwait\n", "type phoneField \"201 555 0123\"\n",
     "tap buttonSave\n", "type phoneField \"201 555 0123\"\ntap buttonSave\n", "POST", "/mfamobile", "back\n",
     "tap close\n", "tap \"Add number\"\nwait\n", "tab Home\n", "", "", ""},
    {"MFASetUp", "tap Edit\nwait\n", "tap switchPasswordless\nwait\n", "tap SAVE\n",
     "tap switchPasswordless\nwait\ntap SAVE\n", "PUT", "/modeupdate", "", "tap nav_close\nwait\n",
     "tap Edit\nwait\n", "tap nav_close\nwait\n",
     "tab Settings\nrow Security\ntap switchDisableMFA\ntap \"TURN OFF\"\n", "", ""},
    {"MFAOff", kSecurity, "", "tap switchDisableMFA\ntap \"TURN OFF\"\n",
     "tap switchDisableMFA\ntap \"TURN OFF\"\n", "PUT", "/modeupdate", "back\n", "", "row Security\n",
     "tab Home\n", "tab Home\ntap Edit\nwait\ntap switchPasswordless\nwait\ntap SAVE\n", "", ""},
    {"SignInRestriction", kSecurity, "", "tap switchRestrictSignin\ntap \"RESTRICT NOW\"\n",
     "tap switchRestrictSignin\ntap \"RESTRICT NOW\"\n", "PUT", "/modeupdate", "back\n", "", "row Security\n",
     "tab Home\n", "", "", ""},
    {"Profile", "tab Settings\ntap \"Edit profile\"\nwait\n", "type fieldNickName \" R\"\n", "tap Save\n",
     "type fieldNickName \" R\"\ntap Save\n", "PUT", "/profile", "", "tap Close\n",
     "tap \"Edit profile\"\nwait\n", "tab Home\n", "", "", ""},
    {"Photo", "tab Settings\ntap viewimageUser\ntap Edit\nrow \"Choose from library\"\nwait\n", "",
     "photo PHOTO\n", "tap Edit\nrow \"Choose from library\"\nwait\nphoto PHOTO\n", "PUT", "/photo", "",
     "tap Close\n", "tap viewimageUser\n", "tap Close\ntab Home\n", "", "", ""},
};

const Way kWays[] = {Way::tapTwice,           Way::backAndAgain, Way::closeAndAgain,
                     Way::otherTabAndSibling, Way::drawerSwitch, Way::background};

// Every change and each way that leads to its control again: a way the control's screen does not
// offer (no Back, no Close) is no road.
std::vector<Cell> cells() {
  std::vector<Cell> all;
  for (const auto& change : kChanges) {
    for (const auto way : kWays) {
      if (way == Way::backAndAgain && change.back.empty()) continue;
      if (way == Way::closeAndAgain && change.close.empty()) continue;
      all.push_back({change, way});
    }
  }
  return all;
}

std::string replaced(std::string text, const std::string& from, const std::string& to) {
  for (auto at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size())) {
    text.replace(at, from.size(), to);
  }
  return text;
}

// The road between the change sent and its control reached again, and the control again.
std::string reachedAgain(const RepeatedChange& change, Way way) {
  switch (way) {
    case Way::tapTwice:
      return change.again;
    case Way::backAndAgain:
      return change.back + change.reopen + change.fill + change.again;
    case Way::closeAndAgain:
      return change.close + change.reopen + change.fill + change.again;
    case Way::otherTabAndSibling:
      if (!change.sibling.empty()) return "tab Apps\nwait\n" + change.home + change.sibling;
      return change.home + "tab Apps\nwait\ntab Home\n" + change.open + change.fill + change.again;
    case Way::drawerSwitch:
      return change.home + kDrawerToRavi + kDrawerToAsha +
             (change.openAgain.empty() ? change.open : change.openAgain) + change.fill + change.again;
    case Way::background:
      return "background\nforeground\nwait\n" + change.again;
  }
  return {};
}

class ChangeOnceTable : public TwoAccountRoadTest, public ::testing::WithParamInterface<Cell> {
 protected:
  // Asha and Ravi signed in, Asha current on her home: the phone each road starts from.
  static void SetUpTestSuite() {
    preparePhone<TwoAccountRoadTest>(std::string(kAshaSignsIn) + kRaviSignsIn + kChooseAsha);
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  // The changes the accounts server received of that method whose path holds `pathPart`.
  std::size_t received(const std::string& method, const std::string& pathPart) {
    const auto requests = kelo.accounts().requests();
    return static_cast<std::size_t>(std::ranges::count_if(requests, [&](const auto& request) {
      return request.method == method && request.path.find(pathPart) != std::string::npos;
    }));
  }

  // What the shell printed from the typed line `first` (counting from 0) up to the line `until`.
  static std::string printedFrom(const std::string& output, std::size_t first, const std::string& until) {
    std::vector<std::size_t> lines;
    for (std::size_t at = 0; at < output.size(); at = output.find('\n', at) + 1) {
      if (output.compare(at, 2, "> ") == 0) lines.push_back(at);
      if (output.find('\n', at) == std::string::npos) break;
    }
    if (first >= lines.size()) return {};
    const auto end = output.find("\n> " + until, lines[first]);
    return output.substr(lines[first], end == std::string::npos ? std::string::npos : end - lines[first]);
  }

  static std::size_t occurrences(const std::string& text, const std::string& part) {
    std::size_t found = 0;
    for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++found;
    return found;
  }
};

// Wherever a person reaches a control again while its change runs (the same screen, the screen
// opened anew, another tab's control of the same change, after a switch of accounts and back, after
// the app went to the background), the running change shows or the control is refused; the
// server receives the change once, and its answer is said at most once.
TEST_P(ChangeOnceTable, TheChangeRunsOnceWhereverItsControlIsReached) {
  const auto& [change, way] = GetParam();
  const std::string photo = scriptPath("demo-photo.png").string();
  const auto again = replaced(reachedAgain(change, way), "PHOTO", photo);
  const auto sent =
      replaced(change.open + change.fill + "accounts-server hold " + change.pathPart + "\n" + change.send,
               "PHOTO", photo);
  const auto run = typeAtShell(sent + again + "accounts-server release\nwait\nscreen\n");

  const auto meanwhile = printedFrom(run.output, static_cast<std::size_t>(std::ranges::count(sent, '\n')),
                                     "accounts-server release");
  const bool refused = std::ranges::any_of(
      kRefusals, [&](const std::string& refusal) { return meanwhile.find(refusal) != std::string::npos; });
  EXPECT_TRUE(refused || meanwhile.find(kOverlay) != std::string::npos)
      << "nothing showed the running change\n"
      << meanwhile;
  EXPECT_EQ(received(change.method, change.pathPart), 1u) << run.output;
  if (!change.answer.empty()) {
    EXPECT_LE(occurrences(lastStep(run.output, "screen"), "Label \"" + change.answer + "\""), 1u)
        << lastStep(run.output, "screen");
  }
}

std::string cellName(const ::testing::TestParamInfo<Cell>& info) {
  static const char* const kWayNames[] = {"TapTwice",           "BackAndAgain", "CloseAndAgain",
                                          "OtherTabAndSibling", "DrawerSwitch", "Background"};
  return info.param.change.name + kWayNames[static_cast<int>(info.param.way)];
}

INSTANTIATE_TEST_SUITE_P(Changes, ChangeOnceTable, ::testing::ValuesIn(cells()), cellName);

}  // namespace
}  // namespace shelltest::changeonce
