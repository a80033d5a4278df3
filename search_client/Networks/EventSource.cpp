/*
 * Reads a server-sent event stream and delivers its events, its opening and its failures to the
 * owner's handlers. connect() asks for a token, openStream() sends the request, and the session's
 * callbacks feed the parser, whose events dispatch() queues for the main thread. mutex_ guards the
 * state these threads share. connectionAttempt_ ties queued work to one connection: connect() and
 * close() raise it, which turns work still under way for an earlier connection stale.
 */
#include "search_client/Networks/EventSource.h"

#include <chrono>
#include <utility>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionTask.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Networks/UserAgentHelper.h"

namespace searchclient {
namespace {

constexpr auto kRequestTimeout = std::chrono::seconds(90);
constexpr auto kResourceTimeout = std::chrono::seconds(120);
// A response with this status closes the client without calling the open handler.
constexpr int kNoContent = 204;
constexpr int kFirstFailingStatus = 400;
// The name handed to the handler for an event that carries none of its own.
constexpr const char* kMessageEventName = "message";

platform::Error streamError(const std::string& message) {
  return platform::Error(EventSource::kErrorDomain, EventSource::kErrorCode,
                         {{EventSource::kErrorMessageKey, message}});
}

}  // namespace

// The connection starts before the caller can set handlers. An error that arrives in between is
// held for onError(); use prepare() to register handlers first and then call connect().
std::shared_ptr<EventSource> EventSource::make(SearchAPIURLComponents apiParamComponents) {
  auto source = prepare(std::move(apiParamComponents));
  source->connect();
  return source;
}

std::shared_ptr<EventSource> EventSource::prepare(SearchAPIURLComponents apiParamComponents) {
  // The client has to be owned by a shared_ptr, because connect() and the queued work call
  // shared_from_this().
  return std::make_shared<EventSource>(PrivateTag(), std::move(apiParamComponents));
}

// The later initialisers read the earlier members, so the members must be declared in this order.
// Clients with the same host and path get the same key and thus share one stored last event id.
EventSource::EventSource(PrivateTag, SearchAPIURLComponents apiParamComponents)
    : apiRequestParams_(std::move(apiParamComponents)),
      uniqueIdentifier_(apiRequestParams_.hostURL() + "." + apiRequestParams_.apiPath()),
      lastEventIDKey_("com.kelo.search.eventSource.lastEventId." + uniqueIdentifier_),
      operationQueue_(
          platform::DispatchQueue::makeSerial("com.kelo.search.eventSource." + uniqueIdentifier_)) {}

void EventSource::connect() {
  const auto adapter = KeloSearchClientKit::sharedInstance()->currentAuthAdapter();
  // Without an adapter nothing changes: a running stream goes on, and no error is reported.
  if (!adapter) return;
  std::uint64_t attempt = 0;
  std::shared_ptr<platform::net::URLSession> earlier;
  {
    std::lock_guard lock(mutex_);
    attempt = ++connectionAttempt_;
    // The earlier stream ends here, not once the new one starts: nothing it still sends reaches the
    // handlers or the new stream.
    earlier = std::move(urlSession_);
    currentTask_.reset();
    receivedData_.reset();
    readyState_ = EventSourceState::closed;
  }
  // Done after the lock is released, since the session's callbacks take mutex_ too.
  if (earlier) earlier->invalidateAndCancel();
  // The captured pointer keeps the client alive until the token answer arrives, and the captured
  // number lets a late answer be recognised as stale.
  adapter->getOAuthToken(
      [self = shared_from_this(), attempt](std::optional<std::string> token, std::optional<platform::Error>) {
        if (!token) {
          self->fail(attempt, streamError("Error in fetching token"));
          return;
        }
        self->openStream(attempt, *token);
      });
}

void EventSource::openStream(std::uint64_t attempt, const std::string& token) {
  using Constants = APIRequestParamConstants;
  const auto url =
      KSAPIClient::searchAPIURLFromParameters(KSAPIClient::withAppInfo(apiRequestParams_.parameters()),
                                              apiRequestParams_.hostURL(), apiRequestParams_.apiPath());
  if (!url) {
    fail(attempt, streamError("The search server host does not make a valid URL"));
    return;
  }
  platform::net::URLRequest request(*url, platform::net::URLRequestCachePolicy::useProtocolCachePolicy,
                                    kRequestTimeout);
  request.setHTTPMethod(Constants::HTTPMethod::GET);
  request.setValue(KSAPIClient::authorizationValue(token), Constants::OAuthHeader::AuthHeaderName);
  request.setValue(UserAgentHelper::userAgent(), "User-Agent");
  // Tells the server where the last stream stopped, so that it can resume after that event.
  if (const auto lastID = lastEventID()) request.setValue(*lastID, "Last-Event-Id");
  request.setValue("text/event-stream", "Accept");
  request.setValue("no-cache", "Cache-Control");

  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.timeoutIntervalForRequest = kRequestTimeout;
  configuration.timeoutIntervalForResource = kResourceTimeout;
  configuration.httpShouldSetCookies = false;

  std::shared_ptr<platform::net::URLSessionTask> task;
  {
    std::lock_guard lock(mutex_);
    // Closed, or connected again, while the token was on its way; either took any earlier session.
    if (attempt != connectionAttempt_) return;
    // Session, state and task are set under one lock and before resume(), so the first callback
    // already finds its task current.
    urlSession_ = newSession(std::move(configuration));
    readyState_ = EventSourceState::connecting;
    currentTask_ = urlSession_->dataTask(request);
    // A local copy, because close() may reset currentTask_ as soon as the lock is released.
    task = currentTask_;
  }
  task->setPriority(platform::net::URLSessionTask::kHighPriority);
  task->resume();
}

std::shared_ptr<platform::net::URLSession> EventSource::newSession(
    platform::net::URLSessionConfiguration configuration) {
  // The client is the delegate, and the serial queue runs its callbacks one after another, which
  // keeps the chunks in order for the parser.
  return platform::net::URLSession::sessionWithConfiguration(std::move(configuration), shared_from_this(),
                                                             operationQueue_);
}

void EventSource::close() {
  {
    std::lock_guard lock(mutex_);
    // Raising the number drops events and failures still queued for the main thread.
    // releaseSession() alone leaves them valid, which is why a normal end of stream uses that
    // instead.
    ++connectionAttempt_;
  }
  releaseSession();
}

void EventSource::releaseSession() {
  std::shared_ptr<platform::net::URLSession> session;
  {
    std::lock_guard lock(mutex_);
    readyState_ = EventSourceState::closed;
    // The move leaves the member null, so a second call finds no session and does nothing more
    // than set the state again.
    session = std::move(urlSession_);
    currentTask_.reset();
  }
  // Invalidating lets the session go of this client, which it holds as its delegate.
  if (session) session->invalidateAndCancel();
}

void EventSource::onOpen(OpenHandler handler) {
  std::lock_guard lock(mutex_);
  onOpenCallback_ = std::move(handler);
}

void EventSource::onError(ErrorHandler handler) {
  std::optional<platform::Error> held;
  {
    std::lock_guard lock(mutex_);
    onErrorCallback_ = handler;
    // A held error is handed out once. Passing an empty handler leaves it held for a later one.
    if (handler) held = std::exchange(errorBeforeSetErrorCallBack_, std::nullopt);
  }
  // Called without the lock, on the caller's own thread and before onError() returns, unlike
  // errors that arrive later, which come on the main queue.
  if (held) handler(std::move(held));
}

void EventSource::onMessage(Handler handler) {
  std::lock_guard lock(mutex_);
  onMessageCallback_ = std::move(handler);
}

void EventSource::addEventListener(const std::string& event, Handler handler) {
  std::lock_guard lock(mutex_);
  // One handler per event name: adding a second one replaces the first.
  eventListeners_[event] = std::move(handler);
}

void EventSource::removeEventListener(const std::string& event) {
  std::lock_guard lock(mutex_);
  eventListeners_.erase(event);
}

std::vector<std::string> EventSource::events() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, handler] : eventListeners_) names.push_back(name);
  return names;
}

