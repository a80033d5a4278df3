/*
 * Checks the widget-data request from the client facade down to a scripted search service and
 * back. Tests typically seed a reply on the service, fetch through the shared client, and look at
 * the response or error, the thread it came on and the events the host's listener noted. The
 * seeding has to come before the fetch, because the request is answered from what the service then
 * holds. Callback arguments travel to the test in a recorder, and the fetch helper waits on it and
 * checks that exactly one answer came. Parameterised suites cover replies without a usable current
 * user, failed transports and service data.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/search/SearchService.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/WidgetData/WidgetDataResponse.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/WidgetData/WidgetDataAPI.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"
#include "tests/search_client/Recorder.h"
#include "tests/search_client/ReplyFixtures.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"
#include "tests/search_client/WidgetDataViews.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::APIRequestErrorCode;
using searchclient::WidgetDataError;
using searchclient::WidgetDataResponse;
using Params = searchclient::WidgetDataRequestParams;
using Action = Params::ServiceDataActionName;
using ::testing::ElementsAre;
using ::testing::ElementsAreArray;

// Keeps the two callback arguments of one answer together. The tests expect one side at a time: a
// response with an empty error, or a null response with an error.
struct WidgetDataCallbackOutcome {
  std::shared_ptr<WidgetDataResponse> response;
  std::optional<WidgetDataError> error;
};

// Sets status and body and leaves the rest of the response at its defaults. The body is taken by
// value and moved, so a caller's string stays untouched.
localkelo::Response seededReply(int status, std::string body) {
  localkelo::Response response;
  response.status = status;
  response.body = std::move(body);
  return response;
}

// The client is started in the constructor, after the base fixture has been built, so test bodies
// and the parameterised suites derived from this class begin with a running client.
class KSWidgetDataAPITest : public SearchClientFixture {
 protected:
  KSWidgetDataAPITest() { startClient(std::make_shared<ScriptedAuthAdapter>()); }

  // Fetches through the facade's family and waits for the one answer.
  Recorder<WidgetDataCallbackOutcome>::Call fetch(std::shared_ptr<const Params> params) {
    // Shared ownership lets the callback keep its own copy of the pointer, so an answer that
    // arrives after this method has returned still has a live recorder to write to.
    auto outcomes = std::make_shared<Recorder<WidgetDataCallbackOutcome>>();
    searchclient::KeloSearchClientKit::sharedInstance()->getWidgetDataAPI()->fetchWidgetData(
        std::move(params),
        [outcomes](std::shared_ptr<WidgetDataResponse> response, std::optional<WidgetDataError> error) {
          outcomes->record({std::move(response), std::move(error)});
        });
    pumpUntil([&] { return outcomes->count() > 0; });
    // Runs what is still queued on the main queue after the first answer, so that a second
    // callback waiting there would be counted by the check that follows.
    drainMain();
    // EXPECT is used since the ASSERT macros return without a value and cannot stand in a function
    // that returns one.
    EXPECT_EQ(outcomes->count(), 1U);
    return outcomes->first();
  }

  // Seeds the reply first and then fetches with an untouched builder, which is the plain request
  // without service data.
  Recorder<WidgetDataCallbackOutcome>::Call fetchWidgetData(int status, const std::string& body) {
    kelo.searchService().setWidgetDataReply(seededReply(status, body));
    return fetch(Params::WidgetDataRequestParamsBuilder().build());
  }

  // What the transport itself answers to the plain widget-data request.
  searchclient::APIRequestError transportError() {
    auto errors = std::make_shared<Recorder<std::optional<searchclient::APIRequestError>>>();
    // Sends the URI of the plain request straight through the transport, bypassing the widget-data
    // family. The listener hears of a failure here too, so callers have to count these events as
    // well as those of their own fetch.
    searchclient::KSAPIClient::sharedInstance()->taskForGETMethod(
        Params::WidgetDataRequestParamsBuilder().build()->toRequestURI(), 0.95F,
        [errors](std::optional<json>, std::optional<searchclient::APIRequestError> error) {
          errors->record(error);
        });
    pumpUntil([&] { return errors->count() > 0; });
    // A call that ended without an error gives a default error here instead of an exception from
    // an empty optional.
    return errors->first().value.value_or(searchclient::APIRequestError());
  }
};

TEST_F(KSWidgetDataAPITest, ReplyWithEveryServiceBlockBecomesOneResponseOnTheMainQueue) {
  const auto fixture = ReplyFixtures::load("widget_data");
  const auto call = fetchWidgetData(200, fixture.at("reply").dump());
  EXPECT_TRUE(call.onMainThread);
  EXPECT_FALSE(call.value.error.has_value());
  ASSERT_NE(call.value.response, nullptr);
  const auto view = WidgetDataViews::of(*call.value.response);
  // Walks the fields the fixture names, not those of the view, so a view field missing from the
  // fixture goes unchecked.
  for (const auto& [field, expected] : fixture.at("expected").items())
    EXPECT_EQ(view.at(field), expected) << field;
  EXPECT_THAT(listener->events(), ElementsAreArray(fixture.at("listener").get<std::vector<std::string>>()));
  EXPECT_FALSE(call.value.response->timeTaken().has_value());

  const auto request = kelo.search().requests().at(0);
  EXPECT_EQ(request.path, "/api/v1/widgetdata");
  const auto query = localkelo::SearchService::queryParameters(request);
  // The count pins the whole query: adding a parameter to the plain request fails here even though
  // just one of the two is checked by name.
  EXPECT_EQ(query.size(), 2U);
  EXPECT_EQ(query.at("appPlatform"), "iOS");
}

// The store waits for a callback: a reply without a current user is answered with an error.
class WithoutCurrentUser : public KSWidgetDataAPITest, public ::testing::WithParamInterface<std::string> {};

// The status is 200 in these cases, so the refusal comes from the content of the body and not from
// the transport. The cause has to name userKUID, whatever part of the path to it is missing.
TEST_P(WithoutCurrentUser, IsAnInvalidResponseOnTheMainQueueWithoutListenerCall) {
  const auto call = fetchWidgetData(200, GetParam());
  EXPECT_TRUE(call.onMainThread);
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::INVALID_RESPONSE);
  EXPECT_THAT(call.value.error->getErrorCause(), ::testing::HasSubstr("userKUID"));
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

// These bodies are valid JSON, so parsing succeeds and the search for the user fails: no
// currentUserInfo, a list in its place, an id given as the text "5", and a list or a bare text as
// the whole reply.
INSTANTIATE_TEST_SUITE_P(KSWidgetDataAPI, WithoutCurrentUser,
                         ::testing::Values(R"({"serviceList":["quillos"]})", R"({"currentUserInfo":[5]})",
                                           R"({"currentUserInfo":{"userKUID":"5"}})", R"([])", R"("text")"));

// The name becomes the suffix of the test's name, so it must be unique and free of spaces and
// punctuation. The transportEvent is the exact text the listener is expected to note.
struct WidgetDataFailureCase {
  std::string name;
  int status;
  std::string body;
  APIRequestErrorCode code;
  std::string transportEvent;
};

class FailedRequest : public KSWidgetDataAPITest,
                      public ::testing::WithParamInterface<WidgetDataFailureCase> {};

TEST_P(FailedRequest, GivesOneErrorWithTheTransportsCodeAndCause) {
  // Seeded once and used by two requests, the direct one and the one through the family, so that
  // both errors come from the same reply.
  kelo.searchService().setWidgetDataReply(seededReply(GetParam().status, GetParam().body));
  const auto expected = transportError();
  // A copy, taken before the second request, so the events of the direct call can be checked apart
  // from the later ones.
  const auto eventsOfTransport = listener->events();
  const auto call = fetch(Params::WidgetDataRequestParamsBuilder().build());
  // Errors of the transport arrive off the main thread, unlike the responses and the missing-user
  // errors above.
  EXPECT_FALSE(call.onMainThread);
  EXPECT_EQ(call.value.response, nullptr);
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), GetParam().code);
  EXPECT_EQ(call.value.error->getErrorCode(), expected.getErrorCode());
  EXPECT_EQ(call.value.error->getErrorCause(), expected.getErrorCause());
  EXPECT_THAT(eventsOfTransport, ElementsAre(GetParam().transportEvent));
  // The list has grown over both requests. With status 401 it reads "networkRequestFailed 401"
  // from the direct call, the same again from the fetch, and then the event the widget-data family
  // adds.
  EXPECT_THAT(listener->events(),
              ElementsAre(GetParam().transportEvent, GetParam().transportEvent, "invalidWidgetDataResponse"));
  EXPECT_THAT(consoleLines().back(), ::testing::HasSubstr("Error while fetching widget data"));
}

INSTANTIATE_TEST_SUITE_P(
    KSWidgetDataAPI, FailedRequest,
    ::testing::Values(WidgetDataFailureCase{"Unauthorized", 401, "{}",
                                            APIRequestErrorCode::UNAUTHORIZED_ACCESS,
                                            "networkRequestFailed 401"},
                      WidgetDataFailureCase{"Unavailable", 503, "{}", APIRequestErrorCode::SERVER_ERROR,
                                            "networkRequestFailed 503"},
                      WidgetDataFailureCase{"NotJSON", 200, "<html>", APIRequestErrorCode::INVALID_RESPONSE,
                                            "jsonDeserializationFailed"}),
    [](const auto& info) { return info.param.name; });

// The parameters are built by a function, so this happens when the test runs and not while the
// suite is being registered. The expected text is parsed before comparing, so its line breaks and
// spaces do not matter.
struct ServiceDataCase {
  std::string name;
  std::function<std::shared_ptr<Params>()> build;
  std::string action;
  std::string identifier;
  std::string body;
  std::string expected;
};

class ServiceData : public KSWidgetDataAPITest, public ::testing::WithParamInterface<ServiceDataCase> {};

TEST_P(ServiceData, ComesBackInTheServiceDataResponse) {
  // The reply is filed under action and identifier, so the built request must carry both to get
  // this body back.
  kelo.searchService().setServiceDataReply(GetParam().action, GetParam().identifier,
                                           seededReply(200, GetParam().body));
  const auto call = fetch(GetParam().build());
  EXPECT_TRUE(call.onMainThread);
  ASSERT_NE(call.value.response, nullptr);
  const auto view = WidgetDataViews::of(*call.value.response);
  EXPECT_EQ(view.at("serviceDataResponse"), json::parse(GetParam().expected));
  // The other fields of the view must be null, which shows that a service data reply does not fill
  // the blocks of the full widget reply.
  for (const auto& [field, value] : view.items()) {
    if (field != "serviceDataResponse") {
      EXPECT_TRUE(value.is_null()) << field;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    KSWidgetDataAPI, ServiceData,
    ::testing::Values(
        ServiceDataCase{"MailFolders",
                        [] {
                          // Account 17 is the identifier the reply is filed under. The text
                          // "3,Inbox" is split into the number 3 and the name Inbox.
                          return Params::QuilloServiceDataRequestParamsBuilder()
                              .setQuilloAccID(17)
                              .setServiceName("quillos")
                              .setAction(Action::FetchMailFolderDetails)
                              .build();
                        },
                        "fetchMailFolderDetails", "17", R"(["3,Inbox","25,Sent"])",
                        R"({"quilloTags":[],"quilloFolders":[[3,"Inbox"],[25,"Sent"]],"helpaModules":[],
                            "isStaffaUserAvailable":false})"},
        ServiceDataCase{"MailLabels",
                        [] {
                          // The label's ID comes as the text "4" and is expected as the number 4,
                          // followed by name and colour.
                          return Params::QuilloServiceDataRequestParamsBuilder()
                              .setQuilloAccID(17)
                              .setServiceName("quillos")
                              .setAction(Action::FetchMailLabelDetails)
                              .build();
                        },
                        "fetchMailLabelDetails", "17", R"([{"ID":"4","NAME":"Urgent","COLOR":"#f00"}])",
                        R"({"quilloTags":[[4,"Urgent","#f00"]],"quilloFolders":[],"helpaModules":[],
                            "isStaffaUserAvailable":false})"},
        ServiceDataCase{"HelpaModules",
                        [] {
                          // Modules come as an object from id to name. Ids 1 and 2 come back as
                          // numbers, while 7 with "Other" is left out of the result.
                          return Params::HelpaServiceDataRequestParamsBuilder()
                              .setHelpaPortalID(31)
                              .setServiceName("helpa")
                              .setAction(Action::FetchHelpaModuleDetails)
                              .build();
                        },
                        "fetchHelpaModuleDetails", "31", R"({"1":"Tickets","2":"Contacts","7":"Other"})",
                        R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[[1,"Tickets"],[2,"Contacts"]],
                            "isStaffaUserAvailable":false})"},
        ServiceDataCase{
            "Availability",
            [] {
              return Params::StaffaServiceDataRequestParamsBuilder()
                  .setStaffaKUID(70001)
                  .setServiceName("staffa")
                  .setAction(Action::FetchUserAvailability)
                  .build();
            },
            "fetchUserAvailability", "70001", R"({"isUserAvailable":true})",
            R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[],"isStaffaUserAvailable":true})"},
        ServiceDataCase{
            "ContactsPage",
            [] {
              // The start index 500 serves as the identifier here, not the fetch size. The
              // contacts list of the body leaves no trace in the expected view.
              return Params::UserContactsDownloadRequestParamsBuilder()
                  .setStartIndex(500)
                  .setFetchSize(250)
                  .setAction(Action::FetchOrgContacts)
                  .build();
            },
            "fetchOrgContacts", "500", R"({"contacts":[]})",
            R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[],"isStaffaUserAvailable":false})"}),
    [](const auto& info) { return info.param.name; });

// No account is set on the builder, so accId goes out as "<null>". The listener sees the raw
// status 400, while the caller gets the code NOT_FOUND.
TEST_F(KSWidgetDataAPITest, FolderRequestWithoutAccountIsRefusedByTheServer) {
  const auto call = fetch(Params::QuilloServiceDataRequestParamsBuilder()
                              .setServiceName("quillos")
                              .setAction(Action::FetchMailFolderDetails)
                              .build());
  ASSERT_TRUE(call.value.error.has_value());
  EXPECT_EQ(call.value.error->getErrorCode(), APIRequestErrorCode::NOT_FOUND);
  EXPECT_THAT(listener->events(), ElementsAre("networkRequestFailed 400", "invalidWidgetDataResponse"));
  EXPECT_EQ(localkelo::SearchService::queryParameters(kelo.search().requests().back()).at("accId"), "<null>");
}

TEST_F(KSWidgetDataAPITest, ContactsPageOfTheTransportGetsTheServersAnswer) {
  kelo.searchService().setServiceDataReply("fetchPersonalContacts", "0",
                                           seededReply(200, R"({"has_more":false})"));
  // The recorder is a local captured by reference, so the wait below must see the answer before
  // the test leaves this scope.
  Recorder<std::optional<json>> results;
  searchclient::KSAPIClient::sharedInstance()->getUserContacts(
      searchclient::KSAPIClient::RollaAPIParamKeys::FetchPersonalContacts, 0, 500,
      [&results](std::optional<json> result, std::optional<platform::Error>) { results.record(result); });
  pumpUntil([&] { return results.count() > 0; });
  EXPECT_EQ(results.first().value, json::parse(R"({"has_more":false})"));
}

}  // namespace
}  // namespace searchclienttest
