#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KAObject.h"
#include "KAnalytics/common/KAPayloadObject.h"

namespace platform {
class DispatchQueue;
}

namespace kanalytics {

class KAScreenObject;
class KASession;

// Record type codes, shared by the queues, their archive files and the upload.
enum KARecordType : int {
  kKAScreens = 1337,
  kKAEvents = 1338,
  kKASessions = 1339,
  kKARequests = 1340,
  kKANonFatal = 1347,
};

// The SDK's one store of records: a live queue per type waiting for upload, a payload queue per
// type archived or restored, the current session and screen. Every change runs as a block on the
// serial record queue holding the record lock; upload work runs on the network queue, reached
// through the serial queue so that it sees every change asked for before it.
class KAGlobalQueue : public std::enable_shared_from_this<KAGlobalQueue> {
 public:
  using Records = KAPayloadObject::Records;
  using Payloads = std::vector<std::shared_ptr<KAPayloadObject>>;
  using Block = std::function<void()>;

  static std::shared_ptr<KAGlobalQueue> sharedQueue();
  // A fresh store for a new process in tests; blocks queued on the old one still run against it.
  static void resetSharedQueue();

  ~KAGlobalQueue();

  // The record lock: recursive, because held blocks call operations that take it again.
  std::recursive_mutex& recordLock() { return recordLock_; }

  void writeBlock(Block block);
  void dispatchOnNetworkQueue(Block block);
  // Waits until the serial and network queues have run everything queued before the call.
  void waitUntilIdle();

  void addToQueue(std::shared_ptr<KAObject> record);
  void removeObjectFromQueue(const Records& records, int type);
  // With keepOpenSession the open current session stays queued, so that its end is not lost.
  void removeAllData(bool keepOpenSession = false);
  void removeAllData(int type);
  void removeAllDataFromHistoricQueue(int type);
  // Appends records to the end of the live queue of the type (a restore merge).
  void appendToQueue(const Records& records, int type);
  // The user's directory was renamed: what is known to be archived under the old id is under the
  // new one now.
  void storageIdChanged(std::int64_t from, std::int64_t to);

  // Archives the live queue of one type under a storage id, on the caller's thread; NO when the
  // archive could not be written, so the caller keeps the live queue. With keepOpenSession the
  // current session, while open, stays out of the archive.
  bool saveData(int type, std::int64_t mamId, bool keepOpenSession = false);
  bool saveCurrentData(std::int64_t mamId, bool keepOpenSession = false);
  bool archiveData(bool keepOpenSession = false);
  // Reads the current storage id's archives and merges their records back into the live queues.
  // Each archive stays on disk until the server has its records or they are archived again, so
  // that a process killed meanwhile loses none.
  void unarchiveData();
  // After a user switch: installs the new user's archived payloads and empties the live queues,
  // all but the open current session.
  void unarchiveUserSpecificData();

  // Hands the live queue of the type to the upload on the network queue, when the network is
  // reachable.
  void flush(int type, bool withLimit);
  void flushOffline(int type);
  // Merges every restored type back into its live queue.
  void syncStoredData();

  void trackViewEnter(const std::string& screenName);
  void trackViewExit(const std::string& screenName);
  void startWithTime(std::int64_t time);
  // Closes the current session, when one is open; YES when it did.
  void endWithTime(std::int64_t time);

  // Snapshots under the record lock.
  Records queue(int type);
  Payloads payloadQueue(int type);
  Records screensQueue() { return queue(kKAScreens); }
  Records eventsQueue() { return queue(kKAEvents); }
  Records sessionsQueue() { return queue(kKASessions); }
  Records apisQueue() { return queue(kKARequests); }
  Records errorsQueue() { return queue(kKANonFatal); }
  Payloads screenPayloadQueue() { return payloadQueue(kKAScreens); }
  Payloads eventPayloadQueue() { return payloadQueue(kKAEvents); }
  Payloads sessionPayloadQueue() { return payloadQueue(kKASessions); }
  Payloads apisPayloadQueue() { return payloadQueue(kKARequests); }
  Payloads errorsPayloadQueue() { return payloadQueue(kKANonFatal); }
  std::shared_ptr<KAScreenObject> currentScreen() const;
  std::shared_ptr<KASession> currentSession() const;

  std::shared_ptr<platform::DispatchQueue> kaSerialQueue() const { return kaSerialQueue_; }
  std::shared_ptr<platform::DispatchQueue> kaNetworkQueue() const { return kaNetworkQueue_; }

  static bool isRecordType(int type);

 private:
  KAGlobalQueue();

  struct TypeQueues {
    Records live;
    Payloads payloads;
  };
  // An archive read back whose records are not all delivered yet: its payloads as read (the
  // delivered records taken out) are the first `fileEntries` entries of the archive file, which
  // later archives only add to. Live once the records were merged into the live queue.
  struct RestoredArchive {
    std::int64_t mamId = 0;
    std::size_t fileEntries = 0;
    Payloads payloads;
    bool live = false;
  };
  TypeQueues* queuesOf(int type);
  // Under the record lock: the delivered records leave the restored archive of the type on disk.
  void dropDeliveredFromArchive(int type, const Records& delivered);
  void installRestored(bool mergeIntoLive);
  // Under the record lock: the open current session back in the live sessions queue.
  void keepOpenSessionLive();
  // Closes the current screen while it is queued, else the last open one; a closed one only
  // when asked (leaving twice moves the end time again).
  void closeScreenToLeave(bool evenWhenClosed);

  mutable std::recursive_mutex recordLock_;
  std::map<int, TypeQueues> queues_;
  std::map<int, RestoredArchive> restoredArchives_;
  std::shared_ptr<KASession> currentSession_;
  std::shared_ptr<KAScreenObject> currentScreen_;
  std::shared_ptr<platform::DispatchQueue> kaSerialQueue_;
  std::shared_ptr<platform::DispatchQueue> kaNetworkQueue_;
};

}  // namespace kanalytics
