/*
 * Relays the search client's error reports to the host's error listener, one callback to one
 * callback with the arguments unchanged. Every report does its own lookup and then calls the
 * listener on the reporting thread, before returning to the client. Without a listener the report
 * ends here.
 */
#include "search_ui/Listeners/SearchClientKitErrorListenerImpl.h"

#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"

namespace searchkit {
namespace {

// Null when either the registry or its error slot is empty. Callers hold the result in their `if`,
// which keeps the listener alive until its callback returns.
std::shared_ptr<SearchKitErrorListener> hostErrorListener() {
  return hostListener(&SearchKitEventListeners::getErrorListener);
}

}  // namespace

void SearchClientKitErrorListenerImpl::invalidSearchResponse(const std::string& serviceName) {
  if (const auto listener = hostErrorListener()) listener->invalidSearchResponse(serviceName);
}

void SearchClientKitErrorListenerImpl::jsonDeserializationFailed() {
  if (const auto listener = hostErrorListener()) listener->jsonDeserializationFailed();
}

void SearchClientKitErrorListenerImpl::invalidWidgetData(const std::string& serviceName,
                                                         const std::string& fieldName) {
  if (const auto listener = hostErrorListener()) listener->invalidWidgetData(serviceName, fieldName);
}

void SearchClientKitErrorListenerImpl::failedToParseSpecificSearchResult(const std::string& serviceName) {
  if (const auto listener = hostErrorListener()) listener->failedToParseSpecificSearchResult(serviceName);
}

void SearchClientKitErrorListenerImpl::invalidCalloutResponse(const std::string& serviceName) {
  if (const auto listener = hostErrorListener()) listener->invalidCalloutResponse(serviceName);
}

// The status code is passed on as received, without sorting codes into kinds, so telling them
// apart is left to the host.
void SearchClientKitErrorListenerImpl::networkRequestFailed(std::int64_t statusCode) {
  if (const auto listener = hostErrorListener()) listener->networkRequestFailed(statusCode);
}

void SearchClientKitErrorListenerImpl::invalidWidgetDataResponse() {
  if (const auto listener = hostErrorListener()) listener->invalidWidgetDataResponse();
}

}  // namespace searchkit
