/*
 * Keeps the error events a client reports as a list of texts that a test can read back while
 * callbacks may still add to it. The callbacks all end in one private append, and reading gives a
 * copy of the list.
 */
#pragma once

#include <mutex>
#include <string>
#include <vector>

#include "search_client/Config/SearchClientKitErrorListener.h"

namespace searchclienttest {

// Writes each event down as "<operation> <arguments>", in the order they came.
class RecordingErrorListener final : public searchclient::SearchClientKitErrorListener {
 public:
  void invalidSearchResponse(const std::string& serviceName) override;
  void jsonDeserializationFailed() override;
  void invalidWidgetData(const std::string& serviceName, const std::string& fieldName) override;
  void failedToParseSpecificSearchResult(const std::string& serviceName) override;
  void invalidCalloutResponse(const std::string& serviceName) override;
  void networkRequestFailed(std::int64_t statusCode) override;
  void invalidWidgetDataResponse() override;

  std::vector<std::string> events() const;

 private:
  void record(std::string event);

  // Guards events_; mutable so that the const events() can lock it.
  mutable std::mutex mutex_;
  std::vector<std::string> events_;
};

}  // namespace searchclienttest
