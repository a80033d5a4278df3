/*
 * Builds tasks by pairing a loader, which brings the bytes in, with a delivery, which decides how
 * the caller hears of them. Each public task method picks the delivery, then makeTask prepares the
 * outgoing request, chooses the loader and records the task weakly, so the session does not keep
 * tasks alive. The mutex guards the delegate, the invalidated flag, the identifier counter and the
 * task list; the configuration and queues are const and read without it. Nothing loads until the
 * task is resumed.
 */
#include "platform/net/URLSession.h"

#include <algorithm>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/net/internal/CompletionDelivery.h"
#include "platform/net/internal/DelegateDelivery.h"
#include "platform/net/internal/DownloadDelivery.h"
#include "platform/net/internal/DownloadFile.h"
#include "platform/net/internal/NetworkTaskLoader.h"
#include "platform/net/internal/ProtocolTaskLoader.h"

namespace platform::net {

void URLSession::removeAbandonedDownloads() { DownloadFile::removeAbandoned(); }

std::shared_ptr<URLSession> URLSession::shared() {
  // A function-local static is built on the first call, even when several threads arrive together,
  // and every later call returns the same session.
  static const auto session =
      std::make_shared<URLSession>(PrivateTag(), URLSessionConfiguration::defaultSessionConfiguration(),
                                   nullptr, DispatchQueue::makeSerial("platform.net.shared-session"), true);
  return session;
}

std::shared_ptr<URLSession> URLSession::sessionWithConfiguration(
    URLSessionConfiguration configuration, std::shared_ptr<URLSessionDataDelegate> delegate,
    std::shared_ptr<DispatchQueue> delegateQueue) {
  if (!delegateQueue) delegateQueue = DispatchQueue::makeSerial("platform.net.session-delegate");
  return std::make_shared<URLSession>(PrivateTag(), std::move(configuration), std::move(delegate),
                                      std::move(delegateQueue), false);
}

URLSession::URLSession(PrivateTag, URLSessionConfiguration configuration,
                       std::shared_ptr<URLSessionDataDelegate> delegate,
                       std::shared_ptr<DispatchQueue> delegateQueue, bool isShared)
    : configuration_(std::move(configuration)),
      delegateQueue_(std::move(delegateQueue)),
      protocolQueue_(DispatchQueue::makeSerial("platform.net.session-protocols")),
      isShared_(isShared),
      delegate_(std::move(delegate)) {}

URLSession::~URLSession() = default;

std::shared_ptr<URLSessionTask> URLSession::dataTask(const URLRequest& request, DataCompletion completion) {
  return makeTask(request, std::make_unique<CompletionDelivery>(std::move(completion)));
}

std::shared_ptr<URLSessionTask> URLSession::dataTask(const URLRequest& request) {
  // After invalidation delegate() returns null; makeTask then also leaves the task without a
  // loader.
  return makeTask(request, std::make_unique<DelegateDelivery>(delegate()));
}

std::shared_ptr<URLSessionTask> URLSession::uploadTask(const URLRequest& request, Data bodyData,
                                                       DataCompletion completion) {
  auto upload = request;
  // The body goes into a copy, so the caller's request is untouched while the task's
  // originalRequest() shows the uploaded data.
  upload.setHTTPBody(std::move(bodyData));
  return makeTask(upload, std::make_unique<CompletionDelivery>(std::move(completion)));
}

std::shared_ptr<URLSessionTask> URLSession::downloadTask(const URLRequest& request,
                                                         DownloadCompletion completion) {
  return makeTask(request, std::make_unique<DownloadDelivery>(std::move(completion)));
}

std::shared_ptr<URLSessionDataDelegate> URLSession::delegate() const {
  std::lock_guard lock(mutex_);
  return delegate_;
}

void URLSession::finishTasksAndInvalidate() {
  // The shared session serves every caller, so none of them may end it for the others.
  if (isShared_) return;
  std::lock_guard lock(mutex_);
  invalidated_ = true;
  // Running tasks hold the delegate themselves until they end.
  delegate_.reset();
}

void URLSession::invalidateAndCancel() {
  if (isShared_) return;
  std::vector<std::weak_ptr<URLSessionTask>> tasks;
  {
    std::lock_guard lock(mutex_);
    invalidated_ = true;
    delegate_.reset();
    // Taking the list out under the lock lets the cancelling below run without it, so a session
    // lock is not held while each task takes its own.
    tasks.swap(tasks_);
  }
  for (const auto& weak : tasks) {
    if (auto task = weak.lock()) task->cancel();
  }
}

std::shared_ptr<URLSessionTask> URLSession::makeTask(const URLRequest& request,
                                                     std::unique_ptr<TaskDelivery> delivery) {
  // Protocols are asked outside the lock: their class checks are the caller's code.
  auto loader = loaderFor(prepared(request));
  // Checking the flag and recording the task under one lock leaves no gap: a task is either in the
  // list that invalidateAndCancel takes, or it sees invalidated_ and loses its loader.
  std::lock_guard lock(mutex_);
  if (invalidated_) loader.reset();
  auto task = std::make_shared<URLSessionTask>(URLSessionTask::PrivateTag(), nextTaskIdentifier_++, request,
                                               std::move(loader), std::move(delivery), delegateQueue_,
                                               configuration_.maximumResponseBodyBytes);
  // Entries of destroyed tasks are dropped on each call, so the list does not grow with every task
  // ever made.
  std::erase_if(tasks_, [](const auto& weak) { return weak.expired(); });
  tasks_.push_back(task);
  return task;
}

URLRequest URLSession::prepared(const URLRequest& request) const {
  auto outgoing = request;
  for (const auto& [name, value] : configuration_.httpAdditionalHeaders.fields()) {
    // The request's own field wins; the session's value only fills a gap.
    if (!outgoing.valueForHTTPHeaderField(name)) outgoing.setValue(value, name);
  }
  // With a session limit of 30000 ms, a request asking for 10000 keeps 10000, one with the default
  // 60000 gets 30000, and one with 0 or less gets 30000.
  const auto own = request.timeoutInterval();
  const auto limit = configuration_.timeoutIntervalForRequest;
  // A request without a usable limit of its own takes the session's.
  outgoing.setTimeoutInterval(own.count() > 0 ? std::min(own, limit) : limit);
  return outgoing;
}

std::shared_ptr<TaskLoader> URLSession::loaderFor(const URLRequest& prepared) const {
  // This is a copy, so moving the chosen candidate into its loader below leaves the configuration
  // intact for later tasks.
  auto candidates = configuration_.protocolClasses;
  if (configuration_.usesRegisteredProtocolClasses) {
    auto global = URLProtocol::registeredClasses();
    candidates.insert(candidates.end(), global.begin(), global.end());
  }
  for (auto& candidate : candidates) {
    // The first class to accept wins, and it judges the prepared request, with the session's
    // header fields and time limit already in it.
    if (candidate.canInitWithRequest(prepared)) {
      return std::make_shared<ProtocolTaskLoader>(std::move(candidate), prepared, protocolQueue_);
    }
  }
  return std::make_shared<NetworkTaskLoader>(prepared, configuration_.timeoutIntervalForResource,
                                             !configuration_.acceptsPresentedServerTrust);
}

}  // namespace platform::net
