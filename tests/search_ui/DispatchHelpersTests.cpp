/*
 * Checks on which thread, and in what order, the dispatch helpers run the work handed to them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <string>

#include "platform/foundation/DispatchQueue.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

class DispatchHelpersTest : public testsupport::PlatformFixture {};

TEST_F(DispatchHelpersTest, MainWorkIsAlwaysQueuedInCallOrder) {
  std::string ran;
  searchkit::performUIUpdatesOnMain([&ran] { ran += "a"; });
  searchkit::performUIUpdatesOnMain([&ran] { ran += "b"; });
  EXPECT_EQ(ran, "") << "never inside the call, even on the main thread";
  ASSERT_TRUE(pumpUntil([&ran] { return ran.size() == 2; }));
  EXPECT_EQ(ran, "ab");
}

TEST_F(DispatchHelpersTest, PriorityTasksRunOffTheMainThread) {
  // Atomic because the two tasks may run at once on different threads. A task that ran on the main
  // thread would not be counted, so the total would stay below 2 and the wait would fail.
  std::atomic<int> offMain{0};
  const auto record = [&offMain] {
    if (!platform::DispatchQueue::isMainThread()) ++offMain;
  };
  searchkit::runHighPriorityAsyncTask(record);
  searchkit::runLowPriorityAsyncTask(record);
  ASSERT_TRUE(pumpUntil([&offMain] { return offMain == 2; }));
}

}  // namespace
}  // namespace searchkittest
