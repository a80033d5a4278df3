/*
 * Checks how the fetch of an account's sessions turns the server's JSON into one ordered list, and
 * what it gives when that fails. Tests that need a particular reply stub it with `answerWith`
 * before calling `fetch`, which waits for the completion and hands back a probe: value 0 holds the
 * sessions, value 1 the error. The last test seeds the sample server's own store instead, so it
 * covers the request and the reading of the reply together.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/PVSession.h"
#include "app/PVSessionAPIHandler.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using keyvant::PVSession;
using keyvant::SessionCategory;
using SessionsProbe =
    CompletionProbe<std::vector<std::shared_ptr<PVSession>>, std::optional<platform::Error>, std::string>;

// Used both to stub the reply and to look up the recorded request, so the two can't drift apart.
const std::string kSessionsUser = "/api/v1/account/self/user/self";

class SessionsFetchTest : public ServicesFixture {
 protected:
  // Account 1001 must be signed in before a fetch, since for one that isn't, the fetch ends in an
  // error with no request sent.
  void SetUp() override { signIn("1001"); }

  // The handler runs later, when the fetch reaches the server, so it holds its own copies of the
  // body and status.
  void answerWith(const std::string& body, int status = 200) {
    kelo.accounts().handle("GET", kSessionsUser, [body, status](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.status = status;
      response.body = body;
      return response;
    });
  }

  SessionsProbe fetch(const std::string& kuid = "1001") {
    SessionsProbe probe;
    keyvant::PVSessionAPIHandler::shared()->getSessions(kuid, probe.callback());
    awaitOnMain(probe);
    // Runs what is still queued on the main thread, so that a second call of the completion would
    // be counted by the check below.
    drainMain();
    EXPECT_EQ(probe.calls(), 1) << "the completion runs exactly once";
    return probe;
  }

  // Keeps the order of the sessions, so comparing the ids checks the sorting as well as the
  // contents.
  static std::vector<std::string> idsOf(const std::vector<std::shared_ptr<PVSession>>& sessions) {
    std::vector<std::string> ids;
    for (const auto& session : sessions) ids.push_back(session->ID);
    return ids;
  }
};

// `ids` lists the expected sessions in their expected order. `name` becomes part of the test's
// name, so it must be unique in the table and free of spaces and punctuation.
struct SessionsReplyCase {
  const char* name;
  const char* body;
  std::vector<std::string> ids;
};

class SessionsReplyTable : public SessionsFetchTest, public ::testing::WithParamInterface<SessionsReplyCase> {};

TEST_P(SessionsReplyTable, GivesTheSessionsNewestFirst) {
  answerWith(GetParam().body);
  const auto probe = fetch();
  EXPECT_FALSE(probe.value<1>());
  EXPECT_EQ(idsOf(probe.value<0>()), GetParam().ids);
}

// Lists are joined as web, connected apps, then mobile apps, whatever their order in the JSON:
// with four sessions all at 5000 and `kapp_sessions` written first, the result is still w1, w2, t,
// k. A time given as a string counts as none, so u2 with "9000" comes after b (2000) and a (1000),
// behind u1. One bad element drops its whole list: the 7 beside w loses w too, while t and k stay.
// An app without an array of sessions is passed over alone.
INSTANTIATE_TEST_SUITE_P(
    SessionsFetch, SessionsReplyTable,
    ::testing::Values(
        SessionsReplyCase{
            "EmptyLists", R"({"user":{"web_sessions":[],"tpapp_sessions":[],"kapp_sessions":[]}})", {}},
        SessionsReplyCase{"ByTime",
                          R"({"user":{"web_sessions":[{"session_id":"a","created_time":1000},
                              {"session_id":"b","created_time":3000},{"session_id":"c","created_time":2000}]}})",
                          {"b", "c", "a"}},
        SessionsReplyCase{"NoConnectedList",
                          R"({"user":{"web_sessions":[{"session_id":"w","created_time":1000}],
                              "kapp_sessions":[{"app_name":"m","app_sessions":[{"session_id":"k","created_time":2000}]}]}})",
                          {"k", "w"}},
        SessionsReplyCase{"TiesKeepKindOrderThenServerOrder",
                          R"({"user":{"kapp_sessions":[{"app_name":"m","app_sessions":[{"session_id":"k","created_time":5000}]}],
                              "tpapp_sessions":[{"session_id":"t","created_time":5000}],
                              "web_sessions":[{"session_id":"w1","created_time":5000},{"session_id":"w2","created_time":5000}]}})",
                          {"w1", "w2", "t", "k"}},
        SessionsReplyCase{"SameSecondIsATie",
                          R"({"user":{"web_sessions":[{"session_id":"early","created_time":5000},
                              {"session_id":"late","created_time":5999.5}]}})",
                          {"late", "early"}},
        SessionsReplyCase{"UntimedLastInFetchOrder",
                          R"({"user":{"web_sessions":[{"session_id":"u1"},{"session_id":"a","created_time":1000},
                              {"session_id":"u2","created_time":"9000"},{"session_id":"b","created_time":2000}]}})",
                          {"b", "a", "u1", "u2"}},
        SessionsReplyCase{"AListWithANonObjectIsIgnored",
                          R"({"user":{"web_sessions":[{"session_id":"w"},7],"tpapp_sessions":[{"session_id":"t"}],
                              "kapp_sessions":[{"app_name":"m","app_sessions":[{"session_id":"k"}]}]}})",
                          {"t", "k"}},
        SessionsReplyCase{"AppWithoutSessionList",
                          R"({"user":{"kapp_sessions":[{"app_name":"m"},{"app_name":"n","app_sessions":{"a":1}},
                              {"app_sessions":[{"session_id":"k"}]}]}})",
                          {"k"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A reply without a user holding a list of sessions could not be read: never an account without
// sessions.
TEST_F(SessionsFetchTest, AReplyWithoutASessionListCouldNotBeRead) {
  // In turn: no user, a user that isn't an object, a user with no lists, a list that is an object,
  // and a list holding a number. The last would merely be skipped if another list were readable;
  // here nothing is left, so it is an error, unlike three empty lists.
  for (const char* body :
       {R"({"status_code":200})", R"({"user":[]})", R"({"user":{}})",
        R"({"user":{"web_sessions":{"session_id":"w"}}})", R"({"user":{"web_sessions":[7]}})"}) {
    answerWith(body);
    const auto probe = fetch();
    EXPECT_TRUE(probe.value<0>().empty()) << body;
    // Stops the test here when there is no error, as the next line dereferences it.
    ASSERT_TRUE(probe.value<1>()) << body;
    EXPECT_EQ(probe.value<1>()->localizedDescription(), kUnreadableReply) << body;
  }
}

TEST_F(SessionsFetchTest, GivesEachRecordItsKind) {
  answerWith(R"({"user":{"web_sessions":[{"session_id":"w"}],"tpapp_sessions":[{"session_id":"t"}],
      "kapp_sessions":[{"app_sessions":[{"session_id":"k"}]}]}})");
  // None of these records has a time, so they stay in fetch order, which the indexes below rely
  // on.
  const auto sessions = fetch().value<0>();
  ASSERT_EQ(sessions.size(), 3u);
  EXPECT_EQ(sessions[0]->type, SessionCategory::Web);
  EXPECT_EQ(sessions[1]->type, SessionCategory::ConnectedApps);
  EXPECT_EQ(sessions[2]->type, SessionCategory::MobileApp);
  // The app entry has no `app_name`, so its session is kept but has no title.
  EXPECT_FALSE(sessions[2]->title);
}

// The completion reports a failure through the error, with an empty list beside it.
TEST_F(SessionsFetchTest, AServerErrorGivesAnEmptyListAndTheError) {
  answerWith(R"({"status_code":500,"errors":[{"code":"Z500","message":"Broken"}]})", 500);
  const auto probe = fetch();
  EXPECT_TRUE(probe.value<0>().empty());
  EXPECT_TRUE(probe.value<1>());
}

TEST_F(SessionsFetchTest, ForAnAccountNotSignedInNothingIsSent) {
  const auto probe = fetch("9999");
  EXPECT_TRUE(probe.value<0>().empty());
  EXPECT_TRUE(probe.value<1>());
  // Looks at all recorded requests, not just those for sessions, so it also needs the sign-in in
  // `SetUp` to leave none behind.
  EXPECT_TRUE(kelo.accounts().requests().empty());
}

TEST_F(SessionsFetchTest, ReadsTheServersSessionsWithThisPhonesAsCurrent) {
  using Kind = localkelo::ActiveSession::Kind;
  // The tablet is registered with this phone's public key but its own device token, so the two
  // differ here by token.
  localkelo::DeviceSeed tablet{"1001", "dt-tablet", "push-tablet", publicKeyOfThisDevice()};
  server().registerDevice(tablet);
  server().addSession({"1001", Kind::web, "w1", "", "", "",
                       R"({"created_time":3000,"location":"Chennai","ip_info":{"LATITUDE":"13.08","LONGITUDE":"80.27"},
                           "device_info":{"device_name":"Desk"},"browser_info":{"browser_name":"firefox"}})"});
  server().addSession({"1001", Kind::connectedApp, "t1", "", "", "", R"({"created_time":2000,"client_name":"acme"})"});
  // Carries this phone's device token, which is what sets it apart from m2, the same app on the
  // tablet, and makes it the current session.
  server().addSession({"1001", Kind::mobileApp, "m1", "cl-mail", "kelo mail", deviceTokenOf("1001"),
                       R"({"created_time":1000,"device_info":{"device_name":"This phone"}})"});
  server().addSession({"1001", Kind::mobileApp, "m2", "cl-mail", "kelo mail", "dt-tablet",
                       R"({"created_time":500,"device_info":{"device_name":"Tablet"}})"});
  // Belongs to another account, so it must be missing from the ids below.
  server().addSession({"2002", Kind::web, "other", "", "", "", "{}"});

  const auto probe = fetch();
  ASSERT_FALSE(probe.value<1>());
  const auto sessions = probe.value<0>();
  // The times 3000, 2000, 1000 and 500 give this order across the three kinds.
  EXPECT_EQ(idsOf(sessions), (std::vector<std::string>{"w1", "t1", "m1", "m2"}));
  EXPECT_EQ(sessions[0]->title, "Desk");
  EXPECT_TRUE(sessions[0]->annotation);
  EXPECT_EQ(sessions[1]->title, "Acme");
  // Seeded as "kelo mail": the title is the app's name with its words capitalized, not the
  // device's name as for the web session.
  EXPECT_EQ(sessions[2]->title, "Kelo Mail");
  EXPECT_TRUE(sessions[2]->isCurrentSession);
  EXPECT_TRUE(sessions[2]->isPrimarySession);
  EXPECT_EQ(sessions[3]->clientID, "cl-mail");
  EXPECT_FALSE(sessions[3]->isCurrentSession);
  EXPECT_FALSE(sessions[3]->isPrimarySession);

  // `at` throws if no request was recorded, failing the test instead of reading past the end.
  const auto request = requestsTo(kSessionsUser).at(0);
  EXPECT_EQ(request.method, "GET");
  // Names the three kinds to return, matching the reply's three lists.
  EXPECT_EQ(request.queryItem("include"), "WebSessions,TPAppSessions,KeloAppSessions");
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken " + accessTokenOf("1001"));
  EXPECT_TRUE(request.header("K-Authorization"));
}

}  // namespace
}  // namespace servicestest
