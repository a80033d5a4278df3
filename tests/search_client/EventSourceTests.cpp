/*
 * Runs an EventSource client against a local server that plays scripted event streams, and checks
 * what reaches the client's handlers, in which order and on which thread. A test first sets the
 * server's answer, then connects a client with recording handlers, then pumps the main queue until
 * the expected state is reached. Handlers and the token adapter belong to the fixture, which
 * closes the clients it connected before those members go away. The later tests cover
 * reconnecting, closing and streams that break the size limit.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchScript.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/UserDefaults.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/EventSource.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using localkelo::SearchService;
using searchclient::EventSource;
using searchclient::EventSourceState;
using searchclient::SearchAPIURLComponents;
using Ending = SearchService::EventStream::Ending;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// The optional fields keep an absent id apart from an empty one, and the defaulted comparison lets
// ElementsAre match whole events.
struct Delivered {
  std::optional<std::string> id;
  std::optional<std::string> event;
  std::optional<std::string> data;
  bool operator==(const Delivered&) const = default;
};

void PrintTo(const Delivered& delivered, std::ostream* out) {
  *out << "(" << delivered.id.value_or("-") << ", " << delivered.event.value_or("-") << ", "
       << delivered.data.value_or("-") << ")";
}

// Records what every handler of one client receives, and in which order.
class Handlers {
 public:
  // The callbacks capture this, so the object must outlive delivery from the source. In each of
  // them the name goes into calls before the payload is recorded, so a test that has waited for a
  // payload or an error can already rely on the order in calls.
  void attachTo(EventSource& source) {
    source.onOpen([this] { calls.record("open"); });
    source.onError([this](std::optional<platform::Error> error) {
      calls.record("error");
      errors.record(error);
    });
    source.onMessage([this](auto id, auto event, auto data) {
      calls.record("message");
      delivered.record({id, event, data});
    });
    listenTo(source, "searchResults");
  }

  void listenTo(EventSource& source, const std::string& name) {
    // Records the same payload as the message handler but under another name, because the
    // delivered values alone do not tell which of the two was called.
    source.addEventListener(name, [this](auto id, auto event, auto data) {
      calls.record("listener");
      delivered.record({id, event, data});
    });
  }

  std::vector<std::string> callNames() const {
    std::vector<std::string> names;
    for (const auto& call : calls.calls()) names.push_back(call.value);
    return names;
  }

  std::vector<Delivered> events() const {
    std::vector<Delivered> values;
    for (const auto& call : delivered.calls()) values.push_back(call.value);
    return values;
  }

  // Also true when nothing was called, so it proves something only beside a check that calls
  // arrived.
  bool allOnMainThread() const {
    for (const auto& call : calls.calls()) {
      if (!call.onMainThread) return false;
    }
    return true;
  }

  Recorder<std::string> calls;
  Recorder<Delivered> delivered;
  Recorder<std::optional<platform::Error>> errors;
};

// Members are initialized before the constructor body runs, so the adapter already exists when
// startClient takes it.
class EventSourceTest : public SearchClientFixture {
 protected:
  EventSourceTest() { startClient(adapter); }

  ~EventSourceTest() override {
    // Closing comes first because the sources hold callbacks into handlers, which is destroyed
    // after this body has run.
    for (const auto& source : sources_) source->close();
  }

  // Each call builds an equal but separate value, which lets a test prepare a second client for
  // the same host and path and see that it finds the stored event id.
  static SearchAPIURLComponents components() {
    return SearchAPIURLComponents("search.kelo.test", SearchService::kStreamingSearchPath,
                                  {{"services_list", "quillos"},
                                   {"search_type", "all"},
                                   {"is_scroll", "false"},
                                   {"no_of_results", 25}});
  }

  // A client with every handler in place, then connected.
  std::shared_ptr<EventSource> connected() {
    // prepare() leaves the client unconnected, so the handlers are in place before any event can
    // come. make(), used by some tests, starts connecting during creation.
    auto source = EventSource::prepare(components());
    handlers.attachTo(*source);
    source->connect();
    sources_.push_back(source);
    return source;
  }

  // Sets what the server answers to later requests, so it has to be called before connecting.
  // Chunk borders are part of the script and may fall in the middle of an event. With heldOpen the
  // stream does not end by itself, so closing has to come from the client.
  void stream(std::vector<std::string> chunks, Ending ending = Ending::complete) {
    kelo.searchService().setEventStream({std::move(chunks), ending});
  }

  // The stream opened, handed one event to the message handler, then failed with this message and closed.
  void expectOneMessageThenFailure(const EventSource& source, const std::string& message) {
    // The error is the last thing recorded, so once it is there the full order of calls can be
    // compared.
    pumpUntil([&] { return handlers.errors.count() > 0; });
    EXPECT_THAT(handlers.callNames(), ElementsAre("open", "message", "error"));
    const auto error = handlers.errors.first().value;
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->domain, "com.kelo.search.eventSource.error");
    EXPECT_EQ(error->code, -1);
    EXPECT_EQ(error->userInfo.at("message"), message);
    EXPECT_EQ(source.readyState(), EventSourceState::closed);
  }

  void waitUntilClosed(const EventSource& source) {
    pumpUntil([&] { return source.readyState() == EventSourceState::closed; });
    // The state can read closed while handler calls are still queued on the main queue. Draining
    // lets them run, so that counts and lists read afterwards are final.
    drainMain();
  }

  std::shared_ptr<ScriptedAuthAdapter> adapter = std::make_shared<ScriptedAuthAdapter>();
  Handlers handlers;

 private:
  // Keeps each client from connected() alive for the whole test, even when the caller drops the
  // result, and lets the destructor close it. Clients made directly with prepare() or make() are
  // not listed here, so a test that connects one has to see it closed before it ends.
  std::vector<std::shared_ptr<EventSource>> sources_;
};

TEST_F(EventSourceTest, DeliversEachEventOnTheMainQueueToItsHandler) {
  // The second event is split between two chunks in the middle of its data and must still arrive
  // whole. It has no id of its own and carries the 1 of the event before it. The third names an
  // event without a listener and is dropped; it does not fall back to the message handler.
  stream({"id: 1\ndata: first\n\n", "event: searchResults\ndata: {\"service_name\"", ":\"quillos\"}\n\n",
          "event: unheard\ndata: dropped\n\n"});
  const auto source = connected();
  waitUntilClosed(*source);
  EXPECT_THAT(handlers.callNames(), ElementsAre("open", "message", "listener"));
  EXPECT_THAT(handlers.events(),
              ElementsAre(Delivered{"1", "message", "first"},
                          Delivered{"1", "searchResults", "{\"service_name\":\"quillos\"}"}));
  EXPECT_TRUE(handlers.allOnMainThread());
}

// A listener of the name "message" takes the events of that name; the message handler keeps the
// events that name nothing.
TEST_F(EventSourceTest, AnEventNamedMessageGoesToItsListenerAndAnUnnamedOneToTheHandler) {
  stream({"event: message\ndata: named\n\n", "data: unnamed\n\n"});
  auto source = EventSource::prepare(components());
  handlers.attachTo(*source);
  handlers.listenTo(*source, "message");
  source->connect();
  waitUntilClosed(*source);
  EXPECT_THAT(handlers.callNames(), ElementsAre("open", "listener", "message"));
  // Both events are reported under the name message, the unnamed one by default, so only the list
  // of calls above shows that they took different routes.
  EXPECT_THAT(handlers.events(), ElementsAre(Delivered{std::nullopt, "message", "named"},
                                             Delivered{std::nullopt, "message", "unnamed"}));
}

TEST_F(EventSourceTest, SendsTheStreamRequestWithTheAppsParameters) {
  const auto source = connected();
  waitUntilClosed(*source);
  const auto request = kelo.search().requests().at(0);
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken user-token");
  EXPECT_EQ(request.header("Accept"), "text/event-stream");
  EXPECT_EQ(request.header("Cache-Control"), "no-cache");
  EXPECT_EQ(request.header("User-Agent"), "Keyvant/2.1(iOS 17.0;Phone)");
  // The header is missing altogether on a first connection, not sent with an empty value.
  EXPECT_EQ(request.header("Last-Event-Id"), std::nullopt);
  const auto query = SearchService::queryParameters(request);
  // The two app parameters are not in components(), so the client adds them itself; services_list
  // shows that the caller's own parameters are kept beside them.
  EXPECT_EQ(query.at("appPlatform"), "iOS");
  EXPECT_EQ(query.at("appPackage"), kHostBundleIdentifier);
  EXPECT_EQ(query.at("services_list"), "quillos");
}

TEST_F(EventSourceTest, EachHandlerGetsTheIdAsItStoodWhenItsEventCame) {
  // All three events come in one chunk, so the parser may have read id 2 before the first handler
  // runs on the main queue. The first must still report 1, which requires the id to travel with
  // each event. The third has no id and inherits 2.
  stream({"id: 1\ndata: a\n\nid: 2\ndata: b\n\ndata: c\n\n"});
  const auto source = connected();
  waitUntilClosed(*source);
  EXPECT_THAT(handlers.events(), ElementsAre(Delivered{"1", "message", "a"}, Delivered{"2", "message", "b"},
                                             Delivered{"2", "message", "c"}));
}

TEST_F(EventSourceTest, LastEventIdIsKeptForTheHostAndPathAndSentOnReconnect) {
  stream({"id: 42\n\n", "retry: 5000\n\n"});
  const auto source = connected();
  waitUntilClosed(*source);
  // A block with only an id or only a retry changes the client's state but calls neither the
  // message handler nor a listener.
  EXPECT_THAT(handlers.callNames(), ElementsAre("open"));
  // The key is a fixed prefix followed by host and path, without the query, so searches with
  // different parameters share one stored id. The client prepared further down has never connected
  // and still reads 42 from the user defaults.
  EXPECT_EQ(source->retryTime(), 5000);
  EXPECT_EQ(source->lastEventIDKey(),
            "com.kelo.search.eventSource.lastEventId.search.kelo.test./api/v1/ssesearch");
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey(source->lastEventIDKey()), "42");
  EXPECT_EQ(EventSource::prepare(components())->lastEventID(), "42");

  source->connect();
  // The second request has to be recorded before its header is read. Waiting for closed alone
  // could be satisfied by the state left from the first connection.
  pumpUntil([&] { return kelo.search().requests().size() == 2; });
  waitUntilClosed(*source);
  EXPECT_EQ(kelo.search().requests().at(1).header("Last-Event-Id"), "42");
}

// A 204 is a normal end: neither the open handler nor the error handler is called.
TEST_F(EventSourceTest, NoContentClosesWithoutAnyHandler) {
  localkelo::Response noContent;
  noContent.status = 204;
  kelo.searchService().setEventStreamReply(noContent);
  const auto source = connected();
  waitUntilClosed(*source);
  EXPECT_THAT(handlers.callNames(), IsEmpty());
}

TEST_F(EventSourceTest, FailingStatusOpensThenReportsTheStatusWhenTheStreamEnds) {
  localkelo::Response failure;
  failure.status = 500;
  // The body of a failing answer is still parsed as a stream, which is why the helper expects one
  // message between open and error. The status is reported only once the body has ended.
  failure.body = "data: not an event stream\n\n";
  kelo.searchService().setEventStreamReply(failure);
  expectOneMessageThenFailure(*connected(), "HTTP Status Code: 500");
}

TEST_F(EventSourceTest, AFailureBeforeAnyErrorHandlerWaitsForOne) {
  localkelo::Response failure;
  failure.status = 503;
  kelo.searchService().setEventStreamReply(failure);
  // make() connects at once and no handler is attached, so the failure has nobody to go to when it
  // happens.
  auto source = EventSource::make(components());
  waitUntilClosed(*source);
  pumpUntil([&] { return source->readyState() == EventSourceState::closed; });
  drainMain();
  Recorder<std::optional<platform::Error>> late;
  source->onError([&](std::optional<platform::Error> error) { late.record(error); });
  // Checked without pumping the main queue, so the kept error must be handed over inside onError
  // itself. It is handed over once: the second handler registered below gets nothing.
  ASSERT_EQ(late.count(), 1U);
  EXPECT_TRUE(late.first().onMainThread);
  EXPECT_EQ(late.first().value->userInfo.at("message"), "HTTP Status Code: 503");
  Recorder<std::optional<platform::Error>> later;
  source->onError([&](std::optional<platform::Error> error) { later.record(error); });
  EXPECT_EQ(later.count(), 0U);
}

TEST_F(EventSourceTest, ACutConnectionIsReportedAndCloses) {
  // The last data line never ends, so it must not be delivered. The error keeps the domain of the
  // transport, unlike failures the client detects itself, which use its own domain.
  stream({"data: one\n\n", "data: incompl"}, Ending::cutOff);
  const auto source = connected();
  pumpUntil([&] { return handlers.errors.count() > 0; });
  EXPECT_THAT(handlers.callNames(), ElementsAre("open", "message", "error"));
  EXPECT_EQ(handlers.errors.first().value->domain, "NSURLErrorDomain");
  EXPECT_EQ(source->readyState(), EventSourceState::closed);
}

TEST_F(EventSourceTest, AMissingTokenIsReportedAndNothingIsSent) {
  adapter->token.reset();
  const auto source = connected();
  pumpUntil([&] { return handlers.errors.count() > 0; });
  EXPECT_EQ(handlers.errors.first().value->userInfo.at("message"), "Error in fetching token");
  EXPECT_EQ(source->readyState(), EventSourceState::closed);
  // The token is asked for before anything goes out, so without one the server sees no request.
  EXPECT_THAT(kelo.search().requests(), IsEmpty());
}

// The server keeps its answer until let go, so that the connection is seen under way; its refusal of
// the empty token then closes the client.
TEST_F(EventSourceTest, WithTheBaseAdapterTheRequestGoesOutDuringCreation) {
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  kelo.searchService().setEventStreamReply(localkelo::Response{204, "", "text/plain", {}});
  auto& answer = kelo.searchService().eventStreamScript();
  // The hold must be in place before make(), because that call already starts the connection.
  answer.holdNext();
  const auto source = EventSource::make(components());
  // Read before the main queue has been pumped, so the state must have changed inside make().
  // After the pump, the held answer proves that the request reached the server while the client
  // still waits.
  EXPECT_EQ(source->readyState(), EventSourceState::connecting);
  ASSERT_TRUE(pumpUntil([&] { return answer.heldCount() == 1; }));
  EXPECT_EQ(source->readyState(), EventSourceState::connecting);

  ASSERT_TRUE(answer.releaseHeld());
  waitUntilClosed(*source);
  EXPECT_EQ(source->readyState(), EventSourceState::closed);
  EXPECT_EQ(kelo.search().requests().at(0).header("Authorization"), kEmptyTokenAsReceived);
}

TEST_F(EventSourceTest, WithoutAConfigurationNothingHappens) {
  // Undoes the setup done by the fixture's constructor. Connecting then leaves the client closed
  // at once and does not even report an error.
  searchclient::KeloSearchClientKit::reset();
  const auto source = connected();
  EXPECT_EQ(source->readyState(), EventSourceState::closed);
  drainMain();
  EXPECT_THAT(handlers.callNames(), IsEmpty());
}

TEST_F(EventSourceTest, ANewConnectionEndsTheEarlierOneAndForgetsItsPartialEvent) {
  // The line has no end, so these bytes stay in the parser. If they survived the reconnect, the
  // next stream's first line would be read as "data: partdata: two" and the event would not be
  // plain two.
  stream({"data: part"}, Ending::heldOpen);
  const auto source = connected();
  // The open report must have reached the main queue: connecting again drops what is still on its way.
  pumpUntil([&] { return !handlers.callNames().empty(); });
  stream({"data: two\n\n"});
  source->connect();
  waitUntilClosed(*source);
  EXPECT_THAT(handlers.events(), ElementsAre(Delivered{std::nullopt, "message", "two"}));
  EXPECT_THAT(handlers.callNames(), ElementsAre("open", "open", "message"));
}

// The owner connects again while the first stream still runs and the new token is on its way: from
// that moment the first stream is gone, its events with it.
TEST_F(EventSourceTest, ConnectingAgainStopsTheEarlierStreamAtOnce) {
  // The counters and the promise are shared between the test and a server handler that runs while
  // the test is waiting. Holding them in shared pointers keeps them valid for as long as either
  // side needs them, and the atomics make reading them across threads well defined.
  auto requests = std::make_shared<std::atomic<int>>(0);
  auto firstStreamGone = std::make_shared<std::atomic<bool>>(false);
  auto connectedAgain = std::make_shared<std::promise<void>>();
  kelo.search().handleStream("GET", SearchService::kStreamingSearchPath, "text/event-stream",
                             [requests, firstStreamGone, reconnect = connectedAgain->get_future().share()](
                                 const localkelo::RecordedRequest&, localkelo::StreamWriter& writer) {
                               // The first request gets the stream that keeps on sending; each
                               // later one gets a single event and ends.
                               if (++*requests > 1) {
                                 writer.write("data: two\n\n");
                                 return;
                               }
                               writer.write("data: one\n\n");
                               // What the first stream still sends once the owner has connected again must
                               // not arrive.
                               reconnect.wait();
                               // A write reports false once the client's connection is gone, so
                               // leaving this loop is the proof that the first stream was really
                               // dropped and not merely ignored.
                               while (writer.write("data: stale\n\n")) {
                               }
                               *firstStreamGone = true;
                             });
  const auto source = connected();
  pumpUntil([&] { return handlers.delivered.count() >= 1; });
  // With the token held back, the second connection cannot send its request yet. Anything
  // delivered in this interval could therefore come only from the first stream, and the count must
  // not move.
  adapter->holdsTokens = true;
  const auto deliveredBefore = handlers.delivered.count();
  source->connect();
  // Released only after connect() has returned, so that every stale event is written when the
  // first stream should already be gone.
  connectedAgain->set_value();
  pumpUntil([&] { return firstStreamGone->load(); });
  drainMain();
  EXPECT_EQ(handlers.delivered.count(), deliveredBefore);

  adapter->releaseHeldTokens();
  waitUntilClosed(*source);
  auto calls = handlers.callNames();
  // Removes what the first stream caused: its one open call and the messages counted before
  // reconnecting. With one message that is two entries, leaving just the second stream's calls.
  calls.erase(calls.begin(), calls.begin() + 1 + static_cast<std::ptrdiff_t>(deliveredBefore));
  EXPECT_THAT(calls, ElementsAre("open", "message"));
  EXPECT_EQ(handlers.events().back(), (Delivered{std::nullopt, "message", "two"}));
}

TEST_F(EventSourceTest, RetryAtTheEndOfTheStreamIsRecorded) {
  // No blank line follows the retry, so it must take effect when its own line ends and not when an
  // event is dispatched.
  stream({"data: x\n\n", "retry: 6000\n"});
  const auto source = connected();
  waitUntilClosed(*source);
  EXPECT_EQ(source->retryTime(), 6000);
}

TEST_F(EventSourceTest, AStreamPastItsBoundFailsAndCloses) {
  // The six bytes of "data: " plus a full line length of x make a line six bytes over the limit.
  // The server holds the stream open, so the closing must be the client's doing, and the event
  // before the long line is still delivered.
  stream({"data: first\n\ndata: ", std::string(searchclient::EventStreamParser::kMaximumLineLength, 'x')},
         Ending::heldOpen);
  expectOneMessageThenFailure(*connected(), "The event stream exceeds its size limit");
}

TEST_F(EventSourceTest, CloseEndsDeliveryWithoutReporting) {
  stream({"data: one\n\n"}, Ending::heldOpen);
  const auto source = connected();
  pumpUntil([&] { return handlers.delivered.count() == 1; });
  source->close();
  EXPECT_EQ(source->readyState(), EventSourceState::closed);
  // Gives a wrongly queued error the chance to show up before the calls are compared.
  drainMain();
  EXPECT_THAT(handlers.callNames(), ElementsAre("open", "message"));
}

TEST_F(EventSourceTest, ListenersCanBeListedAndRemoved) {
  auto source = EventSource::prepare(components());
  handlers.listenTo(*source, "searchResults");
  handlers.listenTo(*source, "searchReqCompleted");
  source->removeEventListener("searchResults");
  EXPECT_THAT(source->events(), ElementsAre("searchReqCompleted"));
}

}  // namespace
}  // namespace searchclienttest
