#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Error.h"
#include "platform/net/URLSessionConfiguration.h"
#include "platform/net/URLSessionDataDelegate.h"
#include "search_client/Model/SearchAPIURLComponents.h"
#include "search_client/Networks/EventSourceState.h"
#include "search_client/Networks/EventStreamParser.h"

namespace platform {
class DispatchQueue;
}

namespace platform::net {
class URLSession;
class URLSessionTask;
}  // namespace platform::net

namespace searchclient {

// Keeps one authenticated GET open to the search server and hands each event of its server-sent
// event stream to the handler registered for it, always on the main queue. It never reconnects by
// itself. Network callbacks run on a serial queue of its own; handlers may be registered from any
// thread. While a connection runs its session keeps the client alive.
class EventSource : public platform::net::URLSessionDataDelegate,
                    public std::enable_shared_from_this<EventSource> {
 public:
  // (last event id when the event was dispatched, event name, data)
  using Handler = std::function<void(std::optional<std::string> id, std::optional<std::string> event,
                                     std::optional<std::string> data)>;
  using OpenHandler = std::function<void()>;
  using ErrorHandler = std::function<void(std::optional<platform::Error> error)>;

  static constexpr const char* kErrorDomain = "com.kelo.search.eventSource.error";
  static constexpr std::int64_t kErrorCode = -1;
  static constexpr const char* kErrorMessageKey = "message";
  static constexpr std::int64_t kDefaultRetryTime = 3000;

  // Starts connecting at once, while the owner is still registering handlers.
  static std::shared_ptr<EventSource> make(SearchAPIURLComponents apiParamComponents);
  // Connects only when the owner calls connect(), so that no event can come before its handler.
  static std::shared_ptr<EventSource> prepare(SearchAPIURLComponents apiParamComponents);

  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  EventSource(PrivateTag, SearchAPIURLComponents apiParamComponents);

  // Ends any earlier stream at once, then asks the adapter for a token and opens a new one; without
  // a configuration or an adapter nothing happens. A missing token or an unusable URL is reported
  // through the error handler.
  void connect();
  // A session over `configuration` whose delegate is this client, on its own queue.
  std::shared_ptr<platform::net::URLSession> newSession(platform::net::URLSessionConfiguration configuration);
  // Ends the stream and any connection on its way, without reporting anything; events not yet
  // handed to their handlers are dropped.
  void close();

  void onOpen(OpenHandler handler);
  // A failure that came before any error handler was set is handed to this one at once, on the
  // caller's thread.
  void onError(ErrorHandler handler);
  // Receives the events that carry no name, as "message".
  void onMessage(Handler handler);
  void addEventListener(const std::string& event, Handler handler);
  void removeEventListener(const std::string& event);
  std::vector<std::string> events() const;

  // Kept in the standard user defaults, shared by every client of the same host and path.
  std::optional<std::string> lastEventID() const;
  void setLastEventID(const std::optional<std::string>& id);
  const std::string& lastEventIDKey() const { return lastEventIDKey_; }

  EventSourceState readyState() const;
  // The server's reconnection time in milliseconds; recorded only.
  std::int64_t retryTime() const;
  const SearchAPIURLComponents& apiRequestParams() const { return apiRequestParams_; }

  void didReceiveResponse(platform::net::URLSessionTask& task,
                          const platform::net::HTTPURLResponse& response) override;
  void didReceiveData(platform::net::URLSessionTask& task, const platform::Data& data) override;
  void didCompleteWithError(platform::net::URLSessionTask& task,
                            const std::optional<platform::Error>& error) override;

 private:
  void openStream(std::uint64_t attempt, const std::string& token);
  // On the main queue, closes and hands the error to the error handler, or holds it for the next one.
  // Only queues work, so it may be called with mutex_ held.
  void fail(std::uint64_t attempt, platform::Error error);
  void deliverError(platform::Error error);
  // Closed, without dropping what is on its way to the handlers.
  void releaseSession();
  bool isAttemptCurrent(std::uint64_t attempt) const;
  // With mutex_ held.
  void dispatch(const EventStreamParser::Output& output);
  // With mutex_ held: runs on the main queue unless the connection has changed by then.
  void deliverOnMain(std::function<void()> delivery);
  bool isCurrent(const platform::net::URLSessionTask& task) const;

  const SearchAPIURLComponents apiRequestParams_;
  const std::string uniqueIdentifier_;
  const std::string lastEventIDKey_;
  const std::shared_ptr<platform::DispatchQueue> operationQueue_;

  mutable std::mutex mutex_;
  OpenHandler onOpenCallback_;
  ErrorHandler onErrorCallback_;
  Handler onMessageCallback_;
  std::map<std::string, Handler> eventListeners_;
  std::optional<platform::Error> errorBeforeSetErrorCallBack_;
  EventSourceState readyState_ = EventSourceState::closed;
  std::int64_t retryTime_ = kDefaultRetryTime;
  std::shared_ptr<platform::net::URLSession> urlSession_;
  std::shared_ptr<platform::net::URLSessionTask> currentTask_;
  EventStreamParser receivedData_;
  // Bumped by every connect() and close(): a token or failure of an older attempt is dropped.
  std::uint64_t connectionAttempt_ = 0;
};

}  // namespace searchclient
