#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "localkelo/search/SearchService.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest::livescreens {
namespace {

// A push of one of Asha's sign-in attempts, whose request `rfid` describes, from `city`.
std::string signInPush(const std::string& rfid, const std::string& city) {
  return R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, )"
         R"("category": "SIGNIN_PUSH"}, "rfid": ")" +
         rfid + "&kuid=1001&city=" + city + "&browser=Chrome&os=Mac\"}\n";
}
// The request a cover's push asks about comes from a city named after the cell; a card shows the
// city with its first letter in capitals.
std::string coverCity(const std::string& tag) { return "Cover" + tag; }
std::string requestPush(const std::string& tag) {
  return signInPush("tokenid=rq-" + tag + "&url=https%3A%2F%2Faccounts.kelo.test", coverCity(tag));
}
// Asha's request to sign in by scanning the page's code (category 1) or by reading her own (2).
std::string optionsPush(const std::string& city, int category) {
  return signInPush("type=0&category=" + std::to_string(category), city);
}
std::string cardLine(const std::string& tag) { return "Label \"" + coverCity(tag) + ", Chrome, Mac\""; }

// What can come over a screen that takes live input.
struct Cover {
  const char* name;
  std::string (*comes)(const std::string& tag);
  // What shows once it came.
  std::string (*shows)(const std::string& tag);
  // Takes it away, before the card of the request that came with it when there is one.
  const char* goes;
  // Closes the card of the request that came with it; none: no request came.
  const char* cardAnswer;
  // The request is one waiting at the accounts server, which the card's answer reaches.
  bool asksServer;
  // Past the lock the way in it carried takes the person here: the screen does not come back.
  const char* landing;
};

std::string lockShows(const std::string&) { return "Label \"Keyvant is locked\""; }

const Cover kCovers[] = {
    {"LockAfterBackground",
     [](const std::string& tag) { return "background\n" + requestPush(tag) + "foreground\n"; }, lockShows,
     "owner-check allow\n", "tap Deny\n", true, nullptr},
    {"BackgroundAlone", [](const std::string&) { return std::string("background\n"); },
     [](const std::string&) { return std::string("Home screen"); }, "foreground\n", nullptr, false, nullptr},
    {"RequestCard", requestPush, cardLine, "", "tap Deny\n", true, nullptr},
    {"OptionsCard", [](const std::string& tag) { return optionsPush(coverCity(tag), 2); }, cardLine, "",
     "tap Close\n", false, nullptr},
    {"ShakeSheet", [](const std::string&) { return std::string("shake\n"); },
     [](const std::string&) { return std::string("ActionSheet"); }, "alert Cancel\n", nullptr, false,
     nullptr},
    // Last on the road: the way in replaces what was open.
    {"LockInFront", [](const std::string&) { return std::string("quick-action ViewAuthCodesAction\n"); },
     lockShows, "owner-check allow\n", nullptr, false, "Tab \"Authenticator\" (selected)"},
};

// What a screen takes in and acts on.
enum class Source { signInCode, otherServiceCode, speech };

// A screen that takes live input, opened from home.
struct LiveScreen {
  const char* name;
  Source source;
  std::string (*opens)(const std::string& tag);
  // What the person does for the screen before it is covered: says a first word.
  std::string (*before)(const std::string& tag);
  std::string (*fired)(const std::string& tag, bool covered);
  // What passes under a cover that would have ended what the screen took in before it.
  const char* underCover;
  // What the shell says of the source fired where nothing takes it in.
  const char* unheard;
  // What shows once the source was acted on, and the screen's own name.
  const char* acted;
  const char* shownAs;
  // What the servers or the phone keep once it was acted on (see CoveredLiveScreenTest::actedOn).
  std::string (*kept)(const std::string& tag);
  // What the person does afterwards to come back to home.
  const char* back;
  // Opened over a request's card, which keeps its place: another request's card and a way in wait
  // until it is answered.
  bool overOwnCard;
};

