/*
 * Tests how work in progress is counted and how a caller can wait until none is left, on the main
 * queue or on background ones. The parameterised test sends a step along different routes between
 * queues, holds the background steps with a shared future, checks that the process is not idle,
 * then releases them and waits. The other tests cover timers on the fixture's clock, the time
 * limit of the wait, and tokens that are moved or ended twice.
 */
#include <gtest/gtest.h>

#include <functional>
#include <future>
#include <ostream>
#include <utility>

#include "platform/foundation/ActivityTracker.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/IdleCondition.h"
#include "tests/support/PlatformFixture.h"

using namespace std::chrono_literals;
using platform::ActivityTracker;
using platform::DispatchQueue;
using platform::IdleCondition;

namespace {

TEST(ActivityTracker, CountsEachPieceOfWorkOnceWhereverItsTokenWasMoved) {
  auto& tracker = ActivityTracker::shared();
  // The tracker is shared by the whole process, so the checks compare with this starting count
  // instead of assuming zero.
  const auto before = tracker.underWay();
  auto first = tracker.begin();
  auto second = tracker.begin();
  EXPECT_EQ(tracker.underWay(), before + 2);

  auto moved = std::move(first);
  EXPECT_EQ(tracker.underWay(), before + 2) << "moving a token neither ends nor repeats its work";
  moved = std::move(second);
  EXPECT_EQ(tracker.underWay(), before + 1) << "the work the token held before has ended";
  // Ending a token again must change nothing; a second decrement would leave the count below where
  // it began.
  moved.end();
  moved.end();
  EXPECT_EQ(tracker.underWay(), before);
}

// Work that ends with a step on the main thread; its steps elsewhere wait for `released`.
struct Road {
  const char* name;
  // Sets the route going and returns without waiting. The future is shared so that it can be
  // copied into steps that run later, and arrive is to be called by the last step.
  std::function<void(std::shared_future<void> released, std::function<void()> arrive)> start;
};

// GoogleTest prints a parameter through this operator, giving the route's name in messages.
std::ostream& operator<<(std::ostream& stream, const Road& road) { return stream << road.name; }

// A step on `queue` that waits for the release, then hands `next` on.
DispatchQueue::Task heldOn(std::shared_future<void> released, std::function<void()> next) {
  return [released = std::move(released), next = std::move(next)] {
    released.wait();
    // Called inside the held step, so the next hop is queued before this one finishes and there is
    // no gap in which the work looks done.
    next();
  };
}

void onMain(std::function<void()> step) { DispatchQueue::main()->async(std::move(step)); }

class IdleConditionRoad : public testsupport::PlatformFixture, public testing::WithParamInterface<Road> {};

TEST_P(IdleConditionRoad, HoldsOnlyOnceTheWorkHasEndedOnEveryThread) {
  std::promise<void> release;
  bool arrived = false;
  GetParam().start(release.get_future().share(), [&arrived] { arrived = true; });

  // The release has not happened yet, so a background step cannot have finished; on the route that
  // ignores the future, the step is still waiting in the main queue.
  EXPECT_FALSE(IdleCondition::holds());
  release.set_value();
  EXPECT_TRUE(IdleCondition::await(10s));
  EXPECT_TRUE(arrived);
}

INSTANTIATE_TEST_SUITE_P(
    Roads, IdleConditionRoad,
    testing::Values(Road{"QueuedOnMain", [](auto, auto arrive) { onMain(arrive); }},
                    Road{"SerialQueueHoppingBack",
                         [](auto released, auto arrive) {
                           auto queue = DispatchQueue::makeSerial("test.idle.serial");
                           // The step holds its queue: the test keeps no queue alive past the start.
                           queue->async(heldOn(released, [queue, arrive] { onMain(arrive); }));
                         }},
                    Road{"GlobalThenSerialQueueHoppingBack",
                         [](auto released, auto arrive) {
                           auto serial = DispatchQueue::makeSerial("test.idle.second");
                           DispatchQueue::global()->async(heldOn(released, [serial, arrive] {
                             serial->async([serial, arrive] { onMain(arrive); });
                           }));
                         }},
                    Road{"MainHandingToABackgroundQueueAndBack",
                         [](auto released, auto arrive) {
                           // The background step does not exist until the main queue runs this
                           // one, so the wait has to get through main, then the global queue, then
                           // main again.
                           onMain([released, arrive] {
                             DispatchQueue::global()->async(heldOn(released, [arrive] { onMain(arrive); }));
                           });
                         }}),
    [](const auto& info) { return std::string(info.param.name); });

class IdleConditionTest : public testsupport::PlatformFixture {};

TEST_F(IdleConditionTest, ATimerCountsOnlyOnceItIsDueOnTheClock) {
  bool fired = false;
  // The delay is measured on the fixture's clock, so the timer becomes due through the advance
  // below and not through real time passing.
  DispatchQueue::main()->asyncAfter(1s, [&fired] { fired = true; });
  EXPECT_TRUE(IdleCondition::holds()) << "the clock has not reached the timer";

  clock->advance(1s);
  EXPECT_FALSE(IdleCondition::holds());
  EXPECT_TRUE(IdleCondition::await(10s));
  EXPECT_TRUE(fired);
}

TEST_F(IdleConditionTest, AwaitGivesUpAtItsLimitWhileWorkIsUnderWay) {
  auto busy = ActivityTracker::shared().begin();
  // The limit is real time, hence the steady clock here and not the fixture's. The open token
  // keeps the process busy throughout.
  const auto started = std::chrono::steady_clock::now();
  EXPECT_FALSE(IdleCondition::await(50ms));
  EXPECT_GE(std::chrono::steady_clock::now() - started, 50ms);

  busy.end();
  EXPECT_TRUE(IdleCondition::await(10s));
}

}  // namespace
