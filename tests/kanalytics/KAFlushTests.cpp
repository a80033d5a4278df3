/*
 * Drives flushes of the shared record queue against a local analytics server and checks which
 * records leave and which stay. A flush marks records as syncing and sends them in batches; an
 * accepted batch is removed from the queue, a refused one is unmarked and kept. Both the queue and
 * the answers work asynchronously, so tests call settle after adding records and wait with
 * pumpUntil before they count.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

namespace {

using kanalytics::KAEvent;
using kanalytics::kKAEvents;
using kanalytics::kKASessions;
using localkelo::AnalyticsService;

class KAFlushTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  static void addEvents(std::size_t count, const std::string& prefix = "e") {
    for (std::size_t i = 0; i < count; ++i) {
      queue()->addToQueue(std::make_shared<KAEvent>(prefix + std::to_string(i), "g", "69", std::nullopt));
    }
    settle();
  }
  static std::size_t syncing() {
    std::size_t count = 0;
    for (const auto& record : queue()->queue(kKAEvents)) count += record->isSyncing() ? 1 : 0;
    return count;
  }
  // Waits until the flush's answers are in: nothing in flight and the queue at its expected size.
  void flushAndWait(int type, bool withLimit, std::size_t remaining) {
    queue()->flush(type, withLimit);
    settle();
    ASSERT_TRUE(pumpUntil([&] {
      settle();
      // Both halves are needed. After a refused batch the size is the expected one from the start,
      // and the cleared marks tell that the answer has come.
      return syncing() == 0 && queue()->queue(type).size() == remaining;
    }));
  }
  std::size_t delivered() { return server().records(deviceId, "events").size(); }

  // Runs before each test body, so the registration is already among the server's requests when a
  // test counts them.
  std::int64_t deviceId = registerDevice();
};

TEST_F(KAFlushTest, ALimitedFlushWaitsForMoreThanFiveRecords) {
  addEvents(5);
  flushAndWait(kKAEvents, true, 5);
  EXPECT_EQ(delivered(), 0u);
  flushAndWait(kKAEvents, false, 0);
  EXPECT_EQ(delivered(), 5u);
  addEvents(6);
  flushAndWait(kKAEvents, true, 0);
  EXPECT_EQ(delivered(), 11u);
}

TEST_F(KAFlushTest, SendsAtMostTenBatchesOfFifty) {
  addEvents(120);
  flushAndWait(kKAEvents, false, 0);
  EXPECT_EQ(delivered(), 120u);
  addEvents(600, "x");
  // One flush sends at most 10 x 50 = 500 records, so 100 of the 600 stay and the server ends up
  // with 120 + 500 = 620.
  flushAndWait(kKAEvents, false, 100);
  EXPECT_EQ(delivered(), 620u);
}

TEST_F(KAFlushTest, RecordsInFlightAreLeftForTheirOwnBatch) {
  addEvents(60);
  const auto records = queue()->queue(kKAEvents);
  // Stands for an earlier batch still on its way. No answer will clear these marks, so
  // flushAndWait, which waits until nothing is syncing, cannot be used here.
  for (std::size_t i = 0; i < 30; ++i) records[i]->setIsSyncing(true);
  queue()->flush(kKAEvents, false);
  ASSERT_TRUE(pumpUntil([&] {
    settle();
    return queue()->queue(kKAEvents).size() == 30;
  }));
  EXPECT_EQ(delivered(), 30u);
  EXPECT_EQ(queue()->queue(kKAEvents).front(), records.front());
}

TEST_F(KAFlushTest, ADeliveredBatchRemovesExactlyItsRecords) {
  addEvents(3);
  queue()->flush(kKAEvents, false);
  settle();  // the batch is out; its answer may come before or after the next records
  addEvents(2, "late");
  ASSERT_TRUE(pumpUntil([&] {
    settle();
    return delivered() == 3 && syncing() == 0 && queue()->queue(kKAEvents).size() == 2;
  }));
  // The answer removes the three records of its batch, not whatever the queue holds when it comes.
  EXPECT_EQ(static_cast<const KAEvent&>(*queue()->queue(kKAEvents).front()).name(), "late0");
}

TEST_F(KAFlushTest, ARefusedBatchIsUnmarkedForTheNextFlush) {
  std::size_t expected = 0;
  for (const auto answer : {AnalyticsService::BatchAnswer::refuseWithStatus,
                            AnalyticsService::BatchAnswer::failWithServerError}) {
    server().setBatchAnswer(answer);
    addEvents(2);
    flushAndWait(kKAEvents, false, 2);
    EXPECT_EQ(delivered(), expected);
    server().setBatchAnswer(AnalyticsService::BatchAnswer::accept);
    flushAndWait(kKAEvents, false, 0);
    expected += 2;
    EXPECT_EQ(delivered(), expected);
  }
}

TEST_F(KAFlushTest, AnOpenSessionWaitsUntilItEnds) {
  queue()->startWithTime(1000);
  settle();
  queue()->flush(kKASessions, false);
  settle();
  EXPECT_EQ(queue()->queue(kKASessions).size(), 1u);
  queue()->endWithTime(2000);
  flushAndWait(kKASessions, false, 0);
  EXPECT_EQ(nlohmann::json::parse(server().records(deviceId, "sessions").at(0))["endtime"], 2000);
}

TEST_F(KAFlushTest, AnUnregisteredDeviceSendsItsInformationWithEachBatch) {
  kanalytics::KAPIIManager::getInstance().setRegDeviceId(0);
  addEvents(1);
  flushAndWait(kKAEvents, false, 0);
  EXPECT_EQ(server().records(deviceId, "events").size(), 1u);  // the server knows the device by its uuid
}

TEST_F(KAFlushTest, TimerTicksSendOnlyWithConsentAndMoreThanFiveRecords) {
  auto& engine = kanalytics::KAEngine::getInstance();
  engine.setFlushInterval(60);
  drainMain();
  addEvents(5);
  advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(kelo.analytics().requests().size(), 1u);  // the registration only

  // Six records are past the threshold, so the missing consent alone holds back the next tick.
  // Withdrawing consent sends a request itself, awaited here so that the count of two below is
  // steady.
  addEvents(1);
  kanalytics::KAPIIManager::getInstance().setTrackingStatus(0);
  ASSERT_TRUE(pumpUntil([&] { return server().trackOffCount() == 1; }));
  advance(std::chrono::seconds(60));
  settle();
  EXPECT_EQ(kelo.analytics().requests().size(), 2u);  // and "trackoff"

  kanalytics::KAPIIManager::getInstance().setTrackingStatus(1);
  advance(std::chrono::seconds(60));
  ASSERT_TRUE(pumpUntil([&] {
    settle();
    return delivered() == 6 && queue()->queue(kKAEvents).empty();
  }));
}

TEST_F(KAFlushTest, NothingGoesOutWhileTheNetworkIsUnreachable) {
  kanalytics::KANetworking::sharedManager().setIsReachableViaWifi(false);
  addEvents(1);
  queue()->flush(kKAEvents, false);
  settle();
  // The mark must not be set when nothing is sent: no answer would clear it, and later flushes
  // pass over marked records.
  EXPECT_EQ(queue()->queue(kKAEvents).front()->isSyncing(), false);
  EXPECT_TRUE(kelo.analytics().requests().size() == 1);  // the registration only
}

}  // namespace