void PrintTo(const LiveScreen& screen, std::ostream* out) { *out << screen.name; }

std::string signInText(const std::string& tag, bool) {
  return "scan code=" + tag + "&url=https://accounts.kelo.test&kuid=1001\n";
}
std::string nothing(const std::string&) { return {}; }
std::string itself(const std::string& tag) { return tag; }
constexpr const char* kNoCamera = "error: no running camera sees the code";
constexpr const char* kScanner = "PVAuthCodeScanQRViewController";

const LiveScreen kScreens[] = {
    {"HomeScanner", Source::signInCode, [](const std::string&) { return std::string("tap Scan\n"); }, nothing,
     signInText, "", kNoCamera, "Label \"Success!\"", kScanner, itself, "", false},
    {"OptionsCardScanner", Source::signInCode,
     [](const std::string& tag) { return optionsPush(tag, 1) + "tap \"SCAN QR\"\n"; }, nothing, signInText,
     "", kNoCamera, "Label \"Success!\"", kScanner, itself, "", true},
    {"CodeScanner", Source::otherServiceCode,
     [](const std::string&) { return std::string("tab Authenticator\ntap Add\nrow 0\n"); }, nothing,
     [](const std::string& tag, bool) {
       return "scan \"otpauth://totp/" + tag + ":asha@kelo.test?secret=JBSWY3DPEHPK3PXP&issuer=" + tag +
              "\"\n";
     },
     "", kNoCamera, "Label \"New secret added\"", kScanner, itself, "tab Home\n", false},
    {"VoiceSearch", Source::speech,
     [](const std::string&) { return std::string("tap Search\ntap searchVoiceButton\n"); },
     [](const std::string& tag) { return "speak \"" + tag + " heard\"\n"; },
     [](const std::string& tag, bool covered) {
       return covered ? "speak \"" + tag + " covered\"\n" : "speak --final \"" + tag + " report\"\n";
     },
     // The silence that would hand over what was said.
     "clock +2\n", "error: no running speech recognition hears", "SearchResultsViewController",
     "KOSVoiceSearchVC", [](const std::string& tag) { return tag + " report"; }, "tap searchsdk-back\n",
     false},
};

// What one step of a cell stands for.
enum class Role { other, covers, firedCovered, lifted, firedUncovered };

struct Step {
  std::string line;
  Role role = Role::other;
  // What the shell printed for it: an error line, or the screen.
  std::string printed;
};

std::vector<Step> stepsOf(const std::string& commands, Role role) {
  std::vector<Step> steps;
  for (std::size_t at = 0; at < commands.size();) {
    const auto end = commands.find('\n', at);
    steps.push_back({commands.substr(at, end - at), role, {}});
    at = end + 1;
  }
  return steps;
}

// One screen met by one cover, on its part of the road.
struct Cell {
  const Cover* cover;
  std::string tag;
  std::vector<Step> steps;
  // No request card came over the screen: it waited for the screen's own.
  bool cardWaited = false;
  // The way in the cover carried took the person elsewhere before the screen could take anything.
  bool screenGone = false;

  std::vector<const Step*> withRole(Role role) const {
    std::vector<const Step*> found;
    for (const auto& step : steps) {
      if (step.role == role) found.push_back(&step);
    }
    return found;
  }
  // What was printed from the first step up to the first of `role` (or all of it).
  std::string printedBefore(Role role) const {
    std::string printed;
    for (const auto& step : steps) {
      if (step.role == role) break;
      printed += step.printed;
    }
    return printed;
  }
  std::string printedFrom(Role role) const {
    std::string printed;
    bool from = false;
    for (const auto& step : steps) {
      from = from || step.role == role;
      if (from) printed += step.printed;
    }
    return printed;
  }
};

