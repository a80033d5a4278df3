/*
 * Turns each error callback into one line of text and appends it to a single list, so a test can
 * compare what happened, and in which order, with plain strings. The overrides only format their
 * arguments; record() does the storing, while events() and clear() read and reset the same list
 * under the same mutex. Clearing between two phases of a test leaves only the later phase's events
 * to compare.
 */
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "search_ui/Listeners/SearchKitErrorListener.h"

namespace searchkittest {

// Keeps every event as "<operation>(<arguments>)", in order; callable from any thread. A test's
// recorder of another listener may derive from it to keep both in one order.
class RecordingErrorListener : public searchkit::SearchKitErrorListener {
 public:
  // Returns a copy made under the lock, so the caller can walk it while other threads go on
  // recording.
  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  // Forgets the events so far.
  void clear() {
    std::lock_guard lock(mutex_);
    events_.clear();
  }

  void failedToReadDatabase() override { record("failedToReadDatabase()"); }
  void failedToPersistDatabase() override { record("failedToPersistDatabase()"); }
  void dbRecordFetchFailed() override { record("dbRecordFetchFailed()"); }
  void dbRecordDeleteFailed() override { record("dbRecordDeleteFailed()"); }
  void failedToSaveSearch() override { record("failedToSaveSearch()"); }
  void encryptionFailed() override { record("encryptionFailed()"); }
  void decryptionFailed() override { record("decryptionFailed()"); }
  void invalidSearchResponse(const std::string& serviceName) override {
    record("invalidSearchResponse(" + serviceName + ")");
  }
  void jsonDeserializationFailed() override { record("jsonDeserializationFailed()"); }
  void failedToParseSpecificSearchResult(const std::string& serviceName) override {
    record("failedToParseSpecificSearchResult(" + serviceName + ")");
  }
  void invalidCalloutResponse(const std::string& serviceName) override {
    record("invalidCalloutResponse(" + serviceName + ")");
  }
  void networkRequestFailed(std::int64_t statusCode) override {
    // A status of 503 is kept as "networkRequestFailed(503)".
    record("networkRequestFailed(" + std::to_string(statusCode) + ")");
  }
  void invalidWidgetData(const std::string& serviceName, const std::string& fieldName) override {
    // The two names are joined by a comma without a space, and an expected string must match that
    // exactly.
    record("invalidWidgetData(" + serviceName + "," + fieldName + ")");
  }
  void invalidWidgetDataResponse() override { record("invalidWidgetDataResponse()"); }

 protected:
  // The mutex is not recursive, so nothing called while it is held here may call events(), clear()
  // or record() again.
  void record(std::string event) {
    std::lock_guard lock(mutex_);
    events_.push_back(std::move(event));
  }


 private:
  // Mutable so that the const events() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace searchkittest