std::optional<std::string> EventSource::lastEventID() const {
  // Kept in the user defaults, not in the object, so a new client for the same host and path picks
  // it up. No lock is taken here, as dispatch() calls this with mutex_ held.
  return platform::UserDefaults::standard().stringForKey(lastEventIDKey_);
}

void EventSource::setLastEventID(const std::optional<std::string>& id) {
  auto& defaults = platform::UserDefaults::standard();
  // An empty id resets the stream's last event id: no header is sent for it.
  if (id && !id->empty()) {
    defaults.set(*id, lastEventIDKey_);
  } else {
    defaults.removeObject(lastEventIDKey_);
  }
  defaults.synchronize();
}

EventSourceState EventSource::readyState() const {
  std::lock_guard lock(mutex_);
  return readyState_;
}

std::int64_t EventSource::retryTime() const {
  std::lock_guard lock(mutex_);
  return retryTime_;
}

void EventSource::didReceiveResponse(platform::net::URLSessionTask& task,
                                     const platform::net::HTTPURLResponse& response) {
  {
    std::lock_guard lock(mutex_);
    if (!isCurrent(task)) return;
    if (response.statusCode() != kNoContent) {
      readyState_ = EventSourceState::open;
      // Queued, not called directly, as the handler must not run while mutex_ is held.
      if (onOpenCallback_) deliverOnMain(onOpenCallback_);
      return;
    }
  }
  // Reached for a 204 alone, and outside the block above because close() locks mutex_ itself.
  close();
}

