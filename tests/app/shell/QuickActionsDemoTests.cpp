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
constexpr const char* kMailSubject = "Label \"follow invoice report & update ticket report webinar\"";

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

  // The mail's sheet: the row's copy above its actions, Reply first and the open action last.
  const auto sheet = shownAfter(steps, kMailRow);
  EXPECT_TRUE(
      holdsInOrder(sheet, {"ActionSheet\n  TableViewController\n", kMailSubject, "Elena.Adams@example.test",
                           "Action \"Cancel\" (cancel)\n  Action \"Reply\" (picture searchsdk-reply-mail)\n"
                           "  Action \"Reply all\" (picture searchsdk-replyall-mail)\n"
                           "  Action \"Forward\" (picture searchsdk-forward-mail)\n"
                           "  Action \"Open in Kelo Quillo\" (picture searchsdk-service-quillo-colored)\n"}))
      << sheet;
  // No mail app: the snackbar offers it, and its button hands the store's link to the phone, as
  // no screen of the app's tab shell presents the product sheet.
  const auto missing = shownAfter(steps, "alert Reply");
  EXPECT_TRUE(
      holdsInOrder(missing, {"Overlay\n  Label \"Quillo app is not installed\"\n  Button \"INSTALL KELO\""}))
      << missing;
  EXPECT_EQ(missing.find("opens "), std::string::npos) << missing;
  const auto offered = shownAfter(steps, "tap \"INSTALL KELO\"");
  EXPECT_TRUE(
      std::regex_search(offered, std::regex("^opens (itms-apps://[^/\n]+/app/bars/id[0-9]+)\nopened \\1\n")))
      << offered;
  // With the mail app Reply opens the mail in it, for Ravi, in its account and folder.
  const auto replied = shownAfter(steps, "alert Reply", 1);
  EXPECT_TRUE(std::regex_search(
      replied,
      std::regex("^opens keloquillodetail://reply\\?kuid=1002&accId=1000&messageId=9[0-9]{5}&folderId=3\n"
                 "opened keloquillodetail://")))
      << replied;
  // The copy opens the mail's callout, whose more button lists the same actions in that order.
  const auto callout = shownAfter(steps, "row 0.0");
  EXPECT_TRUE(holdsInOrder(callout, {"QuilloCalloutViewController\n", kMailSubject})) << callout;
  EXPECT_EQ(callout.find("ActionSheet"), std::string::npos) << callout;
  const auto more = shownAfter(steps, "tap searchsdk-more");
  EXPECT_TRUE(holdsInOrder(
      more,
      {"QuilloCalloutViewController", "ActionSheet\n  Action \"Cancel\" (cancel)\n",
       "  Action \"Reply\" (picture searchsdk-reply-mail)\n  Action \"Reply all\" (picture searchsdk-replyall-mail)\n"
       "  Action \"Forward\" (picture searchsdk-forward-mail)\n",
       "  Action \"Open in Kelo Quillo\" (picture searchsdk-service-quillo-colored)\n"}))
      << more;

  // A chat's row opens the chat in the chat app at its time.
  EXPECT_TRUE(
      std::regex_search(shownAfter(steps, "row 1.0"),
                        std::regex("^opens kelojabbro://chat\\?CT_[0-9]#[0-9]+\nopened kelojabbro://")))
      << shownAfter(steps, "row 1.0");
  // The colleague's call goes to the phone with her number's plus and digits.
  const auto call = shownAfter(steps, "alert \"Make a call\"");
  EXPECT_TRUE(call.starts_with("opens telprompt:+919840012345\nopened telprompt:+919840012345\n")) << call;
  // The article's address, copied, then opened in the browser.
  const auto copied = shownAfter(steps, "alert \"Copy URL\"");
  std::smatch address;
  ASSERT_TRUE(
      std::regex_search(copied, address, std::regex("^copied (https://[^\n]+/help/article-[0-9]+[^\n]*)\n")))
      << copied;
  EXPECT_EQ(copied.find("opens "), std::string::npos) << copied;
  EXPECT_TRUE(shownAfter(steps, "alert \"Open in Safari\"")
                  .starts_with("opens " + address[1].str() + "\nopened " + address[1].str() + "\n"))
      << shownAfter(steps, "alert \"Open in Safari\"");
}

}  // namespace
}  // namespace shelltest
