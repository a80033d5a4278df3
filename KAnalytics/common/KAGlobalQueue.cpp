/*
 * Keeps the records of each type in memory and moves them between three places: the live queue,
 * the payloads packed for or read from an archive, and the archive file. Changes are posted to one
 * serial queue and run under recordLock_; saves, reads and storageIdChanged take the lock
 * directly. Uploads reach the network queue through the serial one, so they see the changes posted
 * before them. A restored archive stays on disk while its records wait, and restoredArchives_
 * remembers which entries they came from, so that a delivery or a save replaces those entries
 * instead of adding copies.
 */
#include "KAnalytics/common/KAGlobalQueue.h"

#include <algorithm>
#include <limits>
#include <unordered_set>

#include "KAnalytics/common/KAEvent.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAFlush.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KANonFatalErrorObject.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAScreenObject.h"
#include "KAnalytics/common/KASession.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "platform/foundation/DispatchQueue.h"

namespace kanalytics {
namespace {

// The order the archives are read back in; sessions first, for the rule on the old layout.
constexpr int kRestoreOrder[] = {kKASessions, kKAScreens, kKAEvents, kKANonFatal, kKARequests};
constexpr int kArchiveOrder[] = {kKAScreens, kKASessions, kKAEvents, kKANonFatal};

std::mutex sharedQueueMutex;
std::shared_ptr<KAGlobalQueue> sharedGlobalQueue;

// No class maps to kKARequests, so addToQueue never fills that queue; 0 makes it drop the record.
int recordTypeOf(const KAObject& record) {
  if (dynamic_cast<const KAEvent*>(&record)) return kKAEvents;
  if (dynamic_cast<const KASession*>(&record)) return kKASessions;
  if (dynamic_cast<const KAScreenObject*>(&record)) return kKAScreens;
  if (dynamic_cast<const KANonFatalErrorObject*>(&record)) return kKANonFatal;
  return 0;
}

// Archived or restored records come back waiting: a batch in flight when they were archived may
// never have been delivered. Their archive still holds them.
KAGlobalQueue::Payloads restoredPayloads(const platform::PropertyValue::Array& archived, std::int64_t mamId) {
  KAGlobalQueue::Payloads payloads;
  for (const auto& entry : archived) {
    auto payload = KAPayloadObject::initWithCoder(entry);
    if (!payload) continue;
    for (const auto& record : payload->payloadObjectsArray()) record->setIsSyncing(false);
    payload->setArchivedUnder(mamId);
    payloads.push_back(std::move(payload));
  }
  return payloads;
}

bool holdsNoRecords(const platform::PropertyValue& entry) {
  const auto* records = entry.valueForKey("payload");
  return !records || !records->arrayValue() || records->arrayValue()->empty();
}

// The moment a restored record last shows the app in use.
std::int64_t lastMoment(const KAObject& record) { return std::max(record.startTime(), record.endTime()); }

// A session whose process ended without going to the background was archived open, and would
// never be sent: it ends at the last moment the restored records show the app in use before the
// next session began, or where it began when they show none.
void closeSessionsLeftOpen(const std::vector<const KAGlobalQueue::Payloads*>& restored) {
  std::vector<std::shared_ptr<KASession>> sessions;
  for (const auto* payloads : restored) {
    for (const auto& payload : *payloads) {
      for (const auto& record : payload->payloadObjectsArray()) {
        if (auto session = std::dynamic_pointer_cast<KASession>(record))
          sessions.push_back(std::move(session));
      }
    }
  }
  std::ranges::sort(sessions, {}, &KASession::startTime);
  for (std::size_t index = 0; index < sessions.size(); ++index) {
    auto& session = *sessions[index];
    if (session.endTime() != 0) continue;
    const auto from = session.startTime();
    // Take sessions left open from 100 and 500, a screen from 150 to 300 and a record at 600
    // alone. The first session ends at 300, since 600 is not before 500, and the second, without
    // an upper bound, at 600. A screen from 450 to 520 counts for neither, as it crosses the
    // second start.
    const auto until = index + 1 < sessions.size() ? sessions[index + 1]->startTime()
                                                   : std::numeric_limits<std::int64_t>::max();
    auto last = from;
    for (const auto* payloads : restored) {
      for (const auto& payload : *payloads) {
        for (const auto& record : payload->payloadObjectsArray()) {
          const auto moment = lastMoment(*record);
          if (record->startTime() >= from && moment < until) last = std::max(last, moment);
        }
      }
    }
    session.session_setEndTime(last);
  }
}

// The entries of a type's archive as they are on disk now; absent when it is there but cannot be
// read now, and no rewrite may go without them.
std::optional<platform::PropertyValue::Array> archivedEntries(int type, std::int64_t mamId) {
  const auto word = KAFileManager::fileNameForType(type);
  if (!word) return platform::PropertyValue::Array{};
  const auto archived = KAFileManager::readArchive(KAFileManager::filePathForAnalytics(*word, mamId));
  if (!archived) return std::nullopt;
  const auto& root = *archived;
  return root && root->arrayValue() ? *root->arrayValue() : platform::PropertyValue::Array{};
}

// The archive's entries after its first `count`: what later archives added.
std::optional<platform::PropertyValue::Array> entriesAfter(int type, std::int64_t mamId, std::size_t count) {
  auto entries = archivedEntries(type, mamId);
  if (!entries) return std::nullopt;
  // With 5 entries and a count of 3 the last 2 remain; the min covers a file that has become
  // shorter than the count.
  entries->erase(entries->begin(),
                 entries->begin() + static_cast<std::ptrdiff_t>(std::min(count, entries->size())));
  return entries;
}

}  // namespace

std::shared_ptr<KAGlobalQueue> KAGlobalQueue::sharedQueue() {
  std::lock_guard lock(sharedQueueMutex);
  if (!sharedGlobalQueue) sharedGlobalQueue = std::shared_ptr<KAGlobalQueue>(new KAGlobalQueue());
  return sharedGlobalQueue;
}

void KAGlobalQueue::resetSharedQueue() {
  std::shared_ptr<KAGlobalQueue> previous;
  {
    std::lock_guard lock(sharedQueueMutex);
    previous.swap(sharedGlobalQueue);
  }
  // The wait is outside sharedQueueMutex, because blocks still to run, such as those of KAFlush,
  // call sharedQueue and would wait for the mutex forever.
  if (previous) previous->waitUntilIdle();
}

KAGlobalQueue::KAGlobalQueue()
    : queues_{{kKAScreens, {}}, {kKAEvents, {}}, {kKASessions, {}}, {kKARequests, {}}, {kKANonFatal, {}}},
      kaSerialQueue_(platform::DispatchQueue::makeSerial("com.kelo.analytic.serialqueue")),
      kaNetworkQueue_(platform::DispatchQueue::makeSerial("com.kelo.analytic.networkqueue")) {}

KAGlobalQueue::~KAGlobalQueue() = default;

bool KAGlobalQueue::isRecordType(int type) {
  return type == kKAScreens || type == kKAEvents || type == kKASessions || type == kKARequests ||
         type == kKANonFatal;
}

KAGlobalQueue::TypeQueues* KAGlobalQueue::queuesOf(int type) {
  const auto found = queues_.find(type);
  return found == queues_.end() ? nullptr : &found->second;
}

// The captured self keeps the queue alive until the block has run, which lets callers capture a
// bare this. The lock covers the whole block, so readers see its changes together or not at all.
void KAGlobalQueue::writeBlock(Block block) {
  kaSerialQueue_->async([self = shared_from_this(), block = std::move(block)] {
    std::lock_guard lock(self->recordLock_);
    block();
  });
}

// The detour over the serial queue makes the block wait for record changes posted earlier.
// recordLock_ is not held when it runs; KAFlush takes it itself.
void KAGlobalQueue::dispatchOnNetworkQueue(Block block) {
  kaSerialQueue_->async([self = shared_from_this(), block = std::move(block)]() mutable {
    self->kaNetworkQueue_->async([self, block = std::move(block)] { block(); });
  });
}

void KAGlobalQueue::waitUntilIdle() {
  // Network blocks queue record changes and record blocks hop to the network queue through the
  // serial one: three rounds settle the longest chain (restore, hop, merge).
  for (int round = 0; round < 3; ++round) {
    kaSerialQueue_->sync([] {});
    kaNetworkQueue_->sync([] {});
  }
  kaSerialQueue_->sync([] {});
}

void KAGlobalQueue::addToQueue(std::shared_ptr<KAObject> record) {
  if (!record) return;
  const int type = recordTypeOf(*record);
  if (type == 0) return;
  writeBlock([this, type, record = std::move(record)] { queuesOf(type)->live.push_back(record); });
}

// Records are matched by pointer, not by content. Live queue and archive are updated in one block,
// so no save falls between them.
void KAGlobalQueue::removeObjectFromQueue(const Records& records, int type) {
  if (!isRecordType(type)) return;
  writeBlock([this, records, type] {
    auto& live = queuesOf(type)->live;
    std::erase_if(live,
                  [&](const auto& record) { return std::ranges::find(records, record) != records.end(); });
    dropDeliveredFromArchive(type, records);
  });
}

// Takes delivered records out of the archive they were restored from, once they have been merged
// into the live queue. For payloads {A, B} and {C} with A and C delivered, the first is rebuilt
// with B alone, the second goes, and fileEntries falls from 2 to 1. Entries added to the file
// since the restore are kept behind them.
void KAGlobalQueue::dropDeliveredFromArchive(int type, const Records& delivered) {
  const auto found = restoredArchives_.find(type);
  if (found == restoredArchives_.end() || !found->second.live) return;
  auto& archive = found->second;
  const std::unordered_set<const KAObject*> gone = [&] {
    std::unordered_set<const KAObject*> records;
    for (const auto& record : delivered) records.insert(record.get());
    return records;
  }();
  bool dropped = false;
  Payloads kept;
  for (const auto& payload : archive.payloads) {
    Records waiting;
    for (const auto& record : payload->payloadObjectsArray()) {
      if (gone.contains(record.get())) {
        dropped = true;
      } else {
        waiting.push_back(record);
      }
    }
    if (waiting.size() == payload->payloadObjectsArray().size()) {
      kept.push_back(payload);
    } else if (!waiting.empty()) {
      kept.push_back(
          std::make_shared<KAPayloadObject>(std::move(waiting), payload->deviceInfo(), payload->type()));
      kept.back()->setArchivedUnder(archive.mamId);
    }
  }
  if (!dropped) return;
  platform::PropertyValue::Array entries;
  for (const auto& payload : kept) entries.push_back(payload->encodeWithCoder());
  // rewriteArchive replaces the whole file, so entries added later must be read first; if they
  // cannot be, the file stays as it is.
  const auto later = entriesAfter(type, archive.mamId, archive.fileEntries);
  if (!later) return;
  entries.insert(entries.end(), later->begin(), later->end());
  // Unwritten, the archive keeps the delivered records too: sent twice rather than lost.
  if (!KAFileManager::rewriteArchive(type, entries, archive.mamId)) return;
  // Updated only after the write, so that the count still fits the file when it fails.
  archive.fileEntries = kept.size();
  archive.payloads = std::move(kept);
  if (archive.payloads.empty()) restoredArchives_.erase(found);
}

void KAGlobalQueue::removeAllData(bool keepOpenSession) {
  writeBlock([this, keepOpenSession] {
    for (auto& [type, typeQueues] : queues_) {
      typeQueues.payloads.clear();
      typeQueues.live.clear();
    }
    // Restored records no longer in memory live on in their archives as they are.
    restoredArchives_.clear();
    if (keepOpenSession) keepOpenSessionLive();
  });
}

// Puts the running session back after a clear, so that endWithTime closes a record that is still
// queued; one already live is not added twice.
void KAGlobalQueue::keepOpenSessionLive() {
  auto& live = queuesOf(kKASessions)->live;
  if (currentSession_ && currentSession_->endTime() == 0 &&
      std::ranges::find(live, currentSession_) == live.end())
    live.push_back(currentSession_);
}

void KAGlobalQueue::removeAllData(int type) {
  if (!isRecordType(type)) return;
  writeBlock([this, type] {
    queuesOf(type)->live.clear();
    restoredArchives_.erase(type);
  });
}

// The restoredArchives_ entry stays, as the merged records still have to be dropped from the file
// once delivered.
void KAGlobalQueue::removeAllDataFromHistoricQueue(int type) {
  if (!isRecordType(type)) return;
  writeBlock([this, type] { queuesOf(type)->payloads.clear(); });
}

void KAGlobalQueue::appendToQueue(const Records& records, int type) {
  if (!isRecordType(type)) return;
  writeBlock([this, records, type] {
    auto& live = queuesOf(type)->live;
    live.insert(live.end(), records.begin(), records.end());
    // An append is taken as the merge of the restored records. From here on deliveries shrink the
    // archive and the next save replaces the restored entries.
    if (const auto restored = restoredArchives_.find(type); restored != restoredArchives_.end())
      restored->second.live = true;
  });
}

// Relabels only and moves no file. A payload archived under 3 and relabelled 8 is then skipped by
// a save for 8 rather than written a second time.
void KAGlobalQueue::storageIdChanged(std::int64_t from, std::int64_t to) {
  std::lock_guard lock(recordLock_);
  for (auto& [type, typeQueues] : queues_) {
    for (const auto& payload : typeQueues.payloads) {
      if (payload->archivedUnder() == from) payload->setArchivedUnder(to);
    }
  }
  for (auto& [type, archive] : restoredArchives_) {
    if (archive.mamId == from) archive.mamId = to;
  }
}

// Packs the live records into a new payload and writes what this storage id's archive lacks. The
// live queue is copied and not emptied, so the caller clears it afterwards; a second save before
// that would pack the same records again. False means the file could not be read or written, and
// the payloads stay queued.
bool KAGlobalQueue::saveData(int type, std::int64_t mamId, bool keepOpenSession) {
  std::lock_guard lock(recordLock_);
  auto* typeQueues = queuesOf(type);
  if (!typeQueues) return true;
  Records records = typeQueues->live;
  // The running session is left out because it goes on in the live queue; saved now, it would be
  // archived open and again once it ended. Pair this with removeAllData(true), which puts it back.
  if (keepOpenSession && type == kKASessions && currentSession_ && currentSession_->endTime() == 0) {
    std::erase(records, std::static_pointer_cast<KAObject>(currentSession_));
  }
  // An empty queue adds no entry: each start would otherwise leave one more behind for good.
  if (!records.empty()) {
    typeQueues->payloads.push_back(
        std::make_shared<KAPayloadObject>(std::move(records), KASystemProperties::deviceInfo(), type));
  }
  if (type == kKARequests) return true;

  platform::PropertyValue::Array unwritten;
  for (const auto& payload : typeQueues->payloads) {
    // A payload already labelled with this id is in the file; restored ones carry the label from
    // restoredPayloads.
    if (payload->archivedUnder() != mamId) unwritten.push_back(payload->encodeWithCoder());
  }
  const auto restored = restoredArchives_.find(type);
  const bool replacesRestored =
      restored != restoredArchives_.end() && restored->second.live && restored->second.mamId == mamId;
  if (unwritten.empty() && !replacesRestored) return true;
  if (replacesRestored) {
    // The live queue carries the restored records now: its payload takes the place of theirs.
    auto entries = entriesAfter(type, mamId, restored->second.fileEntries);
    if (!entries) return false;
    // With 3 entries in the file, 2 of them restored, the result is the third followed by the new
    // payloads.
    entries->insert(entries->end(), unwritten.begin(), unwritten.end());
    if (!KAFileManager::rewriteArchive(type, *entries, mamId)) return false;
    restoredArchives_.erase(restored);
  } else if (!KAFileManager::archive(type, unwritten, mamId)) {
    return false;
  }
  // Labels follow a successful write, so a failed one leaves the payloads due for the next save.
  for (const auto& payload : typeQueues->payloads) payload->setArchivedUnder(mamId);
  return true;
}

bool KAGlobalQueue::saveCurrentData(std::int64_t mamId, bool keepOpenSession) {
  bool saved = true;
  // The call stands before "&& saved" so that the remaining types are still written after one
  // fails.
  for (const int type : kArchiveOrder) saved = saveData(type, mamId, keepOpenSession) && saved;
  return saved;
}

bool KAGlobalQueue::archiveData(bool keepOpenSession) {
  return saveCurrentData(KAPIIManager::getInstance().getCurrentMamId(), keepOpenSession);
}

// Reads and decodes the archives on the calling thread, then posts one block for each type that
// has one. With mergeIntoLive the restored records are appended to the live queue through
// flushOffline; without it they replace the live queue and stay payloads until flushOffline runs.
// Reading does not consume the files, so records not yet delivered outlast the process.
void KAGlobalQueue::installRestored(bool mergeIntoLive) {
  const auto mamId = KAPIIManager::getInstance().getCurrentMamId();
  std::map<int, RestoredArchive> restored;
  for (const int type : kRestoreOrder) {
    const auto word = KAFileManager::fileNameForType(type);
    const auto path = KAFileManager::filePathForAnalytics(*word, mamId);
    const auto archived = KAFileManager::unarchiveFromFile(path, false);
    // The layout of earlier versions kept sessions in a dictionary: leave every file alone then.
    if (type == kKASessions && archived && archived->dictionaryValue()) return;
    {
      // Records of this archive already merged are not merged twice.
      std::lock_guard lock(recordLock_);
      const auto merged = restoredArchives_.find(type);
      if (mergeIntoLive && merged != restoredArchives_.end() && merged->second.live &&
          merged->second.mamId == mamId)
        continue;
    }
    if (!archived || !archived->arrayValue()) continue;
    auto entries = *archived->arrayValue();
    // Entries without records, which every start used to add, are not kept.
    if (std::erase_if(entries, holdsNoRecords) > 0) {
      std::lock_guard lock(recordLock_);
      // After a failed rewrite the empty entries are still in the file, so the full list is taken
      // again to keep the count right.
      if (!KAFileManager::rewriteArchive(type, entries, mamId)) entries = *archived->arrayValue();
    }
    // The count is of file entries, including those initWithCoder refused, because entriesAfter
    // skips by position in the file.
    restored[type] = RestoredArchive{mamId, entries.size(), restoredPayloads(entries, mamId), false};
  }
  std::vector<const Payloads*> restoredRecords;
  for (const auto& [type, archive] : restored) restoredRecords.push_back(&archive.payloads);
  // Screens and events show how long a session lasted, so the archives of the other types must be
  // read first. It also has to precede the loop below, which moves the payloads out and hands the
  // records to the serial queue.
  closeSessionsLeftOpen(restoredRecords);
  for (auto& [type, archive] : restored) {
    writeBlock([this, type, archive = std::move(archive), mergeIntoLive] {
      auto* typeQueues = queuesOf(type);
      typeQueues->payloads = archive.payloads;
      restoredArchives_[type] = archive;
      if (mergeIntoLive) {
        flushOffline(type);
      } else {
        typeQueues->live.clear();
        if (type == kKASessions) keepOpenSessionLive();
      }
    });
  }
}

void KAGlobalQueue::flush(int type, bool withLimit) {
  if (!KANetworking::sharedManager().isReachable()) return;
  dispatchOnNetworkQueue([type, withLimit] { KAFlush::flush(type, withLimit); });
}

void KAGlobalQueue::flushOffline(int type) {
  dispatchOnNetworkQueue([type] { KAFlush::flushOffline(type); });
}

void KAGlobalQueue::syncStoredData() {
  for (const int type : {kKAEvents, kKAScreens, kKASessions, kKANonFatal}) flushOffline(type);
}

void KAGlobalQueue::unarchiveData() { installRestored(true); }

void KAGlobalQueue::unarchiveUserSpecificData() { installRestored(false); }

// Finds the screen being left: the current one while it is still live, otherwise the last live one
// without an end time. Entering passes false and leaves an existing end alone: exit A at 20, enter
// B at 50, and A still ends at 20. Leaving passes true, which calls k_setEndTime even on a closed
// screen. The cast needs the screens queue to hold only KAScreenObject records.
void KAGlobalQueue::closeScreenToLeave(bool evenWhenClosed) {
  auto& screens = queuesOf(kKAScreens)->live;
  std::shared_ptr<KAScreenObject> leaving;
  if (currentScreen_ &&
      std::ranges::find(screens, std::static_pointer_cast<KAObject>(currentScreen_)) != screens.end()) {
    leaving = currentScreen_;
  } else {
    const auto lastOpen = std::ranges::find_if(screens.rbegin(), screens.rend(),
                                               [](const auto& screen) { return screen->endTime() == 0; });
    if (lastOpen != screens.rend()) leaving = std::static_pointer_cast<KAScreenObject>(*lastOpen);
  }
  if (leaving && (evenWhenClosed || leaving->endTime() == 0)) leaving->k_setEndTime();
}

void KAGlobalQueue::trackViewEnter(const std::string& screenName) {
  writeBlock([this, screenName] {
    if (!KAFilters::validateScreenName(screenName)) return;
    closeScreenToLeave(false);
    currentScreen_ = std::make_shared<KAScreenObject>(screenName);
    queuesOf(kKAScreens)->live.push_back(currentScreen_);
  });
}

// The name only has to pass validation; which screen is closed is up to closeScreenToLeave.
void KAGlobalQueue::trackViewExit(const std::string& screenName) {
  writeBlock([this, screenName] {
    if (!KAFilters::validateScreenName(screenName)) return;
    closeScreenToLeave(true);
  });
}

// Call endWithTime first when a session is running: once currentSession_ is replaced, it no longer
// reaches the earlier one.
void KAGlobalQueue::startWithTime(std::int64_t time) {
  writeBlock([this, time] {
    currentSession_ = std::make_shared<KASession>(time, true);
    queuesOf(kKASessions)->live.push_back(currentSession_);
  });
}

void KAGlobalQueue::endWithTime(std::int64_t time) {
  writeBlock([this, time] {
    if (currentSession_ && currentSession_->endTime() == 0) currentSession_->session_setEndTime(time);
  });
}

// Returns a copy of the list, but the records in it are shared with the queue. Changes still
// waiting as blocks are not in it yet, and an unknown type gives an empty list.
KAGlobalQueue::Records KAGlobalQueue::queue(int type) {
  std::lock_guard lock(recordLock_);
  const auto* typeQueues = queuesOf(type);
  return typeQueues ? typeQueues->live : Records{};
}

KAGlobalQueue::Payloads KAGlobalQueue::payloadQueue(int type) {
  std::lock_guard lock(recordLock_);
  const auto* typeQueues = queuesOf(type);
  return typeQueues ? typeQueues->payloads : Payloads{};
}

std::shared_ptr<KAScreenObject> KAGlobalQueue::currentScreen() const {
  std::lock_guard lock(recordLock_);
  return currentScreen_;
}

std::shared_ptr<KASession> KAGlobalQueue::currentSession() const {
  std::lock_guard lock(recordLock_);
  return currentSession_;
}

}  // namespace kanalytics