Cell cellFor(const LiveScreen& screen, const Cover& cover) {
  Cell cell{&cover, {}, {}, false, false};
  std::string tag = std::string(screen.name).substr(0, 4) + std::string(cover.name).substr(0, 7);
  std::transform(tag.begin(), tag.end(), tag.begin(), [](unsigned char c) { return std::tolower(c); });
  cell.tag = tag;
  auto add = [&cell](const std::string& commands, Role role = Role::other) {
    auto steps = stepsOf(commands, role);
    cell.steps.insert(cell.steps.end(), steps.begin(), steps.end());
  };
  // Only a card waits for the screen's own: a lock still covers it.
  cell.cardWaited = screen.overOwnCard && cover.cardAnswer && *cover.goes == '\0';
  cell.screenGone = cover.landing && !screen.overOwnCard;
  add(screen.opens(tag) + screen.before(tag));
  add(cover.comes(tag), Role::covers);
  if (!cell.cardWaited) {
    add(screen.fired(tag, true), Role::firedCovered);
    add(screen.underCover);
    add(cover.goes, Role::lifted);
  }
  if (cover.cardAnswer && !screen.overOwnCard) add(cover.cardAnswer);
  add(screen.fired(tag, false), Role::firedUncovered);
  if (cover.landing) return cell;
  if (cover.cardAnswer && screen.overOwnCard) add(cover.cardAnswer);
  // The toasts of the cell go before the next one begins.
  add(screen.back + std::string("clock +5\n"));
  return cell;
}

// Splits what the typed shell printed into its steps: each begins with the line after "> ".
std::vector<std::pair<std::string, std::string>> printedSteps(const std::string& output) {
  std::vector<std::pair<std::string, std::string>> steps;
  for (auto at = output.find("> "); at != std::string::npos;) {
    const auto lineEnd = output.find('\n', at);
    const auto next = output.find("\n> ", lineEnd);
    const auto end = next == std::string::npos ? output.size() : next + 1;
    steps.emplace_back(output.substr(at + 2, lineEnd - at - 2),
                       output.substr(lineEnd + 1, end - lineEnd - 1));
    at = next == std::string::npos ? next : next + 1;
  }
  return steps;
}

bool shows(const std::string& printed, const std::string& text) {
  return printed.find(text) != std::string::npos;
}

// A screen that takes live input met by every cover, each cell on one road from the app's launch.
class CoveredLiveScreenTest : public DemoScriptTest, public testing::WithParamInterface<LiveScreen> {
 protected:
  // Asha on home, the app passcode on, a first code added (the codes' tour passed), the search data in.
  static constexpr const char* kPrepared =
      "tab Settings\nrow Security\ntap switchPassCode\nowner-check allow\n"
      "tab Authenticator\ntap Add\nrow 0\n"
      "scan \"otpauth://totp/Prepared:asha@kelo.test?secret=JBSWY3DPEHPK3PXP&issuer=Prepared\"\n"
      "tap coachMarkHint\ntap coachMarkHint\ntab Home\ntap Search\ntap searchsdk-back\n";

  CoveredLiveScreenTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    kelo.searchService().seedBeforeNextRequest(localkelo::SampleSearchData::seed);
    bindAnalyticsSDK();
  }
  ~CoveredLiveScreenTest() override { searchkit::KSSnackBar::reset(); }
  static void SetUpTestSuite() {
    preparePhone<CoveredLiveScreenTest>(std::string(kAshaOnHomeCommands) + kPrepared);
  }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  // What the cell's source led to, as the servers and the phone's stores keep it: the approvals of
  // the page's request `tag`, the codes of the service `tag`, the queries searched that begin with it.
  std::vector<std::string> actedOn(Source source, const std::string& tag) {
    std::vector<std::string> acted;
    switch (source) {
      case Source::signInCode:
        for (const auto& request : kelo.accounts().requests()) {
          const auto body = nlohmann::json::parse(request.body, nullptr, false);
          if (request.path.ends_with("/pushstatus") && body.is_object() &&
              body.value("/pushstatus/token_id"_json_pointer, std::string()) == tag) {
            acted.push_back(tag);
          }
        }
        break;
      case Source::otherServiceCode:
        for (const auto& secret : keyvant::AuthenticatorDataHandler::shared()->getAllAuthSecrets().value_or(
                 std::vector<std::shared_ptr<keyvant::PVAuthenticatorSecret>>{})) {
          if (secret->issuer == tag) acted.push_back(tag);
        }
        break;
      case Source::speech:
        // The results ask for their services a few at a time: one query, several searches.
        for (const auto& search : searches()) {
          const auto query = search.find("query");
          if (query != search.end() && query->second.starts_with(tag) &&
              std::find(acted.begin(), acted.end(), query->second) == acted.end()) {
            acted.push_back(query->second);
          }
        }
        break;
    }
    return acted;
  }
};

