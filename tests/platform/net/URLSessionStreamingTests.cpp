/*
 * Checks how a URL session reports a reply to its delegate, against a local server: data must
 * arrive while the reply is still open, and a reply announced as too large must fail before any of
 * it is delivered. The recording delegate turns its callbacks into a list of lines. The test reads
 * that list by polling, while the server's handler blocks on the same state, so one mutex guards
 * it for both. A test must give the delegate the session's queue before it resumes a task, because
 * the callbacks dereference that queue.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/URLError.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/net/URLSessionDataDelegate.h"
#include "tests/support/LocalKeloFixture.h"

using namespace std::chrono_literals;
using localkelo::RecordedRequest;
using localkelo::StreamWriter;
using platform::net::HTTPURLResponse;
using platform::net::URLRequest;
using platform::net::URLSession;
using platform::net::URLSessionTask;

namespace {

// Records each delegate call as a line, and the body text received so far.
class RecordingDelegate final : public platform::net::URLSessionDataDelegate {
 public:
  // The session is created with the delegate, so its queue is known only afterwards and can't be a
  // constructor argument. The pointer is written without the lock, so set it before the first task
  // starts.
  void setQueue(std::shared_ptr<platform::DispatchQueue> queue) { queue_ = std::move(queue); }

  void didReceiveResponse(URLSessionTask&, const HTTPURLResponse& response) override {
    record("response " + std::to_string(response.statusCode()) + " " + response.mimeType().value_or("-"));
  }

  void didReceiveData(URLSessionTask&, const platform::Data& data) override {
    std::lock_guard lock(mutex_);
    // Once true this stays true, so a single callback off the queue is still visible at the end of
    // the test.
    offQueue_ = offQueue_ || !queue_->isCurrent();
    // Neighbouring chunks share one "data" line, so the expected list doesn't depend on how the
    // bytes are split across calls. Three chunks in a row give one line, while the body still
    // gains all their text.
    if (events_.empty() || events_.back() != "data") events_.push_back("data");
    body_ += platform::stringFromData(data);
    changed_.notify_all();
  }

  void didCompleteWithError(URLSessionTask&, const std::optional<platform::Error>& error) override {
    record(error ? "failed " + std::to_string(error->code) : "complete");
  }

  // Waits for the body to reach `length` bytes; for the server side of the test.
  bool waitForBody(std::size_t length) {
    std::unique_lock lock(mutex_);
    // The predicate is tested before sleeping, so bytes that came before the call count too. After
    // ten seconds without enough data this returns false, and the server's handler stops instead
    // of hanging.
    return changed_.wait_for(lock, 10s, [&] { return body_.size() >= length; });
  }

  std::vector<std::string> events() const {
    std::lock_guard lock(mutex_);
    return events_;
  }
  std::string body() const {
    std::lock_guard lock(mutex_);
    return body_;
  }
  bool anyOffQueue() const {
    std::lock_guard lock(mutex_);
    return offQueue_;
  }

 private:
  void record(std::string event) {
    std::lock_guard lock(mutex_);
    offQueue_ = offQueue_ || !queue_->isCurrent();
    events_.push_back(std::move(event));
    changed_.notify_all();
  }

  // Guards the events, the body and the off-queue flag, but not the queue pointer. It is mutable
  // so that the const readers can lock it.
  mutable std::mutex mutex_;
  std::condition_variable changed_;
  std::shared_ptr<platform::DispatchQueue> queue_;
  std::vector<std::string> events_;
  std::string body_;
  bool offQueue_ = false;
};

class URLSessionStreaming : public testsupport::LocalKeloFixture {};

TEST_F(URLSessionStreaming, DelegateGetsEachEventAsItArrivesThenTheEnd) {
  const std::vector<std::string> events = {"data: one\n\n", "data: two\n\n", "data: three\n\n"};
  auto delegate = std::make_shared<RecordingDelegate>();
  auto session = URLSession::sessionWithConfiguration(
      platform::net::URLSessionConfiguration::defaultSessionConfiguration(), delegate);
  delegate->setQueue(session->delegateQueue());

  // The server sends the next event only once the client has delivered the previous one, which
  // proves that data reaches the delegate while the reply is still open.
  std::weak_ptr<RecordingDelegate> watcher = delegate;
  kelo.search().handleStream("GET", "/v1/stream", "text/event-stream",
                             [events, watcher](const RecordedRequest&, StreamWriter& writer) {
                               std::size_t sent = 0;
                               for (const auto& event : events) {
                                 if (!writer.write(event)) return;
                                 // Running total of bytes written: 11 after the first event, 22
                                 // after the second and 35 after the third. The wait below
                                 // compares it with the whole body received, not with the last
                                 // chunk.
                                 sent += event.size();
                                 // The handler owns the delegate only while it waits. If the test
                                 // has already dropped it, the lock yields null and the handler
                                 // ends.
                                 auto client = watcher.lock();
                                 if (!client || !client->waitForBody(sent)) return;
                               }
                             });

  auto task = session->dataTask(URLRequest(urlFor(kelo.search(), "/v1/stream")));
  task->resume();
  // Either ending stops the wait, so a failed task shows up as a difference in the event list
  // below and not as a timeout.
  ASSERT_TRUE(pumpUntil([&] {
    const auto seen = delegate->events();
    return !seen.empty() && (seen.back() == "complete" || seen.back().starts_with("failed"));
  }));

  EXPECT_EQ(delegate->events(),
            (std::vector<std::string>{"response 200 text/event-stream", "data", "complete"}));
  EXPECT_EQ(delegate->body(), events[0] + events[1] + events[2]);
  EXPECT_FALSE(delegate->anyOffQueue());
  EXPECT_EQ(task->state(), URLSessionTask::State::completed);
}

// A reply that announces more than the session takes ends the task before any of it, or its
// response, reaches the delegate; one that announces what it takes streams as before.
TEST_F(URLSessionStreaming, AReplyAnnouncedPastTheMaximumEndsBeforeAnyOfItArrives) {
  constexpr std::size_t kMaximum = 64 * 1024;
  auto configuration = platform::net::URLSessionConfiguration::defaultSessionConfiguration();
  configuration.maximumResponseBodyBytes = kMaximum;
  // The first size equals the limit of 65536 bytes and must still pass, which makes the limit
  // inclusive. The second, 2 to the power of 40, lies far beyond it.
  for (const std::size_t announced : {kMaximum, std::size_t{1} << 40}) {
    SCOPED_TRACE(announced);
    kelo.search().handle("GET", "/v1/file", [announced](const RecordedRequest&) {
      localkelo::Response file{200, "", "application/octet-stream", {}};
      // The body text stays empty and only a byte count is set, so the test never has to build a
      // string of the larger size.
      file.fillerBodyBytes = announced;
      return file;
    });
    auto delegate = std::make_shared<RecordingDelegate>();
    auto session = URLSession::sessionWithConfiguration(configuration, delegate);
    delegate->setQueue(session->delegateQueue());
    session->dataTask(URLRequest(urlFor(kelo.search(), "/v1/file")))->resume();
    ASSERT_TRUE(pumpUntil([&] {
      const auto seen = delegate->events();
      return !seen.empty() && (seen.back() == "complete" || seen.back().starts_with("failed"));
    }));
    if (announced <= kMaximum) {
      EXPECT_EQ(delegate->events(),
                (std::vector<std::string>{"response 200 application/octet-stream", "data", "complete"}));
      EXPECT_EQ(delegate->body().size(), announced);
    } else {
      // The failure is the only line: neither a response nor data may come before it.
      EXPECT_EQ(delegate->events(),
                (std::vector<std::string>{
                    "failed " + std::to_string(platform::net::URLError::dataLengthExceedsMaximum)}));
      EXPECT_TRUE(delegate->body().empty());
    }
    // Each round has its own session and delegate, so this one is wound up before the next size is
    // tried.
    session->finishTasksAndInvalidate();
  }
}

}  // namespace
