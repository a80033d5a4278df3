/*
 * Raises search events, errors and log lines and checks which registered listener hears them. A
 * test puts a `SearchKitEventListeners` registry into the shared `KeloSearchKit`, fills some slots
 * with recording listeners, then calls `EventTracker` or a client bridge class. Those calls are
 * not handed the registry, so they have to find it through the shared kit. The recorders turn what
 * they hear into strings and the tests compare whole lists, so a lost, repeated or misrouted event
 * shows up. The last test stands apart and checks the raw values of an action context.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/ActionContext.h"
#include "search_ui/Listeners/EventTracker.h"
#include "search_ui/Listeners/HelpaFilterActionListener.h"
#include "search_ui/Listeners/JabbroFilterActionListener.h"
#include "search_ui/Listeners/LorraFilterActionListener.h"
#include "search_ui/Listeners/QuilloFilterActionListener.h"
#include "search_ui/Listeners/ScriboFilterActionListener.h"
#include "search_ui/Listeners/SearchClientKitDiagnosticLogCollectorImpl.h"
#include "search_ui/Listeners/SearchClientKitErrorListenerImpl.h"
#include "search_ui/Listeners/SearchKitDiagnosticLogCollector.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Listeners/TriboFilterActionListener.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchclient::KSClientServiceNameConstants;
using searchkit::EventTracker;
using searchkit::KeloSearchKit;
using searchkit::SearchKitEventListeners;

// Stands in for every per-service filter listener; `name` tells which slot heard an event.
class RecordingFilterListener final : public searchkit::QuilloFilterActionListener,
                                      public searchkit::TriboFilterActionListener,
                                      public searchkit::ScriboFilterActionListener,
                                      public searchkit::HelpaFilterActionListener,
                                      public searchkit::LorraFilterActionListener,
                                      public searchkit::JabbroFilterActionListener {
 public:
  // Holds a reference to the caller's vector, not a copy, so that vector has to stay alive for as
  // long as events can still arrive here.
  RecordingFilterListener(std::string name, std::vector<std::string>& heard) : name_(std::move(name)), heard_(heard) {}

  // One override answers the same-named virtual in whichever of the six bases declare it, so the
  // slot a call came through can be told only by `name_`.
  void didChangeSortByOption(const std::string& sortOptionName) override { heard("sort:" + sortOptionName); }
  void didSelectDateRangeOptions() override { heard("dateRange"); }
  void didSelectCustomDateRangeOption() override { heard("customDateRange"); }

  // The empty overrides leave nothing in the vector, so comparing `heard` does not reveal whether
  // one of them was called.
  void didChangeQuilloAccount() override {}
  void didChangeFolder() override {}
  void didSearchAndSelectFolder() override {}
  void didChangeSearchInOption() override {}
  void didChangeTag() override {}
  void didSelectSearchWithAttachment() override {}
  void didSelectSearchWithReply() override {}
  void didSelectSearchWithFlag() override {}
  void didChangeTriboPortal() override {}
  void didChangeOwnershipType() override {}
  void didChangeFileType() override {}
  void didChangeHelpaPortal() override {}
  void didChangeHelpaDepartment() override {}
  void didChangeHelpaModule() override {}
  void didChangeLorraType() override {}
  // The spelling has to match the virtual in the base interface; `override` turns a mismatch into
  // a compile error.
  void didChnageLorraPortal() override {}

 private:
  // Joins slot and event with a colon: the listener named "jabbro" hearing "sort:sortrel" records
  // "jabbro:sort:sortrel".
  void heard(const std::string& event) { heard_.push_back(name_ + ":" + event); }

  std::string name_;
  std::vector<std::string>& heard_;
};

// Writes the four log levels into one list with the level as the first word, so a test sees both
// the order of the calls and a line that arrived at the wrong level.
class RecordingLogCollector final : public searchkit::SearchKitDiagnosticLogCollector {
 public:
  void infoLog(const std::string& f, std::int64_t l, const std::string& fn, const std::string& m) override {
    record("info", f, l, fn, m);
  }
  void debugLog(const std::string& f, std::int64_t l, const std::string& fn, const std::string& m) override {
    record("debug", f, l, fn, m);
  }
  void warningLog(const std::string& f, std::int64_t l, const std::string& fn, const std::string& m) override {
    record("warning", f, l, fn, m);
  }
  void errorLog(const std::string& f, std::int64_t l, const std::string& fn, const std::string& m) override {
    record("error", f, l, fn, m);
  }
  std::vector<std::string> lines;

 private:
  void record(const std::string& level, const std::string& f, std::int64_t l, const std::string& fn,
              const std::string& m) {
    // `infoLog("A.swift", 1, "a()", "one")` becomes "info A.swift:1 a() one".
    lines.push_back(level + " " + f + ":" + std::to_string(l) + " " + fn + " " + m);
  }
};

class ListenerRegistryTest : public SearchKitFixture {
 protected:
  // The kit is given the same object that is returned, so a slot filled later through the returned
  // pointer takes effect without registering again.
  std::shared_ptr<SearchKitEventListeners> registerRegistry() {
    auto registry = std::make_shared<SearchKitEventListeners>();
    KeloSearchKit::sharedInstance()->setSearchKitEventListeners(registry);
    return registry;
  }

  // Puts a filter listener named after its slot into each of the six per-service slots.
  void fillFilterSlots(SearchKitEventListeners& registry) {
    registry.setQuilloFilterActionListener(std::make_shared<RecordingFilterListener>("quillo", heard));
    registry.setTriboFilterActionListener(std::make_shared<RecordingFilterListener>("tribo", heard));
    registry.setScriboFilterActionListener(std::make_shared<RecordingFilterListener>("scribo", heard));
    registry.setHelpaFilterActionListener(std::make_shared<RecordingFilterListener>("helpa", heard));
    registry.setLorraFilterActionListener(std::make_shared<RecordingFilterListener>("lorra", heard));
    registry.setJabbroFilterActionListener(std::make_shared<RecordingFilterListener>("jabbro", heard));
  }

  // The six filter listeners share this list, so a case that reached two slots would show both
  // entries, in the order they were heard.
  std::vector<std::string> heard;
};

// Raises the same three events for each service key and compares what was heard. The sets differ
// by service: Documents and Helpa hear only the sort change, Quillo hears only the two date
// events, and Salix hears nothing. The literal "Jabbro" with a capital is not the Jabbro key, so
// it reaches no slot.
TEST_F(ListenerRegistryTest, EventTrackerRoutesByServiceKey) {
  // The returned pointer is dropped at the end of this statement, so the cases below also rely on
  // the kit keeping the registry alive.
  fillFilterSlots(*registerRegistry());
  struct Case {
    const char* service;
    std::vector<std::string> expected;
  };
  const std::vector<Case> cases = {
      {KSClientServiceNameConstants::Jabbro, {"jabbro:sort:sortrel", "jabbro:dateRange", "jabbro:customDateRange"}},
      {KSClientServiceNameConstants::Tribo, {"tribo:sort:sortrel", "tribo:dateRange", "tribo:customDateRange"}},
      {KSClientServiceNameConstants::Documents, {"scribo:sort:sortrel"}},
      {KSClientServiceNameConstants::Helpa, {"helpa:sort:sortrel"}},
      {KSClientServiceNameConstants::Lorra, {"lorra:sort:sortrel", "lorra:dateRange", "lorra:customDateRange"}},
      {KSClientServiceNameConstants::Quillo, {"quillo:dateRange", "quillo:customDateRange"}},
      {KSClientServiceNameConstants::Salix, {}},
      {"Jabbro", {}},
  };
  for (const auto& c : cases) {
    // An expected list covers one service, so what the previous case recorded has to go first.
    heard.clear();
    EventTracker::changeSortOption("sortrel", c.service);
    EventTracker::selectDateRangeOption(c.service);
    EventTracker::selectCustomDateRangeOption(c.service);
    EXPECT_EQ(heard, c.expected) << c.service;
  }
}

// Runs the same two calls twice: first before this test has registered a registry, then with a
// registry whose slots are empty. Nothing is there to record the network failure, so for that call
// the test shows just that it returns normally.
TEST_F(ListenerRegistryTest, EventsWithoutRegistryOrSlotAreDropped) {
  EventTracker::changeSortOption("sorttime", KSClientServiceNameConstants::Helpa);
  searchkit::SearchClientKitErrorListenerImpl().networkRequestFailed(500);

  const auto registry = registerRegistry();
  EventTracker::changeSortOption("sorttime", KSClientServiceNameConstants::Helpa);
  searchkit::SearchClientKitErrorListenerImpl().networkRequestFailed(500);
  EXPECT_TRUE(heard.empty());
}

// Gives each bridge call its own arguments and compares the full list, which checks the method
// name, the arguments and the order together. Two failures swapped in the bridge would therefore
// not pass.
TEST_F(ListenerRegistryTest, ClientErrorBridgeForwardsEachFailureByName) {
  const auto registry = registerRegistry();
  const auto host = std::make_shared<RecordingErrorListener>();
  registry->setErrorListener(host);

  searchkit::SearchClientKitErrorListenerImpl bridge;
  bridge.invalidSearchResponse("all");
  bridge.jsonDeserializationFailed();
  bridge.invalidWidgetData("ledgr", "id");
  bridge.failedToParseSpecificSearchResult("tribo");
  bridge.invalidCalloutResponse("helpa");
  bridge.networkRequestFailed(503);
  bridge.invalidWidgetDataResponse();

  EXPECT_EQ(host->events(), (std::vector<std::string>{"invalidSearchResponse(all)", "jsonDeserializationFailed()",
                                                       "invalidWidgetData(ledgr,id)",
                                                       "failedToParseSpecificSearchResult(tribo)",
                                                       "invalidCalloutResponse(helpa)", "networkRequestFailed(503)",
                                                       "invalidWidgetDataResponse()"}));
}

// Checks that both ways of logging end in the same collector: four lines go through the bridge,
// one per level, and the fifth goes through `EventTracker` and arrives as a debug line.
TEST_F(ListenerRegistryTest, ClientLogBridgeAndTrackerReachTheCollector) {
  const auto registry = registerRegistry();
  const auto collector = std::make_shared<RecordingLogCollector>();
  registry->setDiagLogCollector(collector);

  searchkit::SearchClientKitDiagnosticLogCollectorImpl bridge;
  bridge.infoLog("A.swift", 1, "a()", "one");
  bridge.debugLog("B.swift", 2, "b()", "two");
  bridge.warningLog("C.swift", 3, "c()", "three");
  bridge.errorLog("D.swift", 4, "d()", "four");
  EventTracker::debugLog("E.swift", 5, "e()", "five");

  EXPECT_EQ(collector->lines,
            (std::vector<std::string>{"info A.swift:1 a() one", "debug B.swift:2 b() two",
                                      "warning C.swift:3 c() three", "error D.swift:4 d() four",
                                      "debug E.swift:5 e() five"}));
}

// Covers the order in which start-up installs the client's error listener first and the host sets
// its own afterwards. The client's listener must look up the host's at the time of a failure, not
// once when it is created.
TEST_F(ListenerRegistryTest, StartUpLetsAnErrorListenerSetLaterHearTheClient) {
  startKit(searchkit::SearchKitBuildType::unspecified);
  const auto clientListeners = searchclient::KeloSearchClientKit::sharedInstance()->getSearchClientKitEventListeners();
  // The assertions stop the test before a null listener would be dereferenced below.
  ASSERT_TRUE(clientListeners);
  const auto clientErrors = clientListeners->getErrorListener();
  ASSERT_TRUE(clientErrors);

  const auto registry = registerRegistry();
  // The registry has no error listener yet, so this failure is dropped and not stored for later;
  // that is why the list at the end holds one event although two were raised.
  clientErrors->networkRequestFailed(500);
  const auto host = std::make_shared<RecordingErrorListener>();
  registry->setErrorListener(host);
  clientErrors->networkRequestFailed(500);

  EXPECT_EQ(host->events(), std::vector<std::string>{"networkRequestFailed(500)"});
}

TEST_F(ListenerRegistryTest, ReplacedListenerIsReleasedAndHearsNoMore) {
  const auto registry = registerRegistry();
  auto first = std::make_shared<RecordingErrorListener>();
  // A weak pointer watches the first listener without keeping it alive, so it can show when the
  // last owner lets go.
  const std::weak_ptr<RecordingErrorListener> firstWatch = first;
  registry->setErrorListener(first);
  // Leaves the registry as the owner; with this local pointer still held, the listener could not
  // expire and the check below would fail.
  first.reset();
  const auto second = std::make_shared<RecordingErrorListener>();
  registry->setErrorListener(second);

  EXPECT_TRUE(firstWatch.expired());
  searchkit::SearchClientKitErrorListenerImpl().jsonDeserializationFailed();
  EXPECT_EQ(second->events(), std::vector<std::string>{"jsonDeserializationFailed()"});
}

// Network threads raise while the main queue swaps the listener and the registry: each call must
// finish on the listener it took, never on a freed one.
TEST_F(ListenerRegistryTest, RaisingWhileTheHostReplacesListenersIsSafe) {
  const auto registry = registerRegistry();
  // Written by this thread and read by the network thread, so it has to be atomic.
  std::atomic<bool> stop{false};
  std::thread network([&stop] {
    searchkit::SearchClientKitErrorListenerImpl bridge;
    while (!stop) bridge.networkRequestFailed(500);
  });
  for (int i = 0; i < 2000; ++i) {
    registry->setErrorListener(std::make_shared<RecordingErrorListener>());
    // Registers the same registry again at i = 0, 100, up to 1900, which is twenty times in 2000
    // turns, so the registry slot is written during the raising as well as the listener slot.
    if (i % 100 == 0) KeloSearchKit::sharedInstance()->setSearchKitEventListeners(registry);
  }
  stop = true;
  // The thread has to be finished before the last listener is set; otherwise a late 500 could land
  // in its list beside the expected 401.
  network.join();
  const auto last = std::make_shared<RecordingErrorListener>();
  registry->setErrorListener(last);
  searchkit::SearchClientKitErrorListenerImpl().networkRequestFailed(401);
  EXPECT_EQ(last->events(), std::vector<std::string>{"networkRequestFailed(401)"});
}

// Converts 0, 1 and 2 to a context and back to the same number, and expects no context for the
// neighbours -1 and 3 or for 100.
TEST(ActionContextTest, OnlyTheThreeRawValuesMakeAContext) {
  for (std::int64_t raw : {0, 1, 2}) {
    // Asserted, not merely expected, because the next line dereferences the optional.
    ASSERT_TRUE(searchkit::actionContextFromRawValue(raw)) << raw;
    EXPECT_EQ(static_cast<std::int64_t>(*searchkit::actionContextFromRawValue(raw)), raw);
  }
  for (std::int64_t raw : {-1, 3, 100}) EXPECT_FALSE(searchkit::actionContextFromRawValue(raw)) << raw;
}

}  // namespace
}  // namespace searchkittest