void EventSource::didReceiveData(platform::net::URLSessionTask& task, const platform::Data& data) {
  // A 204 has closed the client when its response came, so its task is no longer current here.
  std::lock_guard lock(mutex_);
  if (!isCurrent(task) || readyState_ != EventSourceState::open) return;
  const auto output =
      receivedData_.feed(std::string_view(reinterpret_cast<const char*>(data.data()), data.size()));
  // Comes before the limit check, so events parsed from this chunk are queued ahead of the failure
  // and still reach their handlers.
  dispatch(output);
  if (output.exceededLimit) {
    // May be called with mutex_ held, because fail() just queues its work and takes no lock
    // itself.
    fail(connectionAttempt_, streamError("The event stream exceeds its size limit"));
    // Nothing more of this stream is read, nor its end reported.
    currentTask_.reset();
  }
}

void EventSource::didCompleteWithError(platform::net::URLSessionTask& task,
                                       const std::optional<platform::Error>& error) {
  bool endedWithoutFailure = false;
  {
    std::lock_guard lock(mutex_);
    if (!isCurrent(task)) return;
    const auto response = task.response();
    // Zero stands for no response, so a connection that failed early falls through to the error
    // branch.
    const int status = response ? response->statusCode() : 0;
    // The status wins over a transport error: a 500 that also carries an error is reported as
    // "HTTP Status Code: 500".
    if (status >= kFirstFailingStatus) {
      fail(connectionAttempt_, streamError("HTTP Status Code: " + std::to_string(status)));
    } else if (error) {
      fail(connectionAttempt_, *error);
    } else {
      endedWithoutFailure = true;
    }
    // Closed only once any report is on its way, so that whoever sees the client closed finds it.
    readyState_ = EventSourceState::closed;
  }
  // Events of the last chunk may still be on their way to the main queue: they are delivered.
  if (endedWithoutFailure) releaseSession();
}

// Reports at most one failure per connection. If two are queued for attempt 3, the first one's
// close() raises the number to 4 and the second is dropped.
void EventSource::fail(std::uint64_t attempt, platform::Error error) {
  platform::DispatchQueue::main()->async(
      [self = shared_from_this(), attempt, error = std::move(error)]() mutable {
        // A later connect() or close() has taken over: this failure is no longer the client's.
        if (!self->isAttemptCurrent(attempt)) return;
        // Closing first lets the error handler call connect() again without the new connection
        // being closed afterwards.
        self->close();
        self->deliverError(std::move(error));
      });
}

void EventSource::deliverError(platform::Error error) {
  ErrorHandler handler;
  {
    std::lock_guard lock(mutex_);
    handler = onErrorCallback_;
    // With no handler yet, the error is held for onError(); a later one overwrites it.
    if (!handler) errorBeforeSetErrorCallBack_ = error;
  }
  // Called after the lock is released, so the handler may call back into the client.
  if (handler) handler(std::move(error));
}

// Needs mutex_ held by the caller, since it reads the handlers and sets the retry time.
void EventSource::dispatch(const EventStreamParser::Output& output) {
  if (output.retry) retryTime_ = *output.retry;
  for (const auto& event : output.events) {
    // Stored even when the event has no data and so reaches no handler.
    if (event.id) setLastEventID(event.id);
    if (!event.data) continue;
    const bool named = !event.event.empty();
    Handler handler = onMessageCallback_;
    if (named) {
      const auto listener = eventListeners_.find(event.event);
      // A named event without a listener is dropped; it does not fall back to the message handler.
      handler = listener == eventListeners_.end() ? Handler() : listener->second;
    }
    if (!handler) continue;
    // The id is read now and captured by value, so an event later in the same chunk does not
    // change what this handler receives.
    deliverOnMain([handler = std::move(handler), id = lastEventID(),
                   name = named ? event.event : kMessageEventName,
                   data = *event.data] { handler(id, name, data); });
  }
}

// Callers hold mutex_, which protects the read of connectionAttempt_ in the capture.
void EventSource::deliverOnMain(std::function<void()> delivery) {
  platform::DispatchQueue::main()->async(
      [self = shared_from_this(), attempt = connectionAttempt_, delivery = std::move(delivery)] {
        // Nothing is delivered once the owner has closed the client or connected it again.
        if (self->isAttemptCurrent(attempt)) delivery();
      });
}

bool EventSource::isAttemptCurrent(std::uint64_t attempt) const {
  // Locks by itself, so it must not be called with mutex_ held; isCurrent() below is the opposite
  // and relies on the caller's lock.
  std::lock_guard lock(mutex_);
  return attempt == connectionAttempt_;
}

bool EventSource::isCurrent(const platform::net::URLSessionTask& task) const {
  // Compares addresses, so callbacks of an earlier task, or callbacks after the task was reset,
  // are ignored.
  return currentTask_ && currentTask_.get() == &task;
}

}  // namespace searchclient
