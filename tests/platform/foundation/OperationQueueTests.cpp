/*
 * Runs recording operations through an OperationQueue and checks their order and, for delayed
 * adds, their timing. Operations append their number to a list shared with the fixture, guarded by
 * one mutex because they may run on other threads. The delayed test moves the platform clock by
 * hand.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <vector>

#include "platform/foundation/OperationQueue.h"
#include "tests/support/PlatformFixture.h"

using namespace std::chrono_literals;

namespace {

using platform::OperationQueue;

class Recorded : public platform::Operation {
 public:
  Recorded(int number, std::mutex& mutex, std::vector<int>& ran) : number_(number), mutex_(mutex), ran_(ran) {}
  void main() override {
    std::lock_guard lock(mutex_);
    ran_.push_back(number_);
  }

 private:
  int number_;
  std::mutex& mutex_;
  std::vector<int>& ran_;
};

class OperationQueueTest : public testsupport::PlatformFixture {
 protected:
  // Returns a copy taken under the lock, so assertions never read the list while an operation
  // appends to it.
  std::vector<int> ranSoFar() {
    std::lock_guard lock(mutex);
    return ran;
  }
  std::shared_ptr<Recorded> operation(int number) { return std::make_shared<Recorded>(number, mutex, ran); }

  std::mutex mutex;
  std::vector<int> ran;
};

TEST_F(OperationQueueTest, OneAtATimeRunsInTheOrderAdded) {
  const auto queue = OperationQueue::make(1);
  for (int number = 0; number < 20; ++number) queue->addOperation(operation(number));
  queue->waitUntilAllOperationsAreFinished();
  std::vector<int> expected;
  for (int number = 0; number < 20; ++number) expected.push_back(number);
  EXPECT_EQ(ranSoFar(), expected);
  EXPECT_EQ(queue->operationCount(), 0u);
}

TEST_F(OperationQueueTest, DelayedAddsWaitForThePlatformClock) {
  const auto queue = OperationQueue::make();
  EXPECT_EQ(queue->maxConcurrentOperationCount(), OperationQueue::kDefaultMaxConcurrentOperationCount);
  // The delays are 0, 5 and 10 seconds, so the first operation needs no clock movement.
  for (int index = 0; index < 3; ++index) queue->addOperationAfterDelay(operation(index), index * 5s);
  ASSERT_TRUE(pumpUntil([&] { return ranSoFar().size() == 1; }));
  // One millisecond short of the second delay. The wait must return although two delayed adds are
  // still pending, and nothing new may have run.
  advance(4999ms);
  queue->waitUntilAllOperationsAreFinished();
  EXPECT_EQ(ranSoFar(), std::vector<int>{0});
  advance(1ms);
  ASSERT_TRUE(pumpUntil([&] { return ranSoFar().size() == 2; }));
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return ranSoFar().size() == 3; }));
  EXPECT_EQ(ranSoFar(), (std::vector<int>{0, 1, 2}));
}

}  // namespace
