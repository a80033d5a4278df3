/*
 * Checks the shared client facade: where it takes the search server host from, how the build type
 * steers debug logging, which API objects it hands out, and which questions it passes on to the
 * host's adapter and listener. The tests work on one shared instance, so what they see depends on
 * whether it has been initialised yet. Several of them therefore look at it before the start,
 * start it, and look again. A host bundle, an adapter's answers or the logging flag are set before
 * the start that is meant to use them.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "search_client/Callout/CalloutAPI.h"
#include "search_client/Config/ClientKitEventTracker.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Search/KSSSESearchAPI.h"
#include "search_client/Search/KSSearchAPI.h"
#include "search_client/WidgetData/WidgetDataAPI.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::KeloSearchClientKit;
using searchclient::KSClientAuthAdapter;
using searchclient::KSClientBuildType;
using ::testing::ElementsAre;

// Does not start the client itself, so that a test can look at the state before initialisation or
// choose its own way to start.
class KeloSearchClientKitTest : public SearchClientFixture {
 protected:
  std::shared_ptr<KeloSearchClientKit> client() { return KeloSearchClientKit::sharedInstance(); }

  // The entry is raw property list XML and is pasted into the dictionary, so it must be a complete
  // key and value pair. The bundle is put in place before the start, so the host returned reflects
  // it.
  std::string hostAfterStartWithHostList(const std::string& hostEntry) {
    useHostBundle("Host.app", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
  <key>CFBundleIdentifier</key><string>com.kelo.host</string>)" +
                                  hostEntry + "</dict></plist>");
    return startClient(std::make_shared<KSClientAuthAdapter>())->searchServerHost();
  }
};

TEST_F(KeloSearchClientKitTest, FrameworkReadsItsOwnPropertyListOnce) {
  const auto& properties = client()->frameworkConfigPropertyList();
  ASSERT_TRUE(properties.contains("SupportedServices"));
  // ASSERT stops the test on a null pointer, which the size check on the next line would otherwise
  // dereference.
  ASSERT_NE(properties.at("SupportedServices").arrayValue(), nullptr);
  EXPECT_EQ(properties.at("SupportedServices").arrayValue()->size(), 17U);
  EXPECT_NE(properties.at("SupportedHelpaModules").arrayValue(), nullptr);
}

TEST_F(KeloSearchClientKitTest, HostListsSearchServerHostWinsOverTheFrameworks) {
  EXPECT_EQ(hostAfterStartWithHostList("<key>SearchServerHost</key><string>eu.search.example</string>"),
            "eu.search.example");
  // The host's property list is kept as a whole, so keys other than the server host can be read
  // from it too.
  EXPECT_EQ(client()->appCustomConfigProperties().at("CFBundleIdentifier"),
            platform::PropertyValue("com.kelo.host"));
}

// The integer 7 is not turned into the text "7"; a value of the wrong type counts as no entry at
// all.
TEST_F(KeloSearchClientKitTest, SearchServerHostThatIsNoTextFallsThroughToTheFrameworks) {
  EXPECT_EQ(hostAfterStartWithHostList("<key>SearchServerHost</key><integer>7</integer>"),
            "search.kelo.test");
}

TEST_F(KeloSearchClientKitTest, WithoutAHostEntryTheFrameworksHostIsUsed) {
  EXPECT_EQ(hostAfterStartWithHostList(""), "search.kelo.test");
}

TEST_F(KeloSearchClientKitTest, HostListIsTheOneTheConfigurationNames) {
  auto config = std::make_shared<searchclient::SearchClientKitConfig>();
  // The file name is set before initialize, and the file is not there. The framework's host is
  // then used and the host's properties stay empty, without a failure.
  config->setKsClientConfigPListFile("Missing.plist");
  client()->initialize(config, KSClientBuildType::unspecified);
  EXPECT_EQ(config->searchServerHost(), "search.kelo.test");
  EXPECT_TRUE(client()->appCustomConfigProperties().empty());
}

struct BuildTypeCase {
  bool before;
  KSClientBuildType buildType;
  bool after;
};

class BuildType : public SearchClientFixture, public ::testing::WithParamInterface<BuildTypeCase> {};

TEST_P(BuildType, SwitchesDebugLogging) {
  // Set before the start because the start may overwrite it.
  KeloSearchClientKit::sharedInstance()->setPrintDebugLog(GetParam().before);
  startClient(nullptr, GetParam().buildType);
  EXPECT_EQ(KeloSearchClientKit::sharedInstance()->printDebugLog(), GetParam().after);
}

// An unspecified build type leaves the flag as it was, true or false, while debug turns it on and
// release turns it off. Those two cases start from the opposite value so that a change can be
// seen.
INSTANTIATE_TEST_SUITE_P(KeloSearchClientKit, BuildType,
                         ::testing::Values(BuildTypeCase{true, KSClientBuildType::unspecified, true},
                                           BuildTypeCase{false, KSClientBuildType::unspecified, false},
                                           BuildTypeCase{false, KSClientBuildType::debug, true},
                                           BuildTypeCase{true, KSClientBuildType::release, false}));

// An unknown raw value such as 3 gives an empty optional and is not mapped to some default.
TEST_F(KeloSearchClientKitTest, BuildTypeHasOnlyThreeRawValues) {
  EXPECT_EQ(searchclient::ksClientBuildTypeFromRawValue(1), KSClientBuildType::debug);
  EXPECT_EQ(searchclient::ksClientBuildTypeFromRawValue(3), std::nullopt);
  EXPECT_EQ(searchclient::rawValue(KSClientBuildType::release), 2);
}

TEST_F(KeloSearchClientKitTest, BeforeInitialisationEveryFamilyIsAFreshDefault) {
  // Both temporaries live until the comparison is done, so different pointers mean two objects:
  // before initialisation nothing is kept between calls.
  EXPECT_NE(client()->getSearchAPI(), client()->getSearchAPI());
  EXPECT_NE(std::dynamic_pointer_cast<searchclient::KSSearchAPI>(client()->getSearchAPI()), nullptr);
  EXPECT_NE(client()->getWidgetDataAPI(), client()->getWidgetDataAPI());
  EXPECT_NE(client()->getCalloutAPI(), client()->getCalloutAPI());
}

TEST_F(KeloSearchClientKitTest, InitialisationInstallsTheGivenFamiliesAndDefaultsForTheOthers) {
  auto search = std::make_shared<searchclient::KSSearchAPI>();
  // A null family asks for a default. That default is then kept, so two calls in a row return the
  // same pointer.
  client()->initialize(std::make_shared<searchclient::SearchClientKitConfig>(),
                       KSClientBuildType::unspecified, nullptr, search, nullptr);
  EXPECT_EQ(client()->getSearchAPI(), search);
  const auto widgetData = client()->getWidgetDataAPI();
  EXPECT_EQ(client()->getWidgetDataAPI(), widgetData);
  const auto callout = client()->getCalloutAPI();
  EXPECT_EQ(client()->getCalloutAPI(), callout);

  // A second initialisation starts afresh: the search family given earlier is not carried over.
  // The old pointers are still held here, so a new object cannot reuse their addresses.
  auto second = std::make_shared<searchclient::SearchClientKitConfig>();
  client()->initialize(second, KSClientBuildType::unspecified);
  EXPECT_EQ(client()->searchClientKitConfig(), second);
  EXPECT_NE(client()->getSearchAPI(), search);
  EXPECT_NE(client()->getWidgetDataAPI(), widgetData);
}

// Called without an argument it makes a new object, and a given one is returned unchanged.
TEST_F(KeloSearchClientKitTest, EachStreamingSearchRequestReplacesTheKeptOne) {
  const auto first = client()->getSSESearchAPI();
  const auto second = client()->getSSESearchAPI();
  EXPECT_NE(first, second);
  auto given = std::make_shared<searchclient::KSSSESearchAPI>();
  EXPECT_EQ(client()->getSSESearchAPI(given), given);
}

// Without an adapter the token callback is not called at all, so a caller must not block on it.
// The user id is then -1 and a URL comes back unchanged. Starting with a null adapter leaves the
// token question just as unanswered.
TEST_F(KeloSearchClientKitTest, WithoutAnAdapterUserQuestionsGoUnanswered) {
  Recorder<std::optional<std::string>> tokens;
  client()->getToken(
      [&](std::optional<std::string> token, std::optional<platform::Error>) { tokens.record(token); });
  EXPECT_EQ(tokens.count(), 0U);
  EXPECT_EQ(client()->getCurrentUserKUID(), -1);
  EXPECT_EQ(client()->getTransformedURL("https://x.example"), "https://x.example");
  startClient(nullptr);
  client()->getToken(
      [&](std::optional<std::string> token, std::optional<platform::Error>) { tokens.record(token); });
  EXPECT_EQ(tokens.count(), 0U);
}

TEST_F(KeloSearchClientKitTest, TheBaseAdapterAnswersAnEmptyTokenAtOnce) {
  startClient(std::make_shared<KSClientAuthAdapter>());
  Recorder<std::optional<std::string>> tokens;
  client()->getToken(
      [&](std::optional<std::string> token, std::optional<platform::Error>) { tokens.record(token); });
  // Nothing is pumped between the call and this count, so the callback must have run before
  // getToken returned.
  ASSERT_EQ(tokens.count(), 1U);
  EXPECT_EQ(tokens.first().value, std::optional<std::string>(""));
  EXPECT_EQ(client()->getCurrentUserKUID(), -1);
}

TEST_F(KeloSearchClientKitTest, QuestionsAboutTheUserGoToTheHostsAdapter) {
  // The test keeps its own pointer to the adapter so that it can read the logout count after the
  // client has used it.
  auto adapter = std::make_shared<ScriptedAuthAdapter>();
  adapter->rewrites["https://x.example"] = "https://eu.x.example";
  startClient(adapter);
  EXPECT_EQ(client()->getCurrentUserKUID(), 4711);
  EXPECT_EQ(client()->getTransformedURL("https://x.example"), "https://eu.x.example");
  client()->checkAndLogout();
  EXPECT_EQ(adapter->logoutChecks, 1);
  Recorder<std::optional<std::string>> tokens;
  client()->getToken(
      [&](std::optional<std::string> token, std::optional<platform::Error>) { tokens.record(token); });
  EXPECT_EQ(tokens.first().value, std::optional<std::string>("user-token"));
}

TEST_F(KeloSearchClientKitTest, WidgetDataFailuresReachTheHostsListenerWhenThereIsOne) {
  // Four reports are sent and two are recorded: this one comes before the start and the last one
  // after the listener was set to null, and both are dropped quietly.
  searchclient::ClientKitEventTracker::invalidWidgetData("helpa", "helpaWidgetData");
  startClient(nullptr);
  searchclient::ClientKitEventTracker::invalidWidgetData("helpa", "helpaWidgetData");
  searchclient::ClientKitEventTracker::invalidWidgetDataResponse();
  client()->getSearchClientKitEventListeners()->setErrorListener(nullptr);
  searchclient::ClientKitEventTracker::invalidWidgetDataResponse();
  EXPECT_THAT(listener->events(),
              ElementsAre("invalidWidgetData helpa helpaWidgetData", "invalidWidgetDataResponse"));
}

}  // namespace
}  // namespace searchclienttest
