/*
 * Follows events through several launches of the app inside one test process, from the SDK's queue
 * into the archive and on to the test server. Each launch forgets the process state and restores
 * from disk; quitting first archives the queue, while launching again without quitting stands for
 * a kill. The tests compare the ids waiting in the queue with those the server received, so both a
 * lost and a doubled record show up.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"
#include "localkelo/analytics/AnalyticsService.h"

namespace kanalyticstest {
namespace {

using kanalytics::KAEngine;
using kanalytics::KAnalytics;
using kanalytics::kKAEvents;

// Processes of the app on one device: each starts, becomes active (restoring what the one before
// archived) and either quits (archiving) or is killed (archiving nothing).
class RecordRestoreTest : public AnalyticsServerFixture {
 protected:
  // Written before the first launch, since each launch initializes the SDK anew.
  RecordRestoreTest() { writeSdkConfiguration(); }

  void launch() {
    // The old state has to go before the SDK is initialized, or the queue in memory would hide
    // whether the restore worked. Settling lets the restore finish before a test looks at the
    // queue.
    SdkProcessState::restart();
    KAnalytics::initializeWithVerbose(false);
    KAEngine::getInstance().applicationDidBecomeActive();
    settle();
  }
  static void quit() { KAEngine::getInstance().appWillTerminate(); }
  static void track(std::initializer_list<const char*> ids) {
    for (const char* id : ids) KAnalytics::trackEvent(id, std::nullopt, false);
    settle();
  }
  static std::vector<std::string> queuedIds() {
    std::vector<std::string> ids;
    for (const auto& record : queue()->queue(kKAEvents)) ids.push_back(record->jsonify()["eventid"]);
    return ids;
  }
  std::vector<std::string> deliveredIds(std::int64_t deviceId) {
    std::vector<std::string> ids;
    for (const auto& record : server().records(deviceId, "events"))
      ids.push_back(nlohmann::json::parse(record)["eventid"]);
    return ids;
  }
  // Delivery takes several rounds, so each turn of the pump settles the pending work and then
  // looks whether the event queue has emptied.
  void flushEvents() {
    KAnalytics::flush();
    ASSERT_TRUE(pumpUntil([&] {
      settle();
      return queue()->queue(kKAEvents).empty();
    }));
  }
};

// Restoring must not use up the archive: "69" and "70" are still there after a launch that was
// killed. Delivery must use it up, or the launch at the end would queue both again and the server
// would get them twice.
TEST_F(RecordRestoreTest, RestoredRecordsOutliveAKillUntilTheServerHasThem) {
  launch();
  const auto deviceId = registerDevice();
  track({"69", "70"});
  quit();
  launch();
  ASSERT_EQ(queuedIds(), (std::vector<std::string>{"69", "70"}));

  launch();  // the process before was killed
  EXPECT_EQ(queuedIds(), (std::vector<std::string>{"69", "70"}));
  flushEvents();
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69", "70"}));

  launch();  // killed again, after the delivery
  EXPECT_TRUE(queuedIds().empty());
  track({"71"});
  flushEvents();
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69", "70", "71"}));
}

// The second quit archives a restored record, "69", together with a new one, "70". Each must come
// back once, in the order of tracking.
TEST_F(RecordRestoreTest, RestoredRecordsArchivedAgainComeBackOnce) {
  launch();
  registerDevice();
  track({"69"});
  quit();
  launch();
  track({"70"});
  quit();
  launch();
  EXPECT_EQ(queuedIds(), (std::vector<std::string>{"69", "70"}));
  launch();  // killed
  EXPECT_EQ(queuedIds(), (std::vector<std::string>{"69", "70"}));
  // The memory warning archives records that already lie in the archive from the last quit, so
  // this is a second way in which they could double.
  KAEngine::getInstance().didRecieveMemoryWarning();
  settle();
  launch();  // killed after the memory warning archived everything
  EXPECT_EQ(queuedIds(), (std::vector<std::string>{"69", "70"}));
}

TEST_F(RecordRestoreTest, RestoredRecordsFollowTheirDirectoryWhenTheServerNamesIt) {
  launch();
  const auto deviceId = registerDevice();
  track({"69", "70"});
  quit();
  launch();
  auto& identity = kanalytics::KAPIIManager::getInstance();
  // The identity changes after the restore and before the delivery, while the key stays the same.
  // The empty queue after the next launch shows that delivery under the new identity also cleared
  // what was stored before the change.
  identity.updateMamInfoWithObject(4242, identity.mamKey());
  flushEvents();
  EXPECT_EQ(deliveredIds(deviceId), (std::vector<std::string>{"69", "70"}));
  launch();  // killed after the delivery
  EXPECT_TRUE(queuedIds().empty());
}

}  // namespace
}  // namespace kanalyticstest
