#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "deviceshell/DeviceShell.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/KeloSearchKit.h"
#include "tests/app/shell/SampleSearchDemoFixture.h"

namespace shelltest {
namespace {

constexpr std::int64_t kAsha = 1001;
constexpr int kRecentSearches = 12;
// The step after which Asha's earlier searches are put in her store: she is signed in, the
// search is not open yet.
constexpr const char* kHistorySeedStep = "screen";

// The query screen on a phone whose person searched a dozen times before.
class QueryKeyboardDemoTest : public SampleSearchDemoTest {
 protected:
  QueryKeyboardDemoTest() {
    alsoAfterEachStep([](const std::string& step) {
      if (step != kHistorySeedStep) return;
      auto& store = *searchkit::KeloSearchKit::sharedInstance()->coreDataStack()->context();
      for (int search = 1; search <= kRecentSearches; ++search) {
        searchkit::SearchHistory::make(-1, std::nullopt, 0, "report " + std::to_string(search), "all",
                                       1'700'000'000'000 + search * 60'000, kAsha, store);
      }
      EXPECT_FALSE(store.save());
    });
  }
};

// The query screen opens with the keyboard up, over the end of the list; a drag of the list puts
// it away, so the second "Show more" of the recent searches takes the finger and searches older than
// the eight newest show.
TEST_F(QueryKeyboardDemoTest, ADragOfTheListPutsTheKeyboardAwayAndTheLastShowMoreTakesTheFinger) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) + kHistorySeedStep +
                           "\ntap Search\nwait\ntap \"Show more\" in \"Recent Searches\"\nwait\n"
                           "scroll-to-end\ntap \"Show more\" in \"Recent Searches\"\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto opened = between(run.output, "tap Search", "wait");
  EXPECT_NE(opened.find("TextField [searchQueryBar] placeholder \" Search across Kelo...\" (editing)"),
            std::string::npos)
      << opened;
  const auto scrolled = between(run.output, "scroll-to-end", "tap \"Show more\"");
  EXPECT_NE(scrolled.find("TextField [searchQueryBar] placeholder \" Search across Kelo...\"\n"),
            std::string::npos)
      << "no longer editing\n"
      << scrolled;
  const auto all = between(run.output.substr(run.output.find("> scroll-to-end")), "tap \"Show more\"");
  for (const auto* older : {"Label \"report 4\"", "Label \"report 2\""}) {
    EXPECT_NE(all.find(older), std::string::npos) << older << "\n" << all;
  }
}

}  // namespace
}  // namespace shelltest
