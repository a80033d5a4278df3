/*
 * Relays loader events to a weakly held task, and drops them once it is gone. Success and failure
 * both end in receiveEnd, told apart by whether an error is passed.
 */
#include "platform/net/internal/TaskEvents.h"

#include <utility>

#include "platform/net/URLSessionTask.h"

namespace platform::net {

TaskEvents::TaskEvents(std::weak_ptr<URLSessionTask> task) : task_(std::move(task)) {}

void TaskEvents::didReceiveResponse(const HTTPURLResponse& response,
                                    URLCacheStoragePolicy /*cacheStoragePolicy*/) {
  if (auto task = task_.lock()) task->receiveResponse(response);
}

void TaskEvents::didLoadData(const Data& data) { offerData(data); }

void TaskEvents::didFinishLoading() {
  if (auto task = task_.lock()) task->receiveEnd(std::nullopt);
}

void TaskEvents::didFailWithError(const Error& error) {
  if (auto task = task_.lock()) task->receiveEnd(error);
}

bool TaskEvents::offerData(const Data& data) {
  auto task = task_.lock();
  // A task that no longer exists gives the same false as one that refuses the data.
  return task && task->receiveData(data);
}

}  // namespace platform::net
