/*
 * Checks which keys each service's callout builder puts into its request. A table pairs a function
 * that builds a request with the full dictionary expected from toRequestURI, so unwanted keys fail
 * too. The cases distinguish a key sent with a null value from a key left out, and show where the
 * module decides which keys are used. A separate test covers reuse of a builder and the click
 * position, which is kept on the request but not sent.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/foundation/PropertyValue.h"
#include "search_client/Callout/CalloutRequestParams.h"

namespace searchclienttest {
namespace {

using platform::PropertyValue;
using CalloutParams = searchclient::CalloutRequestParams;

struct CalloutRequestCase {
  std::string name;
  // A function rather than a finished request, so the builder runs inside the test body; the
  // common return type lets builders of different services share one table.
  std::function<std::shared_ptr<CalloutParams>()> build;
  PropertyValue::Dictionary parameters;
};

class CalloutRequest : public ::testing::TestWithParam<CalloutRequestCase> {};

TEST_P(CalloutRequest, SendsTheServicesKeysAndNeverThePosition) {
  const auto components = GetParam().build()->toRequestURI();
  // The path is the same for all services; only the searchType parameter tells them apart.
  EXPECT_EQ(components.apiPath(), "/api/v1/callout");
  EXPECT_EQ(components.parameters(), GetParam().parameters);
}

// Stands for a key that is present with a null value, which the dictionary comparison treats
// differently from a key that is absent.
const PropertyValue kNullValue(nullptr);

// The first case uses the general builder: with no service chosen, even searchType is left out and
// the dictionary is empty. In the Quillo case with unset keys, accId and accType are still sent,
// as null.
INSTANTIATE_TEST_SUITE_P(
    CalloutRequestParams, CalloutRequest,
    ::testing::Values(
        CalloutRequestCase{
            "NoServiceSendsNothing",
            [] { return CalloutParams::CalloutRequestParamsBuilder().setClickPostion(3).build(); },
            {}},
        CalloutRequestCase{
            "Quillo",
            [] {
              CalloutParams::QuilloCalloutRequestParamsBuilder builder;
              // The position 4 set here must not turn up among the expected parameters.
              builder.setQuilloMsgID(11).setQuilloAccID(22).setQuilloAccType("2").setClickPostion(4);
              // Called on the named builder instead of at the end of the setter chain, so the
              // Quillo builder's build is used whatever type the last setter returns.
              return builder.build();
            },
            {{"searchType", "quillos"}, {"msgId", 11}, {"accId", 22}, {"accType", "2"}}},
        CalloutRequestCase{
            "QuilloUnsetKeysGoOutAsNull",
            [] { return CalloutParams::QuilloCalloutRequestParamsBuilder().setQuilloMsgID(11).build(); },
            {{"searchType", "quillos"}, {"msgId", 11}, {"accId", kNullValue}, {"accType", kNullValue}}},
        CalloutRequestCase{"Salix",
                           [] {
                             // The entity identifier is passed as text and stays text, unlike the
                             // numeric identifiers of Quillo.
                             return CalloutParams::SalixCalloutRequestParamsBuilder()
                                 .setSalixModule("Deals")
                                 .setSalixEntityID("900")
                                 .build();
                           },
                           {{"searchType", "salix"}, {"entityId", "900"}, {"salixMod", "Deals"}}},
        CalloutRequestCase{
            "Lorra",
            [] {
              // Four different numbers make a mix-up visible: the wiki identifier goes to lorraId,
              // the document to docId, the category to lorraCatId and the type to type.
              return CalloutParams::LorraCalloutRequestParamsBuilder()
                  .setWikiID(1)
                  .setWikiDocID(2)
                  .setWikiCategoryID(3)
                  .setWikiType(4)
                  .build();
            },
            {{"searchType", "lorra"}, {"docId", 2}, {"lorraId", 1}, {"lorraCatId", 3}, {"type", 4}}},
        CalloutRequestCase{
            "TriboWithoutTypeSendsNoCtype",
            [] { return CalloutParams::TriboCalloutRequestParamsBuilder().setTriboStreamID(5).build(); },
            {{"searchType", "tribo"}, {"streamId", 5}, {"networkId", kNullValue}}},
        CalloutRequestCase{"TriboWithType",
                           [] {
                             // An empty type still counts as set, so ctype goes out as empty text.
                             // Only a type that was never set omits the key, as in the case above,
                             // where the unset network is sent as null instead.
                             return CalloutParams::TriboCalloutRequestParamsBuilder()
                                 .setTriboStreamID(5)
                                 .setTriboNetworkID(6)
                                 .setTriboType("")
                                 .build();
                           },
                           {{"searchType", "tribo"}, {"streamId", 5}, {"networkId", 6}, {"ctype", ""}}},
        CalloutRequestCase{
            "HelpaWithMode",
            [] {
              // The portal and module are numbers while the identifier is text, and the comparison
              // keeps these types apart. The mode is sent because it is not empty.
              return CalloutParams::HelpaCalloutRequestParamsBuilder()
                  .setHelpaID("77")
                  .setHelpaModule(1)
                  .setHelpaPortalID(8)
                  .setHelpaMode("agent")
                  .build();
            },
            {{"searchType", "helpa"}, {"portalId", 8}, {"id", "77"}, {"module", 1}, {"mode", "agent"}}},
        CalloutRequestCase{
            "HelpaEmptyModeSendsNoMode",
            [] { return CalloutParams::HelpaCalloutRequestParamsBuilder().setHelpaMode("").build(); },
            {{"searchType", "helpa"}, {"portalId", kNullValue}, {"id", kNullValue}, {"module", kNullValue}}},
        CalloutRequestCase{
            "HelpaClearedModeSendsNoMode",
            [] {
              // Passing no value undoes the earlier "agent", so the result equals that of an empty
              // mode: the mode key is left out, while the other unset keys are sent as null.
              return CalloutParams::HelpaCalloutRequestParamsBuilder()
                  .setHelpaMode("agent")
                  .setHelpaMode(std::nullopt)
                  .build();
            },
            {{"searchType", "helpa"}, {"portalId", kNullValue}, {"id", kNullValue}, {"module", kNullValue}}},
        CalloutRequestCase{"HelpPage",
                           [] {
                             // Both identifiers are text here, including portalId, which is a
                             // number in the Helpa request under the same key.
                             return CalloutParams::HelpPageCalloutRequestParamsBuilder()
                                 .setKBArticleID("a1")
                                 .setHelpPagePortalID("p1")
                                 .build();
                           },
                           {{"searchType", "website"}, {"aId", "a1"}, {"portalId", "p1"}}},
        CalloutRequestCase{"BlastrContacts",
                           [] {
                             // The list key is set on purpose although the Contacts module does
                             // not use it; only the module and the address may be sent.
                             return CalloutParams::BlastrCalloutRequestParamsBuilder()
                                 .setcampaignsModule("Contacts")
                                 .setEmailID("a+b@kelo.test")
                                 .setListKey("L")
                                 .build();
                           },
                           {{"searchType", "blastr"}, {"module", "Contacts"}, {"emailid", "a+b@kelo.test"}}},
        CalloutRequestCase{"BlastrListsSendsNoCampaignKeys",
                           [] {
                             // Key, version and type of a campaign are all set but belong to
                             // another module, so Lists sends nothing beyond its list key.
                             return CalloutParams::BlastrCalloutRequestParamsBuilder()
                                 .setcampaignsModule("Lists")
                                 .setListKey("L")
                                 .setCampaignDetailKey("K")
                                 .setCampaignDetailVersion("V")
                                 .setcampaignDetailType("T")
                                 .build();
                           },
                           {{"searchType", "blastr"}, {"module", "Lists"}, {"listKey", "L"}}},
        CalloutRequestCase{"BlastrCampaigns",
                           [] {
                             // The version is left unset to show that a key belonging to the
                             // chosen module goes out as null, whereas keys of other modules, such
                             // as listKey, are absent.
                             return CalloutParams::BlastrCalloutRequestParamsBuilder()
                                 .setcampaignsModule("Campaigns")
                                 .setCampaignDetailKey("K")
                                 .setcampaignDetailType("T")
                                 .build();
                           },
                           {{"searchType", "blastr"},
                            {"module", "Campaigns"},
                            {"campaignkey", "K"},
                            {"version", kNullValue},
                            {"campaigntype", "T"}}},
        CalloutRequestCase{"BlastrModuleInOtherCaseSendsSearchTypeAlone",
                           [] {
                             // Module names are matched with their case. "contacts" selects no
                             // module, so neither the address nor the module itself is sent, the
                             // same result as setting no module at all.
                             return CalloutParams::BlastrCalloutRequestParamsBuilder()
                                 .setcampaignsModule("contacts")
                                 .setEmailID("a@kelo.test")
                                 .build();
                           },
                           {{"searchType", "blastr"}}},
        CalloutRequestCase{"BlastrWithoutModuleSendsSearchTypeAlone",
                           [] { return CalloutParams::BlastrCalloutRequestParamsBuilder().build(); },
                           {{"searchType", "blastr"}}}),
    [](const auto& info) { return info.param.name; });

TEST(CalloutRequestParams, BuiltRequestKeepsThePositionAndIgnoresLaterSetterCalls) {
  CalloutParams::QuilloCalloutRequestParamsBuilder builder;
  builder.setQuilloMsgID(1).setClickPostion(9);
  const auto first = builder.build();
  // Changes the builder after the first build; the first request must keep identifier 1, and only
  // a second build may see 2.
  builder.setQuilloMsgID(2);
  // The position is read from the fields because toRequestURI does not expose it.
  EXPECT_EQ(first->fields().position, 9);
  EXPECT_EQ(first->fields().mailMsgID, 1);
  EXPECT_EQ(builder.build()->fields().mailMsgID, 2);
}

}  // namespace
}  // namespace searchclienttest
