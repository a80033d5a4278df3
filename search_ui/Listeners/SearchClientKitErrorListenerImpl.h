#pragma once

#include "search_client/Config/SearchClientKitErrorListener.h"

namespace searchkit {

// Repeats the search client's failures to the host's error listener of the moment.
class SearchClientKitErrorListenerImpl final : public searchclient::SearchClientKitErrorListener {
 public:
  void invalidSearchResponse(const std::string& serviceName) override;
  void jsonDeserializationFailed() override;
  void invalidWidgetData(const std::string& serviceName, const std::string& fieldName) override;
  void failedToParseSpecificSearchResult(const std::string& serviceName) override;
  void invalidCalloutResponse(const std::string& serviceName) override;
  void networkRequestFailed(std::int64_t statusCode) override;
  void invalidWidgetDataResponse() override;
};

}  // namespace searchkit
