/*
 * Calls the request layer directly against a local analytics server and checks the query, the body
 * and the value handed to each completion. Requests take the device, user and consent from the
 * shared identity store, so a test sets those first and then runs the operation. Completions are
 * asynchronous; the fixture's helpers wrap them, pump until one has been called and return its
 * value. The calls that must send nothing are checked right after they return.
 */
#include <gtest/gtest.h>

#include <functional>

#include <nlohmann/json.hpp>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KAPIManager.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/ui/Application.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/StoreProductViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

namespace {

using kanalytics::KAPIIManager;
using kanalytics::KAPIManager;

// Adds helpers that turn completion-style calls into plain return values. The tests fill the
// identity by hand where the request layer reads it.
class KAPIManagerTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  // Runs an operation that answers an id and waits for it.
  std::int64_t idOf(const std::function<void(KAPIManager::IdCompletion)>& operation) {
    // The result is shared with the completion, so a late answer after a timed-out wait still
    // writes to live memory. It starts at -1, which leaves 0 free as a real answer: an opt status
    // without a user answers 0.
    auto answer = std::make_shared<std::atomic<std::int64_t>>(-1);
    operation([answer](std::int64_t id) { *answer = id; });
    EXPECT_TRUE(pumpUntil([&] { return *answer >= 0; }));
    return *answer;
  }
  // Reads the newest request, so at least one has to have been recorded.
  std::string lastQuery() { return kelo.analytics().requests().back().query; }
  std::optional<nlohmann::json> objectOf(
      const std::function<void(KAPIManager::ObjectCompletion)>& operation) {
    // The outer optional is empty until the completion has run, the inner one when it ran without
    // an object. The flag is set after the value, so whoever sees it may read the answer.
    auto answer = std::make_shared<std::optional<std::optional<nlohmann::json>>>();
    auto done = std::make_shared<std::atomic<bool>>(false);
    operation([answer, done](const std::optional<nlohmann::json>& object) {
      *answer = object;
      *done = true;
    });
    EXPECT_TRUE(pumpUntil([&] { return done->load(); }));
    // Flattens both levels: no answer and an answer without an object come back as nullopt.
    return answer->value_or(std::nullopt);
  }

  KAPIIManager& identity = KAPIIManager::getInstance();
};

TEST_F(KAPIManagerTest, RegistersTheDeviceThenItsUser) {
  const auto deviceId = idOf([](auto done) { KAPIManager::sharedManager().registerDeviceSuccess(done); });
  ASSERT_GT(deviceId, 0);
  EXPECT_EQ(lastQuery(), "mode=0&identifier=com.kelo.inhouse.keyvant");
  // Setting the id on the identity is what adds "deviceid" to the next request; the first
  // registration goes out without it.
  identity.setRegDeviceId(deviceId);
  identity.setMam("someone");
  const auto kauid = idOf([](auto done) { KAPIManager::sharedManager().registerUserSuccess(done); });
  EXPECT_GT(kauid, 0);
  EXPECT_EQ(lastQuery(), "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" + std::to_string(deviceId));
  // The user's name is neither in the query nor in the body; it travels in an encrypted header.
  EXPECT_TRUE(kelo.analytics().requests().back().body.empty());
  EXPECT_EQ(server().users().at(0).mam, "someone");  // the server decrypted the header
  EXPECT_EQ(idOf([](auto done) { KAPIManager::sharedManager().updateDeviceInfoSuccess(done); }), deviceId);
}

TEST_F(KAPIManagerTest, WithoutConsentAUserIsNotRegistered) {
  // Status 0 stops the user's registration before a request is made, and the completion is dropped
  // instead of being called with 0.
  identity.setTrackingStatus(0);
  bool called = false;
  KAPIManager::sharedManager().registerUserSuccess([&](std::int64_t) { called = true; });
  EXPECT_TRUE(kelo.analytics().requests().empty());
  EXPECT_FALSE(called);
}

