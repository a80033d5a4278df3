#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// The host hears failures of the framework, and the search client's failures repeated one for one; called on the raiser's thread.
class SearchKitErrorListener {
 public:
  virtual ~SearchKitErrorListener() = default;
  virtual void failedToReadDatabase() = 0;
  virtual void failedToPersistDatabase() = 0;
  virtual void dbRecordFetchFailed() = 0;
  virtual void dbRecordDeleteFailed() = 0;
  virtual void failedToSaveSearch() = 0;
  virtual void encryptionFailed() = 0;
  virtual void decryptionFailed() = 0;
  virtual void invalidSearchResponse(const std::string& serviceName) = 0;
  virtual void jsonDeserializationFailed() = 0;
  virtual void failedToParseSpecificSearchResult(const std::string& serviceName) = 0;
  virtual void invalidCalloutResponse(const std::string& serviceName) = 0;
  virtual void networkRequestFailed(std::int64_t statusCode) = 0;
  virtual void invalidWidgetData(const std::string& serviceName, const std::string& fieldName) = 0;
  virtual void invalidWidgetDataResponse() = 0;
};

}  // namespace searchkit
