#pragma once

#include "KAnalytics/common/KAGlobalQueue.h"

namespace kanalytics {

// Turns the record queues into uploads, and merges restored records back into them. Runs on the
// record queues' network queue.
class KAFlush {
 public:
  // Nothing for an empty queue, nor, with the limit, for five records or fewer.
  static void flush(int type, bool withLimit);
  // The same rule for a given array of the type's records.
  static void flush(int type, const KAGlobalQueue::Records& andReferenceArray, bool withLimit);
  // Hands the records to the upload, whatever their number.
  static void flush(int type, const KAGlobalQueue::Records& andReferenceArray);
  // Moves the records of the type's restored payloads to the end of its live queue (not inside an
  // app extension, whose archives wait for the app).
  static void flushOffline(int type);
  // Moves the records of the given payloads to the end of the type's live queue; the payload queue
  // empties once they are there.
  static void flushStoredDataFor(int type, const KAGlobalQueue::Payloads& withReferenceArray);
};

}  // namespace kanalytics
