#include <gtest/gtest.h>

#include <initializer_list>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/search/SampleSearchData.h"
#include "search_ui/Views/KSSnackBar.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

// One command of the script and what the shell printed after it.
struct Step {
  std::string command;
  std::string shown;
};

std::vector<Step> stepsOf(const std::string& output) {
  std::vector<Step> steps;
  std::istringstream lines(output);
  for (std::string line; std::getline(lines, line);) {
    if (line.starts_with("> ")) {
      steps.push_back({line.substr(2), {}});
    } else if (!steps.empty()) {
      steps.back().shown += line + "\n";
    }
  }
  return steps;
}

// What the `occurrence`th step running `command` (0 the first) printed; empty, and a failure, when
// the script has no such step.
std::string shownAfter(const std::vector<Step>& steps, const std::string& command, int occurrence = 0) {
  int seen = 0;
  for (const auto& step : steps) {
    if (step.command == command && seen++ == occurrence) return step.shown;
  }
  ADD_FAILURE() << "no step " << occurrence << " of " << command;
  return {};
}

// Whether `text` holds `pieces` one after the other.
bool holdsInOrder(const std::string& text, std::initializer_list<std::string> pieces) {
  std::size_t from = 0;
  for (const auto& piece : pieces) {
    from = text.find(piece, from);
    if (from == std::string::npos) return false;
    from += piece.size();
  }
  return true;
}

constexpr const char* kMailRow = "longpress \"Elena.Adams@example.test\"";
constexpr const char* kArticleRow = "longpress \"security office report survey status policy\"";

// The quick-actions demo against servers that know what the shell's own know of the sample
// accounts.
class QuickActionsDemoTest : public DemoScriptTest {
 protected:
  QuickActionsDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    localkelo::SampleSearchData::seed(kelo.searchService());
    bindAnalyticsSDK();
  }
  ~QuickActionsDemoTest() override { searchkit::KSSnackBar::reset(); }
};

TEST_F(QuickActionsDemoTest, LongPressedResultsHandTheirActionsToTheAppsOfThePhone) {
  const auto run = runScript("demo-quick-actions.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto steps = stepsOf(run.output);

  // The mail's sheet: the row's copy, then Reply first and the open action last, and cancel.
  const auto sheet = shownAfter(steps, kMailRow);
  EXPECT_TRUE(holdsInOrder(sheet, {"ActionSheet", "Elena.Adams@example.test", "Action \"Reply\"",
                                   "Action \"Reply all\"", "Action \"Forward\"", "Action \"Open in Kelo"}))
      << sheet;
  EXPECT_NE(sheet.find("Action \"Cancel\" (cancel)"), std::string::npos) << sheet;
  // No mail app: the snackbar offers it, and its button hands the store's link to the phone, as
  // no screen of the app's tab shell presents the product sheet.
  const auto missing = shownAfter(steps, "alert Reply");
  EXPECT_NE(missing.find("Quillo app is not installed"), std::string::npos) << missing;
  EXPECT_EQ(missing.find("opens "), std::string::npos) << missing;
  EXPECT_TRUE(std::regex_search(shownAfter(steps, "tap \"INSTALL KELO\""),
                                std::regex("(^|\n)opened itms-apps://[^/\n]+/app/bars/id[0-9]+\n")))
      << shownAfter(steps, "tap \"INSTALL KELO\"");
  // With the mail app Reply opens the mail in it, for Ravi, in its account and folder.
  const auto replied = shownAfter(steps, "alert Reply", 1);
  EXPECT_TRUE(std::regex_search(
      replied,
      std::regex(
          "(^|\n)opened keloquillodetail://reply\\?kuid=1002&accId=[0-9]+&messageId=9[0-9]{5}&folderId=3\n")))
      << replied;
  // The copy opens the mail's callout, whose more button lists the same actions.
  const auto more = shownAfter(steps, "tap searchsdk-more");
  EXPECT_TRUE(holdsInOrder(more, {"QuilloCalloutViewController", "ActionSheet", "Action \"Reply\"",
                                  "Action \"Reply all\"", "Action \"Forward\"", "Action \"Open in Kelo"}))
      << more;

  // The colleague's call goes to the phone with her number's plus and digits.
  EXPECT_NE(shownAfter(steps, "alert \"Make a call\"").find("opened telprompt:+919840012345\n"),
            std::string::npos)
      << shownAfter(steps, "alert \"Make a call\"");
  // The article's address, copied, then opened in the browser.
  std::smatch copied;
  const auto copiedStep = shownAfter(steps, "alert \"Copy URL\"");
  ASSERT_TRUE(std::regex_search(copiedStep, copied, std::regex("(^|\n)copied (https://[^\n]+)\n")))
      << copiedStep;
  EXPECT_NE(shownAfter(steps, "alert \"Open in Safari\"").find("opened " + copied[2].str() + "\n"),
            std::string::npos)
      << shownAfter(steps, "alert \"Open in Safari\"");
  EXPECT_FALSE(shownAfter(steps, kArticleRow, 1).empty());
  // A chat's row opens the chat in the chat app at its time.
  EXPECT_TRUE(std::regex_search(shownAfter(steps, "tap \"report audit\""),
                                std::regex("(^|\n)opened kelojabbro://chat\\?CT_[0-9]#[0-9]+\n")))
      << shownAfter(steps, "tap \"report audit\"");
}

}  // namespace
}  // namespace shelltest
