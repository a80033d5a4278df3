/*
 * Checks the queues that hold analytics records in memory and the way they go through archives.
 * addToQueue sorts records by class, archiveData wraps them into payload entries on disk, and
 * unarchiveData merges those back into the queues after a restart. A user switch differs: the
 * payloads are installed as they are. The queue works asynchronously, so settle has to come before
 * a queue is read, and the screen tests set the clock by hand to get exact end times.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAPayloadObject.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/KASession.h"
#include "platform/foundation/KeyedArchive.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KAEvent;
using kanalytics::KAFileManager;
using kanalytics::KAGlobalQueue;
using kanalytics::KAScreenObject;
using kanalytics::kKAEvents;
using kanalytics::kKAScreens;
using kanalytics::kKASessions;

class KAGlobalQueueTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Returns the very object that was queued, for removal or comparison by identity. It does not
  // settle, so the caller has to before reading a queue.
  static std::shared_ptr<KAEvent> addEvent(const std::string& name) {
    auto event = std::make_shared<KAEvent>(name, "j_default", std::nullopt, std::nullopt);
    queue()->addToQueue(event);
    return event;
  }
  static std::vector<std::string> eventNames() {
    std::vector<std::string> names;
    for (const auto& record : queue()->queue(kKAEvents)) {
      names.push_back(static_cast<const KAEvent&>(*record).name().value_or(""));
    }
    return names;
  }
  // The cast is unchecked and relies on the screens queue holding screen objects alone; at throws
  // for an index that is not there.
  static std::shared_ptr<KAScreenObject> screenAt(std::size_t index) {
    return std::static_pointer_cast<KAScreenObject>(queue()->queue(kKAScreens).at(index));
  }
};

TEST_F(KAGlobalQueueTest, AddsKnownRecordsAndRemovesExactlyTheGivenOnes) {
  queue()->addToQueue(nullptr);
  const auto first = addEvent("a");
  addEvent("b");
  queue()->removeObjectFromQueue({first}, kKAEvents);
  queue()->removeObjectFromQueue({first}, 4242);
  settle();
  EXPECT_EQ(eventNames(), std::vector<std::string>{"b"});
}

TEST_F(KAGlobalQueueTest, EachRecordClassGoesToTheQueueOfItsName) {
  // Held as base pointers, so the queue has to be chosen by the object's real class; the common
  // type also lets the loop below take all three in one list.
  const std::shared_ptr<kanalytics::KAObject> screen = std::make_shared<KAScreenObject>("A");
  const std::shared_ptr<kanalytics::KAObject> session = std::make_shared<kanalytics::KASession>(1000, true);
  const std::shared_ptr<kanalytics::KAObject> error = std::make_shared<kanalytics::KANonFatalErrorObject>();
  for (const auto& record : {screen, session, error}) queue()->addToQueue(record);
  const auto event = addEvent("a");
  settle();
  EXPECT_EQ(queue()->screensQueue(), KAGlobalQueue::Records{screen});
  EXPECT_EQ(queue()->sessionsQueue(), KAGlobalQueue::Records{session});
  EXPECT_EQ(queue()->errorsQueue(), KAGlobalQueue::Records{error});
  EXPECT_EQ(queue()->eventsQueue(), KAGlobalQueue::Records{event});
  EXPECT_TRUE(queue()->apisQueue().empty());
  ASSERT_TRUE(queue()->archiveData());
  EXPECT_EQ(queue()->screenPayloadQueue().size(), 1u);
  EXPECT_EQ(queue()->sessionPayloadQueue().size(), 1u);
  EXPECT_EQ(queue()->errorsPayloadQueue().size(), 1u);
  EXPECT_EQ(queue()->eventPayloadQueue().size(), 1u);
  EXPECT_TRUE(queue()->apisPayloadQueue().empty());
}

TEST_F(KAGlobalQueueTest, EnteringAScreenClosesThePreviousOneAndLeavingTwiceMovesTheEnd) {
  clock->setMilliseconds(1000);
  queue()->trackViewExit("Nothing");
  queue()->trackViewEnter("A");
  settle();
  clock->setMilliseconds(2000);
  // Entering B closes A at 2000 and leaves B open, which an end time of 0 stands for.
  queue()->trackViewEnter("B");
  settle();
  EXPECT_EQ(screenAt(0)->endTime(), 2000);
  EXPECT_EQ(screenAt(1)->endTime(), 0);
  clock->setMilliseconds(3000);
  queue()->trackViewExit("B");
  settle();
  clock->setMilliseconds(4000);
  // Leaving the current screen again moves its end from 3000 to 4000. A, closed at 2000, must not
  // follow.
  queue()->trackViewExit("B");
  settle();
  EXPECT_EQ(screenAt(1)->endTime(), 4000);
  EXPECT_EQ(screenAt(0)->endTime(), 2000);
  EXPECT_EQ(queue()->currentScreen()->screenName(), "B");
  queue()->trackViewEnter(std::string(251, 'x'));
  settle();
  EXPECT_EQ(queue()->queue(kKAScreens).size(), 2u);
}

TEST_F(KAGlobalQueueTest, ARestoredClosedScreenIsNotRewrittenByTheNextEntry) {
  clock->setMilliseconds(1000);
  queue()->trackViewEnter("A");
  clock->setMilliseconds(2000);
  queue()->trackViewExit("A");
  settle();
  ASSERT_TRUE(queue()->archiveData());
  restartProcess();
  queue()->unarchiveData();
  settle();
  clock->setMilliseconds(5000);
  // A comes back closed at 2000 and was not entered in this process. Were it taken for the
  // previous screen, this entry would move its end to 5000.
  queue()->trackViewEnter("B");
  clock->setMilliseconds(6000);
  queue()->trackViewExit("B");
  settle();
  ASSERT_EQ(queue()->queue(kKAScreens).size(), 2u);
  EXPECT_EQ(screenAt(0)->endTime(), 2000);
  EXPECT_EQ(screenAt(1)->endTime(), 6000);
}

TEST_F(KAGlobalQueueTest, OnlyTheCurrentSessionEndsAndOnlyOnce) {
  queue()->endWithTime(50);
  queue()->startWithTime(100);
  queue()->endWithTime(900);
  // Unlike a screen, a session keeps its first end: 900 stands and 1900 is dropped. The call
  // before the start found no session to end.
  queue()->endWithTime(1900);
  settle();
  ASSERT_EQ(queue()->queue(kKASessions).size(), 1u);
  EXPECT_EQ(queue()->currentSession()->endTime(), 900);
  EXPECT_EQ(queue()->currentSession()->type(), "0");
}

TEST_F(KAGlobalQueueTest, ArchivesOfOneProcessAddUpAndComeBackUnsent) {
  addEvent("before-warning");
  settle();
  // The mark must not come back from the archive: after a restart no answer arrives for that
  // batch, and a flush would pass the record over.
  queue()->queue(kKAEvents).front()->setIsSyncing(true);  // its batch is in flight
  ASSERT_TRUE(queue()->archiveData());
  // Clears the memory and not the file, so the next archive adds a second entry beside the first.
  queue()->removeAllData();
  addEvent("before-quit");
  settle();
  ASSERT_TRUE(queue()->archiveData());

  restartProcess();
  queue()->unarchiveData();
  settle();
  EXPECT_EQ(eventNames(), (std::vector<std::string>{"before-warning", "before-quit"}));
  for (const auto& record : queue()->queue(kKAEvents)) EXPECT_FALSE(record->isSyncing());
  EXPECT_TRUE(queue()->payloadQueue(kKAEvents).empty());
  // Until the server has them, the archive keeps them too.
  const auto archived = KAFileManager::unarchieve(kKAEvents, 0);
  ASSERT_TRUE(archived && archived->arrayValue());
  EXPECT_EQ(archived->arrayValue()->size(), 2u);
}

// A process that ended without going to the background archived its sessions open.
TEST_F(KAGlobalQueueTest, ASessionArchivedOpenEndsAtTheLastMomentItsRecordsShowBeforeTheNextOne) {
  struct Record {
    std::shared_ptr<kanalytics::KAObject> record;
    std::int64_t start;
    std::int64_t end;
  };
  // An end of 0 means still open. The first session gets 4000, the end of its screen and the
  // latest time before the next start at 5000. The second keeps 6000. The third has no successor
  // and ends with its event at 9500.
  const Record records[] = {
      {std::make_shared<kanalytics::KASession>(0, true), 1000, 0},
      {std::make_shared<KAEvent>("in-first", "j_default", std::nullopt, std::nullopt), 3000, 0},
      {std::make_shared<KAScreenObject>("First"), 3500, 4000},
      // Ended in the background: it keeps its end.
      {std::make_shared<kanalytics::KASession>(0, true), 5000, 6000},
      {std::make_shared<KAEvent>("in-second", "j_default", std::nullopt, std::nullopt), 5500, 0},
      {std::make_shared<kanalytics::KASession>(0, true), 9000, 0},
      {std::make_shared<KAEvent>("in-third", "j_default", std::nullopt, std::nullopt), 9500, 0},
  };
  for (const auto& [record, start, end] : records) {
    record->setStartTime(start);
    record->setEndTime(end);
    queue()->addToQueue(record);
  }
  settle();
  ASSERT_TRUE(queue()->archiveData());

  restartProcess();
  queue()->unarchiveData();
  settle();
  std::vector<std::pair<std::int64_t, std::int64_t>> sessions;
  for (const auto& session : queue()->queue(kKASessions))
    sessions.emplace_back(session->startTime(), session->endTime());
  EXPECT_EQ(sessions,
            (std::vector<std::pair<std::int64_t, std::int64_t>>{{1000, 4000}, {5000, 6000}, {9000, 9500}}));
}

// Earlier versions added an entry at every archive, records or none.
TEST_F(KAGlobalQueueTest, EntriesWithoutRecordsAreNeitherAddedNorKept) {
  ASSERT_TRUE(queue()->archiveData());
  for (const int type : {kKAScreens, kKAEvents, kKASessions, kanalytics::kKANonFatal}) {
    EXPECT_FALSE(std::filesystem::exists(
        KAFileManager::filePathForAnalytics(*KAFileManager::fileNameForType(type), 0).string() + "v2"))
        << type;
  }
  addEvent("kept");
  settle();
  ASSERT_TRUE(queue()->archiveData());
  // An entry without records is put behind the good one by hand. The restore has to drop it and
  // rewrite the file, so that one of the two entries is left.
  const kanalytics::KAPayloadObject empty({}, {}, kKAEvents);
  ASSERT_TRUE(KAFileManager::archive(kKAEvents, {empty.encodeWithCoder()}, 0));

  restartProcess();
  queue()->unarchiveData();
  settle();
  EXPECT_EQ(eventNames(), std::vector<std::string>{"kept"});
  const auto archived = KAFileManager::readArchive(KAFileManager::filePathForAnalytics("events", 0));
  ASSERT_TRUE(archived && *archived && (*archived)->arrayValue());
  EXPECT_EQ((*archived)->arrayValue()->size(), 1u);
}

TEST_F(KAGlobalQueueTest, AFailedArchiveIsReportedSoTheCallerKeepsItsQueue) {
  addEvent("keep");
  settle();
  std::filesystem::create_directories(KAFileManager::dirPathForAnalytics());
  // Blocks the folder of user 0. The false below tells the caller that its records are not on disk
  // yet.
  std::ofstream(KAFileManager::dirPathForAnalytics() / "0") << "in the way";
  EXPECT_FALSE(queue()->archiveData());
}

TEST_F(KAGlobalQueueTest, AUserSwitchInstallsPayloadsWithoutMerging) {
  addEvent("theirs");
  settle();
  ASSERT_TRUE(queue()->saveCurrentData(7));
  queue()->removeAllData();
  addEvent("mine");
  settle();
  auto& identity = kanalytics::KAPIIManager::getInstance();
  // These calls make "u7" the current user and tie its key to 7, the id its payloads were saved
  // under. The restore takes no argument and depends on them.
  identity.setMam("u7");
  identity.setMamKey(identity.userKeyFor("u7"));
  identity.regMamInfoForKey("u7");
  identity.updateMamInfoWithObject(7, identity.mamKey());
  queue()->unarchiveUserSpecificData();
  settle();
  // "mine" is gone from the queue and the entry of user 7 is not unpacked into it; it waits as a
  // payload.
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  ASSERT_EQ(queue()->payloadQueue(kKAEvents).size(), 1u);
}

TEST_F(KAGlobalQueueTest, SessionsKeptInTheOldLayoutStopTheRestore) {
  addEvent("waiting");
  settle();
  ASSERT_TRUE(queue()->archiveData());
  queue()->removeAllData();
  const auto sessions = KAFileManager::filePathForAnalytics("sessions", 0).string() + "v2";
  // The archive's top value is a dictionary, where the other archives here hold an array. The
  // restore must stop at it, and the waiting event stays on disk.
  const auto data = platform::KeyedArchiver::archivedData(platform::PropertyValue::Dictionary{{"old", 1}});
  std::ofstream(sessions, std::ios::binary)
      .write(reinterpret_cast<const char*>(data->data()), static_cast<std::streamsize>(data->size()));
  queue()->unarchiveData();
  settle();
  EXPECT_TRUE(queue()->queue(kKAEvents).empty());
  EXPECT_TRUE(std::filesystem::exists(KAFileManager::filePathForAnalytics("events", 0).string() + "v2"));
}

}  // namespace