TEST_P(CoveredLiveScreenTest, TakesNothingWhileCoveredAndWorksOnceUncovered) {
  const auto& screen = GetParam();
  std::vector<Cell> cells;
  std::string road = "owner-check allow\n";
  for (const auto& cover : kCovers) {
    cells.push_back(cellFor(screen, cover));
    const auto& tag = cells.back().tag;
    if (screen.source == Source::signInCode) road += "attempt 1001 qr --token " + tag + " --no-push\n";
    if (cover.asksServer) road += "attempt 1001 push --token rq-" + tag + " --no-push\n";
  }
  const auto firstCellStep = stepsOf(road, Role::other).size();
  for (const auto& cell : cells) {
    for (const auto& step : cell.steps) road += step.line + "\n";
  }

  const auto run = typeAtShell(road);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.output;
  const auto printed = printedSteps(run.output);
  std::size_t next = firstCellStep;
  for (auto& cell : cells) {
    for (auto& step : cell.steps) {
      ASSERT_LT(next, printed.size()) << run.output;
      ASSERT_EQ(printed[next].first, step.line);
      step.printed = printed[next++].second;
    }
  }

  for (const auto& cell : cells) {
    const auto& cover = *cell.cover;
    SCOPED_TRACE(std::string(screen.name) + " x " + cover.name);
    const auto covered = cell.printedFrom(Role::covers);
    if (cell.cardWaited) {
      // Nothing came over the screen: it read what the person showed it, and the card came after.
      EXPECT_FALSE(shows(cell.printedBefore(Role::firedUncovered), cover.shows(cell.tag))) << covered;
    } else {
      EXPECT_TRUE(shows(cell.withRole(Role::covers).back()->printed, cover.shows(cell.tag))) << covered;
      EXPECT_EQ(cell.withRole(Role::firedCovered).front()->printed, std::string(screen.unheard) + "\n")
          << covered;
    }
    EXPECT_FALSE(shows(cell.printedBefore(Role::firedUncovered), screen.acted)) << covered;
    const auto uncovered = cell.printedFrom(Role::firedUncovered);
    if (cell.screenGone) {
      const auto landed = cell.withRole(Role::lifted).back()->printed;
      EXPECT_TRUE(shows(landed, cover.landing)) << landed;
      EXPECT_FALSE(shows(landed, screen.shownAs)) << landed;
      EXPECT_EQ(uncovered, std::string(screen.unheard) + "\n");
      EXPECT_EQ(actedOn(screen.source, cell.tag), std::vector<std::string>{});
      continue;
    }
    EXPECT_TRUE(shows(uncovered, screen.acted)) << uncovered;
    // A way in that waited for the screen's card lands once it is answered.
    if (cover.landing) {
      EXPECT_TRUE(shows(uncovered, cover.landing)) << uncovered;
    }
    // The request that came with the cover is still asked, once it can be.
    if (cover.cardAnswer) {
      EXPECT_TRUE(shows(covered, cardLine(cell.tag))) << covered;
    }
    EXPECT_EQ(actedOn(screen.source, cell.tag), std::vector<std::string>{screen.kept(cell.tag)});
  }
}

INSTANTIATE_TEST_SUITE_P(LiveScreens, CoveredLiveScreenTest, testing::ValuesIn(kScreens),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest::livescreens
