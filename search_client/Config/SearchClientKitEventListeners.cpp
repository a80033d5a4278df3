/*
 * Stores and hands out the two listeners, holding the one mutex just for a pointer move or copy.
 * No listener method is called under the lock.
 */
#include "search_client/Config/SearchClientKitEventListeners.h"

#include <utility>

namespace searchclient {

void SearchClientKitEventListeners::setErrorListener(
    std::shared_ptr<SearchClientKitErrorListener> errorListenerImpl) {
  std::lock_guard lock(mutex_);
  errorListener_ = std::move(errorListenerImpl);
}

std::shared_ptr<SearchClientKitErrorListener> SearchClientKitEventListeners::getErrorListener() const {
  std::lock_guard lock(mutex_);
  // The return value is copied before the guard is destroyed, so a concurrent setter cannot change
  // the pointer halfway through the copy.
  return errorListener_;
}

void SearchClientKitEventListeners::setDiagLogCollector(
    std::shared_ptr<SearchClientKitDiagnosticLogCollector> diagLogCollectorImpl) {
  std::lock_guard lock(mutex_);
  diagLogCollector_ = std::move(diagLogCollectorImpl);
}

std::shared_ptr<SearchClientKitDiagnosticLogCollector> SearchClientKitEventListeners::getDiagLogCollector()
    const {
  std::lock_guard lock(mutex_);
  return diagLogCollector_;
}

}  // namespace searchclient
