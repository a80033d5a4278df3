/*
 * Checks how session records are built from the server's JSON and how signing one out works
 * against a local accounts server. The parsing half feeds JSON to the factory of each kind and
 * compares titles, subtitles, typed fields and map positions. The sign-out half signs in account
 * 1001, registers a tablet beside this phone, builds records by hand and ends them with
 * terminate() under a change for that account and session. Refusals come at two levels: some are
 * made on the phone before anything is sent, others by the server from what it knows of its
 * sessions and devices.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "app/PVDeviceAPIHandler.h"
#include "app/PVSession.h"
#include "app/PVSessionAPIHandler.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::PVSession;
using keyvant::SessionCategory;
using StatusProbe = CompletionProbe<bool, std::optional<platform::Error>, std::string>;
using keyvant::ChangesUnderWay;

const std::string kSessionsSelf = "/api/v1/account/self/user/self";

// Parsing: one row per kind and shape.

struct SessionParseCase {
  const char* name;
  SessionCategory kind;
  std::optional<std::string> appName;
  const char* json;
  // No value and an empty text are different results: a bare web session has the subtitle "", a
  // bare connected app has none at all.
  std::optional<std::string> title;
  std::optional<std::string> subTitle;
};

// Any category other than MobileApp and ConnectedApps is read as a web session, so a new category
// needs its own case here before a row uses it. Only the mobile app factory receives appName.
std::shared_ptr<PVSession> parsed(SessionCategory kind, const std::optional<std::string>& appName,
                                  const nlohmann::json& json) {
  switch (kind) {
    case SessionCategory::MobileApp:
      return PVSession::mobileAppSession(appName, json);
    case SessionCategory::ConnectedApps:
      return PVSession::thirdPartySession(json);
    default:
      return PVSession::websession(json);
  }
}

class SessionParseTable : public ::testing::TestWithParam<SessionParseCase> {};

TEST_P(SessionParseTable, MakesTitleAndSubtitle) {
  const auto& row = GetParam();
  const auto session = parsed(row.kind, row.appName, nlohmann::json::parse(row.json));
  EXPECT_EQ(session->title, row.title);
  EXPECT_EQ(session->subTitle, row.subTitle);
}

// Web rows fall back to the title "Web" when the device name is absent or not a text. Their
// subtitle is the browser, then ", " and the system if there is one: chrome with mac os gives
// "Chrome, Mac os", firefox alone gives "Firefox", and linux alone gives ", Linux" with the comma
// kept. Only the first letter is raised there, while app names are recased word by word, so "acme
// TOOLS" becomes "Acme Tools".
INSTANTIATE_TEST_SUITE_P(
    SessionRecords, SessionParseTable,
    ::testing::Values(
        SessionParseCase{"WebWithoutDeviceInfo", SessionCategory::Web, {}, R"({})", "Web", ""},
        SessionParseCase{"WebDeviceInfoWithoutName", SessionCategory::Web, {}, R"({"device_info":{}})", "Web", ""},
        SessionParseCase{"WebDeviceInfoNotObject", SessionCategory::Web, {}, R"({"device_info":"x"})", "Web", ""},
        SessionParseCase{"WebFull", SessionCategory::Web, {},
                         R"({"device_info":{"device_name":"Desk","os_name":"mac os"},
                             "browser_info":{"browser_name":"chrome"}})",
                         "Desk", "Chrome, Mac os"},
        SessionParseCase{"WebBrowserOnly", SessionCategory::Web, {},
                         R"({"browser_info":{"browser_name":"firefox"},"device_info":{}})", "Web", "Firefox"},
        SessionParseCase{"WebOsOnly", SessionCategory::Web, {}, R"({"device_info":{"os_name":"linux"}})", "Web",
                         ", Linux"},
        SessionParseCase{"WebNameAsNumber", SessionCategory::Web, {}, R"({"device_info":{"device_name":7}})",
                         "Web", ""},
        SessionParseCase{"ConnectedCapitalised", SessionCategory::ConnectedApps, {},
                         R"({"client_name":"acme TOOLS","ip_address":"10.0.0.9"})", "Acme Tools", "10.0.0.9"},
        SessionParseCase{"ConnectedBare", SessionCategory::ConnectedApps, {}, R"({})", std::nullopt, std::nullopt},
        SessionParseCase{"MobileNamed", SessionCategory::MobileApp, "kelo MAIL",
                         R"({"device_info":{"device_name":"Pixel"}})", "Kelo Mail", "Pixel"},
        SessionParseCase{"MobileWithoutAppName", SessionCategory::MobileApp, std::nullopt, R"({})", std::nullopt,
                         std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SessionRecords, ReadsEveryFieldByItsTypeOnly) {
  const auto web = PVSession::websession(nlohmann::json::parse(R"({
      "session_id":"w1","location":"Chennai","created_time_elapsed":"2 hours ago","created_time":1700000000123,
      "created_date":"Nov 14","ip_address":"1.2.3.4","device_info":{"os_name":"ios","version":"17"},
      "browser_info":{"browser_name":"safari","version":"16.1"}})"));
  EXPECT_EQ(web->ID, "w1");
  EXPECT_EQ(web->location, "Chennai");
  EXPECT_EQ(web->timeElapsed, "2 hours ago");
  EXPECT_EQ(web->createdMillis, 1700000000123.0);
  EXPECT_EQ(web->createdDate, "Nov 14");
  EXPECT_EQ(web->ipAddress, "1.2.3.4");
  EXPECT_EQ(web->osVersion, "17");
  EXPECT_EQ(web->browserVersion, "16.1");
  EXPECT_FALSE(web->userAgent);
  EXPECT_FALSE(web->annotation);

  // Wrong types are not converted: the number 5 leaves ID empty, the text "1700" leaves
  // createdMillis without a value and the text "true" does not mark the session as current. The
  // real boolean is_primary, read from device_info, does count.
  const auto mobile = PVSession::mobileAppSession(
      "mail", nlohmann::json::parse(R"({"session_id":5,"created_time":"1700","client_id":"c1",
          "is_current_session":"true","device_info":{"is_primary":true}})"));
  EXPECT_EQ(mobile->ID, "");
  EXPECT_FALSE(mobile->createdMillis);
  EXPECT_EQ(mobile->clientID, "c1");
  EXPECT_FALSE(mobile->isCurrentSession);
  EXPECT_TRUE(mobile->isPrimarySession);
  EXPECT_EQ(PVSession::mobileAppSession("m", nlohmann::json::parse(R"({"created_time":12.5})"))->createdMillis, 12.5);
}

struct SessionPositionCase {
  const char* name;
  const char* ipInfo;
  std::optional<platform::maps::LocationCoordinate2D> position;
};

class SessionPositionTable : public ::testing::TestWithParam<SessionPositionCase> {};

TEST_P(SessionPositionTable, PlacesOnlyAFullValidPosition) {
  const auto& row = GetParam();
  // The row supplies only ip_info; the other fields are fixed so that the annotation's title,
  // subtitle and sessionID can be compared with them.
  auto json = nlohmann::json::parse(R"({"session_id":"s9","location":"Pune","created_time_elapsed":"now"})");
  json["ip_info"] = nlohmann::json::parse(row.ipInfo);
  const auto session = PVSession::websession(json);
  if (!row.position) {
    EXPECT_FALSE(session->annotation);
    // A refused position leaves 0, 0, which is itself a possible place, so the missing annotation
    // is what tells the two apart.
    EXPECT_EQ(session->coordinates, (platform::maps::LocationCoordinate2D{0, 0}));
    return;
  }
  ASSERT_TRUE(session->annotation);
  EXPECT_EQ(session->coordinates, *row.position);
  EXPECT_EQ(session->annotation->coordinate(), *row.position);
  EXPECT_EQ(session->annotation->title(), "Pune");
  EXPECT_EQ(session->annotation->subtitle(), "now");
  EXPECT_EQ(session->annotation->sessionID, "s9");
}

INSTANTIATE_TEST_SUITE_P(
    SessionRecords, SessionPositionTable,
    ::testing::Values(
        SessionPositionCase{"Both", R"({"LATITUDE":"13.08","LONGITUDE":"80.27"})",
                            platform::maps::LocationCoordinate2D{13.08, 80.27}},
        SessionPositionCase{"SignsAndEdges", R"({"LATITUDE":"-90","LONGITUDE":"+180.0"})",
                            platform::maps::LocationCoordinate2D{-90, 180}},
        SessionPositionCase{"NoLatitude", R"({"LONGITUDE":"80.27"})", std::nullopt},
        SessionPositionCase{"NoLongitude", R"({"LATITUDE":"13"})", std::nullopt},
        SessionPositionCase{"NotANumber", R"({"LATITUDE":"abc","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"NumbersNotTexts", R"({"LATITUDE":13,"LONGITUDE":80})", std::nullopt},
        SessionPositionCase{"NaN", R"({"LATITUDE":"nan","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"Infinity", R"({"LATITUDE":"1","LONGITUDE":"inf"})", std::nullopt},
        SessionPositionCase{"Hex", R"({"LATITUDE":"0x1p3","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"Exponent", R"({"LATITUDE":"1e1","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"Blank", R"({"LATITUDE":" 1","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"LatitudeOutOfRange", R"({"LATITUDE":"90.5","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"LongitudeOutOfRange", R"({"LATITUDE":"1","LONGITUDE":"-180.01"})", std::nullopt},
        SessionPositionCase{"SignOnly", R"({"LATITUDE":"-","LONGITUDE":"1"})", std::nullopt},
        SessionPositionCase{"TwoPoints", R"({"LATITUDE":"1.2.3","LONGITUDE":"1"})", std::nullopt}),
    [](const auto& info) { return std::string(info.param.name); });

// A shared ID outweighs a different kind, and a shared location does not make up for different
// IDs. Code comparing records therefore cannot tell a web session from a mobile one with the same
// ID.
TEST(SessionRecords, AreEqualByIdAlone) {
  const auto web = PVSession::websession({{"session_id", "same"}, {"location", "A"}});
  const auto mobile = PVSession::mobileAppSession("x", {{"session_id", "same"}});
  const auto other = PVSession::websession({{"session_id", "other"}, {"location", "A"}});
  EXPECT_TRUE(*web == *mobile);
  EXPECT_FALSE(*web == *other);
}

class SessionCategoryTest : public ServicesFixture {};

TEST_F(SessionCategoryTest, ByRawValueWithUpperCasedNames) {
  using keyvant::SessionCategories;
  EXPECT_EQ(SessionCategories::fromRawValue(2), SessionCategory::MobileApp);
  EXPECT_FALSE(SessionCategories::fromRawValue(4));
  EXPECT_FALSE(SessionCategories::fromRawValue(-1));
  EXPECT_EQ(SessionCategories::description(SessionCategory::ConnectedApps),
            "CONNECTED APPS");
}

// Sign-out against the local accounts server.

class SessionSignOutTest : public ServicesFixture {
 protected:
  void SetUp() override {
    signIn("1001");
    localkelo::DeviceSeed tablet{"1001", "dt-tablet", "push-tablet", publicKeyOfThisDevice()};
    server().registerDevice(tablet);
  }

  void seed(localkelo::ActiveSession::Kind kind, const std::string& id, const std::string& clientId = "",
            const std::string& deviceToken = "") {
    server().addSession({"1001", kind, id, clientId, "Kelo Mail", deviceToken, "{}"});
  }

  // Builds a record directly instead of parsing JSON, so isCurrentSession and isPrimarySession
  // keep their defaults unless a test sets them, and clientID can be absent or empty as two
  // separate cases.
  std::shared_ptr<PVSession> session(SessionCategory type, const std::string& id,
                                     std::optional<std::string> clientId = std::nullopt) {
    auto record = std::make_shared<PVSession>();
    record->type = type;
    record->ID = id;
    record->clientID = std::move(clientId);
    return record;
  }

  // Under the change of the account's whose sessions these are.
  StatusProbe terminate(const std::shared_ptr<PVSession>& record, const std::string& kuid = "1001") {
    StatusProbe probe;
    record->terminate(*change(ChangesUnderWay::session(kuid, record->ID)), probe.callback());
    // Waits for the completion, so the returned probe can be read at once: value<0>() is the
    // success flag and value<1>() the error, if any.
    awaitOnMain(probe);
    return probe;
  }
};

TEST_F(SessionSignOutTest, EachKindSignsOutByItsPathAndTheServerForgetsIt) {
  using Kind = localkelo::ActiveSession::Kind;
  seed(Kind::web, "w1");
  seed(Kind::connectedApp, "t1");
  // Placed on the tablet, because the server refuses to sign out a mobile app session that runs on
  // this phone.
  seed(Kind::mobileApp, "m1", "client-9", "dt-tablet");
  const struct {
    std::shared_ptr<PVSession> record;
    std::string path;
    Kind kind;
    // Part of the server's lookup key. It must equal the seeded client ID, since a mismatch would
    // find nothing and the last check in the loop would pass even with the session still there.
    std::string clientId;
  } rows[] = {
      {session(SessionCategory::Web, "w1"), kSessionsSelf + "/websessions/w1", Kind::web, ""},
      {session(SessionCategory::ConnectedApps, "t1"), kSessionsSelf + "/tpappsessions/t1", Kind::connectedApp, ""},
      {session(SessionCategory::MobileApp, "m1", "client-9"), kSessionsSelf + "/keloapps/client-9/keloappsessions/m1",
       Kind::mobileApp, "client-9"},
  };
  for (const auto& row : rows) {
    const auto probe = terminate(row.record);
    EXPECT_TRUE(probe.value<0>()) << row.path;
    EXPECT_FALSE(probe.value<1>()) << row.path << " " << probe.value<1>().value_or(platform::Error{}).localizedDescription();
    const auto sent = requestsTo(row.path);
    ASSERT_EQ(sent.size(), 1u) << row.path;
    // The deletion travels as a POST with an override header, and the device token goes in the
    // query, so the body stays empty.
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].header("X-HTTP-Method-Override"), "DELETE");
    EXPECT_EQ(sent[0].header("Authorization"), "Kelo-oauthtoken " + accessTokenOf("1001"));
    EXPECT_TRUE(sent[0].header("K-Authorization"));
    EXPECT_EQ(sent[0].queryItem("device_token"), deviceTokenOf("1001"));
    EXPECT_TRUE(sent[0].body.empty());
    EXPECT_FALSE(server().sessions().find(row.kind, row.clientId, row.record->ID)) << row.path;
  }
}

TEST_F(SessionSignOutTest, RefusesWhatMayNotOrCannotBeSignedOutWithoutSending) {
  // The first two records are otherwise complete, so only their flag can stop them. The rest lack
  // a client ID or a session ID, which are segments of the path, as in
  // /keloapps/client-9/keloappsessions/m1.
  auto current = session(SessionCategory::MobileApp, "m1", "c");
  current->isCurrentSession = true;
  auto primary = session(SessionCategory::MobileApp, "m2", "c");
  primary->isPrimarySession = true;
  const std::shared_ptr<PVSession> refused[] = {
      current,
      primary,
      session(SessionCategory::MobileApp, "m3"),
      session(SessionCategory::MobileApp, "m4", ""),
      session(SessionCategory::MobileApp, "", "c"),
      session(SessionCategory::Web, ""),
      session(SessionCategory::ConnectedApps, ""),
  };
  for (const auto& record : refused) {
    const auto probe = terminate(record);
    EXPECT_FALSE(probe.value<0>()) << record->ID;
    EXPECT_TRUE(probe.value<1>()) << record->ID;
  }
  // Looks at the whole request log, so anything SetUp sent and left recorded there would fail this
  // as well.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(SessionSignOutTest, TheServerRefusesTheCurrentThePrimaryAndAnUnknownSession) {
  using Kind = localkelo::ActiveSession::Kind;
  // The records claim nothing: the server decides by the device each session runs on.
  seed(Kind::mobileApp, "mine", "c", deviceTokenOf("1001"));
  seed(Kind::mobileApp, "tablets", "c", "dt-tablet");
  seed(Kind::web, "w1");
  // A session on the tablet may be signed out until the tablet becomes primary, so makePrimary has
  // to finish and succeed before the refusals are tried.
  StatusProbe primary;
  keyvant::PVDeviceAPIHandler::shared()->makePrimary(*change(ChangesUnderWay::devices("1001")), "dt-tablet",
                                                     primary.callback());
  awaitOnMain(primary);
  ASSERT_TRUE(primary.value<0>());
  // This first sign-out removes w1 from the server, so the second try in the loop below names a
  // session that is no longer known.
  ASSERT_TRUE(terminate(session(SessionCategory::Web, "w1")).value<0>());

  for (const auto& record : {session(SessionCategory::MobileApp, "mine", "c"),
                             session(SessionCategory::MobileApp, "tablets", "c"), session(SessionCategory::Web, "w1")}) {
    const auto probe = terminate(record);
    EXPECT_FALSE(probe.value<0>()) << record->ID;
    EXPECT_TRUE(probe.value<1>()) << record->ID;
  }
  EXPECT_TRUE(server().sessions().find(Kind::mobileApp, "c", "mine"));
  EXPECT_TRUE(server().sessions().find(Kind::mobileApp, "c", "tablets"));
}

TEST_F(SessionSignOutTest, ForAnAccountNotSignedInNothingIsSent) {
  // The record itself is complete, which leaves the account without a sign-in as the only reason
  // to refuse.
  const auto probe = terminate(session(SessionCategory::Web, "w1"), "9999");
  EXPECT_FALSE(probe.value<0>());
  EXPECT_TRUE(probe.value<1>());
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(SessionSignOutTest, WithoutThisPhonesDeviceRecordNothingIsSent) {
  const auto user = keyvant::PVUserHandler::shared()->getCurrentUser();
  ASSERT_TRUE(user);
  user->device = nullptr;
  // terminate() is handed the account's ID and the session, not this user object, so the missing
  // device has to be stored before the calls.
  user->save();
  for (const auto& record : {session(SessionCategory::Web, "w1"), session(SessionCategory::MobileApp, "m1", "c")}) {
    const auto probe = terminate(record);
    EXPECT_FALSE(probe.value<0>()) << record->ID;
    EXPECT_TRUE(probe.value<1>()) << record->ID;
  }
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

}  // namespace
}  // namespace servicestest
