/*
 * Checks the benchmark timer against the fixture's manual clock, so the elapsed times are exact
 * and no test has to wait.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "search_client/Config/SearchClientKitBenchmarkTimer.h"
#include "tests/support/PlatformFixture.h"

namespace searchclienttest {
namespace {

using namespace std::chrono_literals;
using searchclient::SearchClientKitBenchmarkTimer;

class SearchClientKitBenchmarkTimerTest : public testsupport::PlatformFixture {};

TEST_F(SearchClientKitBenchmarkTimerTest, MeasuresFromConstructionOnTheMonotonicClock) {
  SearchClientKitBenchmarkTimer timer;
  // Without a stop there is no end time, hence no duration.
  EXPECT_FALSE(timer.duration(1).has_value());
  clock->advance(1500ms);
  EXPECT_DOUBLE_EQ(timer.stop(), 1500.0);
  // The argument is the number of nanoseconds in the wanted unit: 1,500,000,000 / 1,000,000,000 =
  // 1.5 seconds.
  EXPECT_DOUBLE_EQ(*timer.duration(1'000'000'000), 1.5);
}

TEST_F(SearchClientKitBenchmarkTimerTest, EachStopAnswersInItsOwnUnit) {
  SearchClientKitBenchmarkTimer timer;
  clock->advance(2ms);
  EXPECT_DOUBLE_EQ(timer.stopAndTimeTakenInNanoSeconds(), 2'000'000.0);
  // A second stop measures from the same start; the clock stood still, so it is again 2 ms.
  EXPECT_DOUBLE_EQ(timer.stopAndTimeTakenInSeconds(), 0.002);
}

TEST_F(SearchClientKitBenchmarkTimerTest, StartRestartsTheWatch) {
  SearchClientKitBenchmarkTimer timer;
  clock->advance(10ms);
  timer.start();
  clock->advance(3ms);
  EXPECT_DOUBLE_EQ(timer.stop(), 3.0);
}

TEST_F(SearchClientKitBenchmarkTimerTest, AnEndBeforeTheStartHasNoDuration) {
  SearchClientKitBenchmarkTimer timer;
  timer.setStartTime(std::chrono::nanoseconds(5'000));
  timer.setEndTime(std::chrono::nanoseconds(4'000));
  EXPECT_FALSE(timer.duration(1).has_value());
  // Equal times are the boundary: zero is a valid duration.
  timer.setEndTime(std::chrono::nanoseconds(5'000));
  EXPECT_DOUBLE_EQ(*timer.duration(1), 0.0);
}

}  // namespace
}  // namespace searchclienttest
