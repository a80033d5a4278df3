/*
 * Passes failures on to the listener held by the shared KeloSearchClientKit and drops them when
 * there is none. The listener is asked for again at each event, so a newly set one hears the next
 * failure, and it runs before the method returns.
 */
#include "search_client/Config/ClientKitEventTracker.h"

#include "search_client/Config/SearchClientKitErrorListener.h"
#include "search_client/KeloSearchClientKit.h"

namespace searchclient {

void ClientKitEventTracker::invalidWidgetData(const std::string& serviceName, const std::string& fieldName) {
  if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener()) {
    listener->invalidWidgetData(serviceName, fieldName);
  }
}

void ClientKitEventTracker::invalidWidgetDataResponse() {
  if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener())
    listener->invalidWidgetDataResponse();
}

void ClientKitEventTracker::invalidCalloutResponse(const std::string& serviceName) {
  if (auto listener = KeloSearchClientKit::sharedInstance()->errorListener())
    listener->invalidCalloutResponse(serviceName);
}

}  // namespace searchclient