TEST_F(KAPIManagerTest, OptStatusTrackingOffAndUnregistration) {
  const auto deviceId = registerDevice();
  identity.setMam("someone");
  const auto kauid = idOf([](auto done) { KAPIManager::sharedManager().registerUserSuccess(done); });
  // The analytics id has to be on the identity before the opt status is sent, which names it as
  // "userid".
  identity.setKauid(kauid);
  const auto prefix = "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" + std::to_string(deviceId);

  EXPECT_EQ(idOf([](auto done) { KAPIManager::sharedManager().updateOptingStatus(true, done); }), kauid);
  EXPECT_EQ(lastQuery(), prefix + "&userid=" + std::to_string(kauid) + "&optstatus=true");
  EXPECT_EQ(server().users().at(0).optStatus, true);

  // Turning tracking off answers with the device id, whereas the opt status above answers with the
  // user's.
  EXPECT_EQ(idOf([](auto done) { KAPIManager::sharedManager().updateTrackingStatus(false, done); }),
            deviceId);
  EXPECT_EQ(server().trackOffCount(), 1u);

  // An integer tells three states apart: -1 not answered, 0 failed, 1 done. A bool could not show
  // that the answer is still outstanding.
  auto unregistered = std::make_shared<std::atomic<int>>(-1);
  KAPIManager::sharedManager().unregisterUserWithKauid(kauid, std::nullopt,
                                                       [=](bool ok) { *unregistered = ok; });
  ASSERT_TRUE(pumpUntil([&] { return *unregistered >= 0; }));
  EXPECT_EQ(*unregistered, 1);
  EXPECT_TRUE(server().users().empty());
}

TEST_F(KAPIManagerTest, OptStatusNeedsAUserAndItsAnalyticsId) {
  identity.setMam("");
  // The two missing pieces behave differently: without a user the completion gets 0, while a user
  // without an analytics id gets no call. Neither sends a request.
  EXPECT_EQ(idOf([](auto done) { KAPIManager::sharedManager().updateOptingStatus(true, done); }), 0);
  identity.setMam("someone");
  bool called = false;
  KAPIManager::sharedManager().updateOptingStatus(true, [&](std::int64_t) { called = true; });
  EXPECT_FALSE(called);
  EXPECT_TRUE(kelo.analytics().requests().empty());
}

TEST_F(KAPIManagerTest, SeededAnswersReachTheirCallers) {
  registerDevice();
  server().setRuleBook(R"({"status":2000,"criteria":[]})");
  server().setRemoteConfiguration(R"({"status":2000,"result":{"flag":true}})");
  server().setApiConfiguration(R"({"status":5000})");
  // The rule book reaches its caller as the whole answer, so "criteria" is read beside "status".
  // The remote configuration hands over just its "result", and the answer with status 5000 arrives
  // as no object.
  EXPECT_EQ((*objectOf([](auto done) {
              KAPIManager::sharedManager().syncRateUsCriteriasWithSuccess(done);
            }))["criteria"],
            nlohmann::json::array());
  EXPECT_EQ(objectOf([](auto done) { KAPIManager::sharedManager().syncRemoteConfigInfoWithSuccess(done); }),
            (nlohmann::json{{"flag", true}}));
  EXPECT_FALSE(objectOf([](auto done) { KAPIManager::sharedManager().syncApiCriteriasWithSuccess(done); }));
  EXPECT_EQ(kelo.analytics().requests().back().path, "/api/kanalytic/apiconfig/get");
  EXPECT_EQ(kelo.analytics().requests().back().query, "");
}

TEST_F(KAPIManagerTest, UpdateInformationTakesAnyAnswerAndStatisticsGoUnderV4) {
  registerDevice();
  server().setUpdateInformation(R"({"status":4000,"result":"{}"})");
  auto status = std::make_shared<std::atomic<int>>(0);
  // The first block gets status 4000, though the rule book and remote configuration above were
  // seeded with 2000. The second block would leave -1.
  KAPIManager::sharedManager().getAppUpdateInfoWithUrlPath(
      1348, [status](const nlohmann::json& object) { *status = object["status"].get<int>(); },
      [status](const auto&) { *status = -1; });
  ASSERT_TRUE(pumpUntil([&] { return *status != 0; }));
  EXPECT_EQ(*status, 4000);
  EXPECT_EQ(kelo.analytics().requests().back().path, "/api/kanalytic/v4/getupdateinfo");

  auto done = std::make_shared<std::atomic<bool>>(false);
  // Either block ends the wait, so the proof is the statistic the server recorded.
  KAPIManager::sharedManager().setAppUpdateStatWithUrlPath(
      1349, "later", "u1", "1.0", [done](const auto&) { *done = true; },
      [done](const auto&) { *done = true; });
  ASSERT_TRUE(pumpUntil([&] { return done->load(); }));
  ASSERT_EQ(server().updateStatistics().size(), 1u);
  EXPECT_NE(server().updateStatistics()[0].find("updateId=u1&action=later&deviceid="), std::string::npos);
  EXPECT_NE(server().updateStatistics()[0].find("&previousversion=1.0"), std::string::npos);
}

