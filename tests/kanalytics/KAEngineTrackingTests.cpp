/*
 * Drives KAEngine and checks what ends up in its event queue: normalised names, ids from the
 * catalogue, consent and size limits, and the end times of timed events. Later tests follow
 * records into an extension's archive and back, and setting changes out to the watch. Tracking may
 * still be in progress when a call returns, so the queue is read through events() or after
 * settle(), and timer checks follow drainMain().
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAEventsProtocol.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "platform/watch/WatchSession.h"
#include "tests/kanalytics/AnalyticsFixture.h"
#include "tests/kanalytics/EventCatalogue.h"

namespace {

using kanalytics::KAEngine;
using kanalytics::KAEvent;
using kanalytics::kKAEvents;

class KAEngineTrackingTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Maps "group/name" to an event id. With `answers` false the catalogue is installed but gives no
  // answer, which is not the same as an empty one that answers.
  static void useCatalogue(std::map<std::string, std::string> ids, bool answers = true) {
    kanalyticstest::EventCatalogue::use(std::move(ids), answers);
  }
  // Settles first, so that tracking calls made earlier are already in the queue. The pointers
  // share the queued records rather than copying them, and the unchecked cast relies on this queue
  // holding only KAEvent objects.
  static std::vector<std::shared_ptr<KAEvent>> events() {
    settle();
    std::vector<std::shared_ptr<KAEvent>> events;
    for (const auto& record : queue()->queue(kKAEvents))
      events.push_back(std::static_pointer_cast<KAEvent>(record));
    return events;
  }

  KAEngine& engine = KAEngine::getInstance();
};

TEST_F(KAEngineTrackingTest, NamesAndGroupsAreNormalised) {
  useCatalogue({});
  struct Case {
    std::string name;
    std::optional<std::string> group;
    std::string expectedName;
    std::string expectedGroup;
  };
  // Spaces turn into underscores while punctuation, hyphens and the two bytes of the accented
  // letter are dropped, so "g-1" becomes "g1". A missing group becomes "j_default", and a name
  // made only of punctuation is still recorded, with an empty name.
  const Case cases[] = {
      {"Tab Tap!", std::nullopt, "Tab_Tap", "j_default"},
      {"!!!", "My Group", "", "My_Group"},
      {"caf\xC3\xA9 2", "g-1", "caf_2", "g1"},
  };
  for (const auto& testCase : cases) engine.trackEvent(testCase.name, testCase.group, std::nullopt, false);
  const auto recorded = events();
  ASSERT_EQ(recorded.size(), std::size(cases));
  for (std::size_t i = 0; i < recorded.size(); ++i) {
    EXPECT_EQ(recorded[i]->name(), cases[i].expectedName);
    EXPECT_EQ(recorded[i]->group(), cases[i].expectedGroup);
    // The catalogue answers but knows none of these names, so the events are queued without an id.
    EXPECT_FALSE(recorded[i]->jsonify().contains("eventid"));
  }
}

TEST_F(KAEngineTrackingTest, NamedEventsNeedACatalogueThatAnswers) {
  // Tracked before this test installs a catalogue. Neither this event nor the next is held back
  // for later: once a catalogue answers, the queue holds only the third.
  engine.trackEvent("open");
  useCatalogue({{"j_default/open", "69"}}, false);
  engine.trackEvent("open");
  EXPECT_TRUE(events().empty());
  useCatalogue({{"j_default/open", "69"}});
  engine.trackEvent("open");
  ASSERT_EQ(events().size(), 1u);
  EXPECT_EQ(events()[0]->eventId(), "69");
}

TEST_F(KAEngineTrackingTest, NothingIsQueuedWithoutConsentOrWithOverlongProperties) {
  // Three ids separate the causes: "70" is stopped by the tracking status and "71" by its
  // 100000-character value. "72" gets through, which shows that status 1 and short properties are
  // accepted.
  kanalytics::KAPIIManager::getInstance().setTrackingStatus(0);
  engine.trackEvent("70", std::nullopt, false);
  kanalytics::KAPIIManager::getInstance().setTrackingStatus(1);
  engine.trackEvent("71", platform::PropertyValue::Dictionary{{"k", std::string(100000, 'x')}}, false);
  EXPECT_TRUE(events().empty());
  engine.trackEvent("72", platform::PropertyValue::Dictionary{{"k", "v"}}, false);
  EXPECT_EQ(events().size(), 1u);
}

TEST_F(KAEngineTrackingTest, AnEndClosesEveryOpenEventOfItsIdEvenRightAfterTheStart) {
  engine.startTimedEvent("69", std::nullopt);
  engine.trackEvent("69", std::nullopt, false);
  engine.trackEvent("70", std::nullopt, false);
  clock->setMilliseconds(5000);
  // Called without settling first, so the end has to reach events whose tracking may still be
  // pending. Both "69" events close at 5000, including the one from trackEvent(), while "70" keeps
  // 0, the value of an event not ended.
  engine.endTimedEvent("69");
  const auto recorded = events();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0]->endTime(), 5000);
  EXPECT_EQ(recorded[1]->endTime(), 5000);
  EXPECT_TRUE(recorded[1]->isTimedEvent());
  EXPECT_EQ(recorded[2]->endTime(), 0);
}

TEST_F(KAEngineTrackingTest, AnEndWithoutATranslatedIdMatchesByNameAndGroup) {
  useCatalogue({{"j_default/open", "69"}});
  engine.trackEvent("open");
  engine.trackEvent("close");
  engine.trackEvent("close", "other", std::nullopt, false);
  clock->setMilliseconds(7000);
  // "close" has no id in the catalogue, so name and group decide: the event in "j_default" gets
  // 7000 and its namesake in "other" stays at 0.
  engine.endTimedEvent("close", "j_default");
  const auto recorded = events();
  ASSERT_EQ(recorded.size(), 3u);
  EXPECT_EQ(recorded[0]->endTime(), 0);
  EXPECT_EQ(recorded[1]->endTime(), 7000);
  EXPECT_EQ(recorded[2]->endTime(), 0);
  // "open" does have an id, and ending it by name and group still finds its event. The clock has
  // not moved, hence 7000 again.
  engine.endTimedEvent("open", "j_default");
  EXPECT_EQ(events()[0]->endTime(), 7000);
}

TEST_F(KAEngineTrackingTest, FlushIntervalTable) {
  struct Case {
    std::int64_t given;
    std::int64_t kept;
  };
  // Values from 60 to 300 are kept, both ends included. Anything else becomes 60 rather than the
  // nearest limit, so 301 gives 60, not 300.
  for (const auto& testCase :
       {Case{60, 60}, Case{300, 300}, Case{59, 60}, Case{301, 60}, Case{0, 60}, Case{-5, 60}}) {
    engine.setFlushInterval(testCase.given);
    EXPECT_EQ(engine.flushInterval(), testCase.kept) << testCase.given;
  }
  drainMain();
  EXPECT_TRUE(engine.hasFlushTimer());
  // Turning tracking off must remove the flush timer as well as stop collection, and turning it on
  // must bring the timer back. Each switch is followed by a drain, as the timer changes on the
  // main queue.
  engine.enableTracking(false);
  drainMain();
  EXPECT_FALSE(engine.hasFlushTimer());
  EXPECT_FALSE(engine.shouldCollectData());
  engine.enableTracking(true);
  drainMain();
  EXPECT_TRUE(engine.hasFlushTimer());
}

}  // namespace

namespace {

TEST_F(KAEngineTrackingTest, AnExtensionSessionLeavesItsRecordsInTheAppGroupForTheApp) {
  kanalytics::KAnalytics::startExtensionSession("group.kelo.pad");
  EXPECT_TRUE(kanalytics::KAFileManager::sharedInstance().isAppExtension());
  settle();
  ASSERT_TRUE(queue()->currentSession());
  engine.trackEvent("69", std::nullopt, false);
  // Makes sure the event has reached the queue before the session stops and its records are
  // archived.
  settle();
  kanalytics::KAnalytics::stopExtensionSession();
  settle();
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  const auto directory = kanalytics::KAPIIManager::getInstance().getCurrentMamId();
  // The archive's name is the events path with "v2" appended directly, without a separator.
  const auto archive = kanalytics::KAFileManager::filePathForAnalytics("events", directory).string() + "v2";
  EXPECT_TRUE(std::filesystem::exists(archive));
  EXPECT_NE(archive.find("group.kelo.pad"), std::string::npos) << archive;

  // The next extension session takes them back, without merging them into the live queue.
  restartProcess();
  kanalytics::KAnalytics::startExtensionSession("group.kelo.pad");
  settle();
  // The restored event sits in the payload queue, apart from the live queue, which stays empty.
  EXPECT_EQ(queue()->payloadQueue(kKAEvents).size(), 1u);
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
}

}  // namespace

namespace {

using platform::watch::WatchSession;

class KAEngineWatchTest : public KAEngineTrackingTest {
 protected:
  // The watch session is shared static state, so it is reset on both sides of a test to keep
  // support, activation and queued transfers from leaking into others.
  KAEngineWatchTest() { WatchSession::reset(); }
  ~KAEngineWatchTest() override { WatchSession::reset(); }

  static std::vector<nlohmann::json> outstanding() {
    std::vector<nlohmann::json> messages;
    for (const auto& transfer : WatchSession::defaultSession().outstandingUserInfoTransfers())
      messages.push_back(transfer->userInfo());
    return messages;
  }
};

TEST_F(KAEngineWatchTest, TheWatchGetsTheLatestCopyOfEachChangeOnlyWhileItsSessionIsActive) {
  engine.enableTracking(false);  // no watch support
  WatchSession::setSupported(true);
  // Support alone is not enough. The changes made up to here are dropped and are not sent once the
  // session becomes active.
  engine.trackWithPII(true);  // not activated
  EXPECT_TRUE(outstanding().empty());

  WatchSession::defaultSession().setActivationState(platform::watch::ActivationState::activated);
  // A new copy replaces the queued one with the same key and goes to the back. Tracking is queued
  // first, moves behind the user-id switch when repeated, and moves again behind the crash status
  // when the current user changes, which leaves four messages in the order expected below.
  engine.enableTracking(false);
  engine.trackWithPII(true);
  engine.enableTracking(false);
  engine.setCrashReportStatus(true);
  engine.setCurrentUser("", 1);
  // Builds one expected message: the fixed sender entry plus the single setting that changed.
  const auto statly = [](const char* key, nlohmann::json value) {
    return nlohmann::json{{"a_sender", "statly"}, {key, std::move(value)}};
  };
  // Signing out through the current user relays the tracking switch of the user who follows,
  // replacing the copy still queued.
  EXPECT_EQ(outstanding(), (std::vector<nlohmann::json>{statly("a_include_userid", true),
                                                        statly("a_crash_status", true),
                                                        statly("a_tracking_status", false),
                                                        statly("a_current_user", "")}));
  drainMain();
}

}  // namespace
