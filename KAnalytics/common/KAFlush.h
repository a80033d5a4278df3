#pragma once

namespace kanalytics {

// Turns the record queues into uploads, and merges restored records back into them. Runs on the
// record queues' network queue.
class KAFlush {
 public:
  // Nothing for an empty queue, nor, with the limit, for five records or fewer.
  static void flush(int type, bool withLimit);
  // Moves the records of the type's restored payloads to the end of its live queue (not inside an
  // app extension, whose archives wait for the app).
  static void flushOffline(int type);
};

}  // namespace kanalytics
