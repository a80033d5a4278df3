/*
 * Pins down the request path and parameter dictionary that come out of the WidgetDataRequestParams
 * builders. One parameterised test is driven by a table: each row carries a callable that runs a
 * builder chain, and the test turns the built object into a request URI and compares it with the
 * path and parameters in the same row. Two separate tests cover reuse of a builder after build()
 * and the lookup of an action from its raw string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/PropertyValue.h"
#include "search_client/WidgetData/WidgetDataRequestParams.h"

namespace searchclienttest {
namespace {

using platform::PropertyValue;
using Params = searchclient::WidgetDataRequestParams;
using Action = Params::ServiceDataActionName;

struct RequestCase {
  // Becomes part of the GoogleTest test name through the generator lambda that closes the table,
  // so it must be non-empty, unique among the rows and free of spaces and punctuation.
  std::string name;
  // Kept as a call so that the builder chain runs inside the test body and not while the table is
  // being set up. The shared return type lets rows with different builders sit in one table.
  std::function<std::shared_ptr<Params>()> build;
  std::string path;
  // The complete expected dictionary, not a subset: a key that is sent but not listed here fails
  // the row just as a missing one does.
  PropertyValue::Dictionary parameters;
};

class WidgetDataRequest : public ::testing::TestWithParam<RequestCase> {};

TEST_P(WidgetDataRequest, SendsTheActionsOwnKeys) {
  // GetParam().build() only fetches and runs the stored callable; the builder's own build() has
  // already been called inside it.
  const auto components = GetParam().build()->toRequestURI();
  EXPECT_EQ(components.apiPath(), GetParam().path);
  EXPECT_EQ(components.parameters(), GetParam().parameters);
}

constexpr const char* kServiceData = "/api/v1/widgetdata/servicedata";

// The rows separate three outcomes: a plain path or a missing action gives an empty dictionary,
// even with account 7 set; a chosen action fixes which keys appear; and a key of that action whose
// value was not set appears as null instead of being dropped.
INSTANTIATE_TEST_SUITE_P(
    WidgetDataRequestParams, WidgetDataRequest,
    ::testing::Values(
        RequestCase{"PlainWidgetDataHasNoParameters",
                    [] { return Params::WidgetDataRequestParamsBuilder().build(); },
                    "/api/v1/widgetdata",
                    {}},
        RequestCase{"AnyPathThroughThePlainBuilder",
                    [] { return Params::WidgetDataRequestParamsBuilder("/custom").build(); },
                    "/custom",
                    {}},
        RequestCase{"ServiceDataWithoutActionHasNoParameters",
                    [] { return Params::QuilloServiceDataRequestParamsBuilder().setQuilloAccID(7).build(); },
                    kServiceData,
                    {}},
        RequestCase{"MailFoldersWithTheAccountTypeNeverSent",
                    [] {
                      // The account type is set to "1", yet no expected key carries it. The
                      // service name is expected under "searchType" and the account ID under
                      // "accId".
                      return Params::QuilloServiceDataRequestParamsBuilder()
                          .setQuilloAccID(7)
                          .setQuilloAccType("1")
                          .setServiceName("quillos")
                          .setAction(Action::FetchMailFolderDetails)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchMailFolderDetails"}, {"searchType", "quillos"}, {"accId", 7}}},
        RequestCase{"LabelsWithoutAccountOrServiceSendNull",
                    [] {
                      return Params::QuilloServiceDataRequestParamsBuilder()
                          .setAction(Action::FetchMailLabelDetails)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchMailLabelDetails"}, {"searchType", nullptr}, {"accId", nullptr}}},
        RequestCase{"HelpaModules",
                    [] {
                      return Params::HelpaServiceDataRequestParamsBuilder()
                          .setHelpaPortalID(31)
                          .setServiceName("helpa")
                          .setAction(Action::FetchHelpaModuleDetails)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchHelpaModuleDetails"}, {"searchType", "helpa"}, {"portalId", 31}}},
        RequestCase{"Availability",
                    [] {
                      return Params::StaffaServiceDataRequestParamsBuilder()
                          .setStaffaKUID(5)
                          .setServiceName("staffa")
                          .setAction(Action::FetchUserAvailability)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchUserAvailability"}, {"searchType", "staffa"}, {"kuid", 5}}},
        RequestCase{"SecondActionWinsWithOnlyItsKeys",
                    [] {
                      // The later action decides the key set: the kuid of 5 is still set on the
                      // builder but must not be sent, while accId, which the second action needs,
                      // is expected as null.
                      return Params::StaffaServiceDataRequestParamsBuilder()
                          .setStaffaKUID(5)
                          .setAction(Action::FetchUserAvailability)
                          .setAction(Action::FetchMailFolderDetails)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchMailFolderDetails"}, {"searchType", nullptr}, {"accId", nullptr}}},
        RequestCase{
            "ContactsPageWithoutQuery",
            [] {
              // No "query" key is expected for this action, not even a null one, unlike the unset
              // service name, which shows up as a null "searchType".
              return Params::UserContactsDownloadRequestParamsBuilder()
                  .setStartIndex(500)
                  .setFetchSize(250)
                  .setAction(Action::FetchPersonalContacts)
                  .build();
            },
            kServiceData,
            {{"action", "fetchPersonalContacts"}, {"searchType", nullptr}, {"start", 500}, {"limit", 250}}},
        RequestCase{"ContactsSearchKeepsTheEmptyQuery",
                    [] {
                      // Here the action does carry "query", and the unset start and limit are
                      // expected as null.
                      return Params::UserContactsSearchRequestParamsBuilder()
                          .setQuery("")
                          .setAction(Action::FetchOrgContacts)
                          .build();
                    },
                    kServiceData,
                    {{"action", "fetchOrgContacts"},
                     {"searchType", nullptr},
                     {"start", nullptr},
                     {"limit", nullptr},
                     {"query", ""}}}),
    [](const auto& info) { return info.param.name; });

// The setters must change the named builder itself, since their return value is discarded here. A
// build() that shared state with the builder would fail: after the KUID moves from 5 to 6, the
// first object must still report 5.
TEST(WidgetDataRequestParams, BuilderStaysUsableWithoutChangingWhatItBuilt) {
  Params::StaffaServiceDataRequestParamsBuilder builder;
  builder.setStaffaKUID(5).setAction(Action::FetchUserAvailability);
  const auto first = builder.build();
  builder.setStaffaKUID(6);
  EXPECT_EQ(first->toRequestURI().parameters().at("kuid"), PropertyValue(5));
  EXPECT_EQ(builder.build()->toRequestURI().parameters().at("kuid"), PropertyValue(6));
  EXPECT_EQ(first->getAction(), "fetchUserAvailability");
  // An unset service name reads as nullopt through the getter, though the request parameters show
  // it as null.
  EXPECT_EQ(first->getServiceName(), std::nullopt);
}

// Matching is case sensitive: a capital F in front of an otherwise valid name must give nullopt.
TEST(WidgetDataRequestParams, ActionNamesMatchExactly) {
  EXPECT_EQ(Params::actionFromRawValue("fetchUserAvailability"), Action::FetchUserAvailability);
  EXPECT_EQ(Params::actionFromRawValue("fetchOrgContacts"), Action::FetchOrgContacts);
  EXPECT_EQ(Params::actionFromRawValue("FetchUserAvailability"), std::nullopt);
  EXPECT_EQ(Params::actionFromRawValue(""), std::nullopt);
}

}  // namespace
}  // namespace searchclienttest