TEST_F(KAPIManagerTest, UpdateInformationAsksInTheSdkLanguageWhenOneIsSet) {
  const auto deviceId = registerDevice();
  const auto prefix = "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" + std::to_string(deviceId) +
                      "&version=" + kanalytics::KASystemInfo::getAppVersion().value_or("N/A") + "&languagecode=";
  const auto askedWith = [&](const std::string& language) {
    // The language is set on the SDK's bundle before the request, which reads it when the query is
    // built.
    kanalytics::KABundle::getInstance().setLang(language);
    auto done = std::make_shared<std::atomic<bool>>(false);
    KAPIManager::sharedManager().getAppUpdateInfoWithUrlPath(
        1348, [done](const auto&) { *done = true; }, [done](const auto&) { *done = true; });
    EXPECT_TRUE(pumpUntil([&] { return done->load(); }));
    return lastQuery();
  };
  EXPECT_EQ(askedWith("de"), prefix + "de");
  // An empty language counts as none set, and the query falls back to the system's.
  EXPECT_EQ(askedWith(""), prefix + kanalytics::KASystemInfo::getSystemLanguage());
}

TEST_F(KAPIManagerTest, MappingAndStoreReviewAction) {
  const auto deviceId = registerDevice();
  EXPECT_EQ(idOf([](auto done) { KAPIManager::sharedManager().mapDCFordevice("EU", done); }), deviceId);
  EXPECT_EQ(server().dataCentreMappings()[deviceId], std::vector<std::string>{"EU"});
  // A device id of 0 leaves "deviceid" out of the query altogether.
  identity.setRegDeviceId(0);
  identity.setTrackingStatus(1);
  // The values land by name: "7" as criteriaid, 1 as action, 2 as source and 3 as impression.
  idOf([](auto done) { KAPIManager::sharedManager().updateRateUsAction(1, 0, 2, 3, "7", done); });
  EXPECT_EQ(lastQuery(),
            "mode=0&identifier=com.kelo.inhouse.keyvant&criteriaid=7&action=1&source=2&impression=3");
  const auto body = nlohmann::json::parse(kelo.analytics().requests().back().body);
  EXPECT_EQ(body["sessioninfo"]["batterystatus"], 0);
}

class ReviewedScreen : public platform::ui::ViewController {};

// The store-review action names the screen on top by its class, or says there is none; a screen
// that shows what it holds (a store item) is named by its class alone.
TEST_F(KAPIManagerTest, TheStoreReviewActionNamesTheTopScreen) {
  registerDevice();
  identity.setTrackingStatus(1);
  struct Case {
    std::function<std::shared_ptr<platform::ui::ViewController>()> make;
    const char* screenName;
  };
  // The row without a screen has to run first, because a window put up by a later row stays until
  // the reset at the end.
  const Case cases[] = {
      {nullptr, "ScreenName Not Found"},
      {[] { return std::make_shared<ReviewedScreen>(); }, "ReviewedScreen"},
      {[] {
         auto sheet = std::make_shared<platform::ui::StoreProductViewController>();
         // The sheet gets an item so that there is something the name could wrongly carry; the
         // expected name is the class alone.
         sheet->loadProduct({{platform::ui::StoreProductViewController::kParameterITunesItemIdentifier, "1348"}});
         return sheet;
       },
       "StoreProductViewController"},
  };
  // Held outside the loop so that the window lives through the request that names its screen.
  std::shared_ptr<platform::ui::Window> window;
  for (const auto& row : cases) {
    SCOPED_TRACE(row.screenName);
    if (row.make) {
      window = std::make_shared<platform::ui::Window>();
      window->setRootViewController(row.make());
      window->makeKeyAndVisible();
    }
    idOf([](auto done) { KAPIManager::sharedManager().updateRateUsAction(1, 0, 2, 3, std::nullopt, done); });
    const auto body = nlohmann::json::parse(kelo.analytics().requests().back().body);
    EXPECT_EQ(body["sessioninfo"]["screenname"], row.screenName);
  }
  // Clears the last row's screen from the shared application, so that the next test starts without
  // one.
  platform::ui::Application::shared().reset();
}

TEST_F(KAPIManagerTest, TheRemoteConfigurationAsksForTheOsType) {
  server().setRemoteConfiguration(R"({"status":2000,"result":{}})");
  const auto ask = [&] {
    objectOf([](auto done) { KAPIManager::sharedManager().syncRemoteConfigInfoWithSuccess(done); });
    return lastQuery();
  };
  // Before registration the query has no device id; afterwards it stands between the identifier
  // and "os".
  EXPECT_EQ(ask(), "mode=0&identifier=com.kelo.inhouse.keyvant&os=ios");
  const auto deviceId = registerDevice();
  EXPECT_EQ(ask(), "mode=0&identifier=com.kelo.inhouse.keyvant&deviceid=" + std::to_string(deviceId) + "&os=ios");
}

}  // namespace
