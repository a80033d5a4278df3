/*
 * Turns each error callback into one line of text, the callback's name followed by its arguments
 * with spaces between, and appends it to a list under a lock. Tests compare these texts exactly,
 * so a changed word or space here breaks their expectations.
 */
#include "tests/search_client/RecordingErrorListener.h"

namespace searchclienttest {

void RecordingErrorListener::invalidSearchResponse(const std::string& serviceName) {
  record("invalidSearchResponse " + serviceName);
}

void RecordingErrorListener::jsonDeserializationFailed() { record("jsonDeserializationFailed"); }

void RecordingErrorListener::invalidWidgetData(const std::string& serviceName, const std::string& fieldName) {
  record("invalidWidgetData " + serviceName + " " + fieldName);
}

void RecordingErrorListener::failedToParseSpecificSearchResult(const std::string& serviceName) {
  record("failedToParseSpecificSearchResult " + serviceName);
}

void RecordingErrorListener::invalidCalloutResponse(const std::string& serviceName) {
  record("invalidCalloutResponse " + serviceName);
}

void RecordingErrorListener::networkRequestFailed(std::int64_t statusCode) {
  // A status code of 503 is noted as "networkRequestFailed 503".
  record("networkRequestFailed " + std::to_string(statusCode));
}

void RecordingErrorListener::invalidWidgetDataResponse() { record("invalidWidgetDataResponse"); }

std::vector<std::string> RecordingErrorListener::events() const {
  // The copy is made while the lock is held, so the caller can go through it while further events
  // arrive.
  std::lock_guard lock(mutex_);
  return events_;
}

void RecordingErrorListener::record(std::string event) {
  std::lock_guard lock(mutex_);
  events_.push_back(std::move(event));
}

}  // namespace searchclienttest
