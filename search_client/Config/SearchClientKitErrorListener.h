#pragma once

#include <cstdint>
#include <string>

namespace searchclient {

// Implemented by the host to hear the client's failures. Called synchronously on the thread that
// found the failure, often a network thread.
class SearchClientKitErrorListener {
 public:
  virtual ~SearchClientKitErrorListener() = default;

  // A search reply, or one service block of it ("all" for the whole reply), cannot be read.
  virtual void invalidSearchResponse(const std::string& serviceName) = 0;
  // A reply body is not JSON.
  virtual void jsonDeserializationFailed() = 0;
  // One widget-data field of a service is missing or has the wrong type.
  virtual void invalidWidgetData(const std::string& serviceName, const std::string& fieldName) = 0;
  // One result record of a service cannot be parsed.
  virtual void failedToParseSpecificSearchResult(const std::string& serviceName) = 0;
  // A callout reply is not in the expected form.
  virtual void invalidCalloutResponse(const std::string& serviceName) = 0;
  // A request failed with an HTTP status from 400 to 599.
  virtual void networkRequestFailed(std::int64_t statusCode) = 0;
  // The widget-data reply as a whole is unusable.
  virtual void invalidWidgetDataResponse() = 0;
};

}  // namespace searchclient
