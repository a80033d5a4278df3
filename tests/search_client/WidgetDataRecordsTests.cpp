/*
 * Specifies what WidgetDataReplyParser makes of a widget data reply, block by block, and of the
 * smaller replies to single service actions. Each case feeds JSON text to the parser, turns the
 * result into JSON through WidgetDataViews and compares that with an expected text, together with
 * the exact listener events. The cases are mostly about damaged input: which item is dropped,
 * whether that is told to the listener, and whether the block becomes empty or null. A usable
 * current user is needed for any response at all, so the helpers add one. Further tests cover log
 * lines, unique identifiers, the service list and the seed reply.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "search_client/Config/LogEvent.h"
#include "search_client/Model/WidgetData/WidgetDataReplyParser.h"
#include "tests/search_client/ReplyParsingFixture.h"
#include "tests/search_client/WidgetDataViews.h"

namespace searchclienttest {
namespace {

using nlohmann::json;
using searchclient::WidgetDataReplyParser;
using ::testing::ElementsAreArray;
using ::testing::HasSubstr;

// The first list holds the supported services, the second the supported Helpa module numbers.
// Modules outside the second list are dropped from the parsed portals.
const WidgetDataReplyParser::Settings kSettings = {
    {"quillos", "ledgr", "salix", "lorra", "tribo", "helpa", "website", "blastr", "rereverov", "billr",
     "staffa", "chartr", "vaulto"},
    // The last one lies outside 16 bits.
    {"1", "2", "3", "4", "5", "6", "99999"}};

class WidgetDataParsing : public ReplyParsingFixture {
 protected:
  // The view of the parsed reply, null when there is none.
  static json parse(const json& reply, const WidgetDataReplyParser::Settings& settings = kSettings) {
    // A new parser is made for each call, so nothing can carry over from one parse to the next
    // through the parser object.
    const auto response = WidgetDataReplyParser(settings).widgetDataFrom(reply);
    return response ? WidgetDataViews::of(*response) : json(nullptr);
  }

  // The blocks next to a minimal current user.
  static json withUser(const std::string& blocks) {
    auto reply = json::parse(blocks);
    // An integer userKUID is all the parser needs to give a response; with no usable user the view
    // would be null whatever the blocks contain.
    reply["currentUserInfo"] = {{"userKUID", 1}};
    return reply;
  }

  // True when a single line carries both the level's marker and the message. The message is
  // matched from its start, but more text may follow it, so a shorter message also matches longer
  // lines that begin with it.
  bool loggedAt(searchclient::LogEvent level, const std::string& message) const {
    const auto lines = consoleLines();
    return std::any_of(lines.begin(), lines.end(), [&](const std::string& line) {
      return line.find(searchclient::marker(level)) != std::string::npos &&
             line.find(" ::: MESSAGE ::: " + message) != std::string::npos;
    });
  }
};

// blocks is the reply without its user, field the view member the block must fill, and expected
// the JSON text of that member. The text "null" means the block gave nothing, which differs from
// "[]", a block that was read and held no usable item.
struct WidgetBlockCase {
  std::string name;
  std::string blocks;
  std::string field;
  std::string expected;
  std::vector<std::string> events;
};

class ServiceBlock : public WidgetDataParsing, public ::testing::WithParamInterface<WidgetBlockCase> {};

TEST_P(ServiceBlock, KeepsTheGoodItemsAndTellsOfTheBadOnes) {
  const auto view = parse(withUser(GetParam().blocks));
  // Fatal, because at() below needs an object.
  ASSERT_TRUE(view.is_object());
  EXPECT_EQ(view.at(GetParam().field), json::parse(GetParam().expected)) << view.at(GetParam().field).dump();
  // Order and number both count, so an item that is dropped silently has to stay silent.
  EXPECT_THAT(listener->events(), ElementsAreArray(GetParam().events));
  // No other service's field may be filled by this block. The two skipped members are present in
  // every response.
  for (const auto& [field, value] : view.items()) {
    if (field != GetParam().field && field != "accessibleServices" && field != "userAccount") {
      EXPECT_TRUE(value.is_null()) << field;
    }
  }
}

std::string blockCaseName(const ::testing::TestParamInfo<WidgetBlockCase>& info) { return info.param.name; }

// In account 17, "26,Drafts,Old" keeps the first two pieces, "12," gives an empty name, and
// entries without a comma, with a non-numeric id or with an id too large for 64 bits are dropped
// silently, as is the label without an ID. Whole accounts go with an event: 7 is a number and not
// a text, the next id is empty, account 18 has no type, and 3000000000 exceeds a signed 32-bit
// type. Account 19 shows that isDefault 1 counts as true, and that folders or labels of the wrong
// type leave empty lists without losing the account.
INSTANTIATE_TEST_SUITE_P(
    Quillo, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "AccountsFoldersAndLabels",
            R"({"quillosWidgetData":[
                    {"accountId":"17","emailAddr":"a@x","accountType":"1","displayName":"Work","isDefault":true,
                     "fArr":["25,Sent","26,Drafts,Old","12,","Inbox","x1,Bad","99999999999999999999,Big"],
                     "lArr":[{"ID":"3","NAME":"Red","COLOR":"#f00"},{"NAME":"NoId","COLOR":"#0f0"}]},
                    {"accountId":7,"emailAddr":"b@x","accountType":"1"},
                    {"accountId":"","emailAddr":"b@x","accountType":"1"},
                    {"accountId":"18","emailAddr":"c@x"},
                    {"accountId":"20","emailAddr":"e@x","accountType":"3000000000"},
                    {"accountId":"19","emailAddr":"d@x","accountType":"2","isDefault":1,"fArr":"25,Sent",
                     "lArr":[{"ID":"4","NAME":"n","COLOR":5}]}]})",
            "quilloWidgetData",
            R"([{"accountID":17,"email":"a@x","displayName":"Work","accountType":1,"isDefault":true,
                       "mailFolders":[[25,"Sent"],[26,"Drafts"],[12,""]],"mailTags":[[3,"Red","#f00"]]},
                      {"accountID":19,"email":"d@x","displayName":"","accountType":2,"isDefault":true,
                       "mailFolders":[],"mailTags":[]}])",
            {"invalidWidgetData quillos accountId", "invalidWidgetData quillos accountId",
             "invalidWidgetData quillos accountType", "invalidWidgetData quillos accountType"}},
        WidgetBlockCase{"EmptyBlock", R"({"quillosWidgetData":[]})", "quilloWidgetData", "[]", {}},
        WidgetBlockCase{"BlockOfAnotherType",
                        R"({"quillosWidgetData":{"accountId":"1"}})",
                        "quilloWidgetData",
                        "null",
                        {}}),
    blockCaseName);

// The block is a list of five objects read by position. Departments are looked up by the id as
// written: portal "007" becomes 7 yet does not get the departments stored under "7". A department
// is default when its id equals warmDepartmentID, so 100 is marked in portal 10 too, although
// warmPortalID is 20. Module 9 is not in the settings, and 99999 is listed there but does not fit
// 16 bits, so both are dropped. Four objects instead of five raise an event, while a missing
// listData or portalList gives null silently. A warmDepartmentID given as a number marks no
// department.
INSTANTIATE_TEST_SUITE_P(
    Helpa, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{"PortalsDepartmentsAndModules",
                        R"({"helpaWidgetData":[
                    {"listData":{}},
                    {"permData":{"10":[{"id":"100","name":"Support"},{"id":"101","name":"Sales"},{"name":"NoId"}],
                                 "20":[{"id":"100","name":"Support"}],"7":[{"id":"5","name":"Z"}]}},
                    {"moduleData":{"10":{"1":"Tickets","2":"Contacts","9":"Unsupported","99999":"Big"},
                                   "20":{"3":5}}},
                    {"warmIndexData":{"warmPortalID":"20","warmDepartmentID":"100"}},
                    {"portalList":[{"id":"10","name":"Desk","isDefault":true},{"id":"20","name":"Other"},
                                   {"id":"007","name":"Zeros"},{"id":7,"name":"NumberId"},{"name":"NoId"},
                                   {"id":"30","name":5,"isDefault":"true"}]}]})",
                        "helpaWidgetData",
                        R"([{"portalID":10,"portalName":"Desk","isDefault":true,
                       "departments":[[100,"Support",true],[101,"Sales",false]],"modules":[[1,"Tickets"],[2,"Contacts"]]},
                      {"portalID":20,"portalName":"Other","isDefault":false,"departments":[[100,"Support",true]],
                       "modules":[]},
                      {"portalID":7,"portalName":"Zeros","isDefault":false,"departments":[],"modules":[]},
                      {"portalID":30,"portalName":"","isDefault":false,"departments":[],"modules":[]}])",
                        {"invalidWidgetData helpa id"}},
        WidgetBlockCase{
            "FourObjectsAreTold",
            R"({"helpaWidgetData":[{"listData":{}},{"permData":{}},{"moduleData":{}},{"warmIndexData":{}}]})",
            "helpaWidgetData",
            "null",
            {"invalidWidgetData helpa helpaWidgetData"}},
        WidgetBlockCase{
            "WithoutPortalListSilently",
            R"({"helpaWidgetData":[{"listData":{}},{"permData":{}},{"moduleData":{}},{},{"portals":[]}]})",
            "helpaWidgetData",
            "null",
            {}},
        WidgetBlockCase{"WithoutListDataSilently",
                        R"({"helpaWidgetData":[{},{"permData":{}},{"moduleData":{}},{},{"portalList":[]}]})",
                        "helpaWidgetData",
                        "null",
                        {}},
        WidgetBlockCase{
            "WithoutWarmIndexNoDepartmentIsDefault",
            R"({"helpaWidgetData":[{"listData":{}},{"permData":{"1":[{"id":"100","name":"S"}]}},
                    {"moduleData":{}},{"warmIndexData":{"warmDepartmentID":100}},
                    {"portalList":[{"id":"1","name":"P"}]}]})",
            "helpaWidgetData",
            R"([{"portalID":1,"portalName":"P","isDefault":false,"departments":[[100,"S",false]],"modules":[]}])",
            {}}),
    blockCaseName);

// The departments come out in the sorted order of their keys as text: "+14" precedes "12" because
// the plus sign sorts before digits, hence 14 before 12. Keys that are no numbers and names that
// are no text are skipped without an event. An array holding an empty object gives an empty list,
// but an empty array gives null for staffa and an empty list for the website block.
INSTANTIATE_TEST_SUITE_P(
    StaffaAndWebsite, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "DepartmentsOfTheFirstObjectOnly",
            R"({"staffaWidgetData":[{"12":"HR","x":"Bad","13":5,"+14":"Ops","":"None"},{"15":"Ignored"}]})",
            "staffaWidgetData",
            R"([[14,"Ops"],[12,"HR"]])",
            {}},
        WidgetBlockCase{
            "EmptyObjectGivesAnEmptyList", R"({"staffaWidgetData":[{}]})", "staffaWidgetData", "[]", {}},
        WidgetBlockCase{"EmptyArrayGivesNone", R"({"staffaWidgetData":[]})", "staffaWidgetData", "null", {}},
        WidgetBlockCase{
            "HelpPageServices",
            R"({"websiteWidgetData":[{"dN":"Accounts","pN":"accounts"},{"dN":"NoServer"},{"dN":1,"pN":"x"}]})",
            "webSiteWidgetData",
            R"([["Accounts","accounts"]])",
            {}},
        WidgetBlockCase{"NoHelpPageServices", R"({"websiteWidgetData":[]})", "webSiteWidgetData", "[]", {}}),
    blockCaseName);

// Shared by the Ledgr and Billr cases, since both blocks have the same shape: a list of
// organisations, then a map from organisation id to module flags. The list holds a repeated 42, a
// 42 given as a number and an entry without id, which make the three events each case expects.
constexpr const char* kOrganisations =
    R"([[{"id":"42","n":"Acme","isdefault":"true"},{"id":"+43","isdefault":true},{"id":"42","n":"Again"},
         {"id":42,"n":"Number"},{"id":"0045","n":"Zeros","isdefault":"True"},{"n":"NoId"}],
        {"42":{"Invoice":"true","Contact":"true","Estimate":"false","Payment_Received":true,"Other":"true"},
         "43":{"Recurring_Invoice":"true","Credit_Note":"true"},"45":{"Estimate":"true"}}])";
// Flags count only as the exact text "true", so the boolean of 43 and the "True" of 45 both give
// false. Organisation 42 keeps modules 1 and 2: its Estimate is "false", its Payment_Received is a
// boolean and Other is unknown. Modules are found by the id's number, not its text: "+43" finds
// the flags under "43", and "0045" those under "45".
constexpr const char* kParsedOrganisations =
    R"([{"orgID":42,"orgName":"Acme","isDefault":true,"supportedModules":[1,2]},
        {"orgID":43,"orgName":"","isDefault":false,"supportedModules":[4,6]},
        {"orgID":45,"orgName":"Zeros","isDefault":false,"supportedModules":[3]}])";

// The block must have its two elements: with one it gives null. If there are two but they have the
// wrong types inside, the result is an empty list instead. Neither raises an event.
INSTANTIATE_TEST_SUITE_P(
    LedgrAndBillr, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "LedgrOrganisations",
            std::string(R"({"ledgrWidgetData":)") + kOrganisations + "}",
            "ledgrWidgetData",
            kParsedOrganisations,
            {"invalidWidgetData ledgr id", "invalidWidgetData ledgr id", "invalidWidgetData ledgr id"}},
        WidgetBlockCase{
            "BillrOrganisations",
            std::string(R"({"billrWidgetData":)") + kOrganisations + "}",
            "billrWidgetData",
            kParsedOrganisations,
            {"invalidWidgetData billr id", "invalidWidgetData billr id", "invalidWidgetData billr id"}},
        WidgetBlockCase{"InnerValuesOfAnotherTypeGiveAnEmptyList",
                        R"({"ledgrWidgetData":[{"id":"1"},[]]})",
                        "ledgrWidgetData",
                        "[]",
                        {}},
        WidgetBlockCase{
            "OneElementGivesNone", R"({"ledgrWidgetData":[[{"id":"1"}]]})", "ledgrWidgetData", "null", {}},
        WidgetBlockCase{
            "EmptyBillrBlockGivesNone", R"({"billrWidgetData":[]})", "billrWidgetData", "null", {}}),
    blockCaseName);

// One bad inner entry costs the whole Rereverov organisation: number 3 is dropped although its
// entry 8 is good. An empty rereverov_info is fine, as organisation 5 shows, but a missing one is
// not. The events follow the order of the dropped organisations 2, 3, 4, x and 6. For Blastr the
// names map to numbers in reply order with duplicates kept; "Subscribers" gives 4 and "Subcribers"
// gives 2, so the two spellings are separate values. A single element that is no text makes the
// whole Blastr block null.
INSTANTIATE_TEST_SUITE_P(
    RereverovAndBlastr, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "RereverovOrganisations",
            R"({"rereverovWidgetData":[
                    {"org_id":"1","org_name":"Org","rereverov_info":[{"rereverov_id":"7","display_name":"Intranet"}]},
                    {"org_id":"2","org_name":"NumberId","rereverov_info":[{"rereverov_id":7,"display_name":"X"}]},
                    {"org_id":"3","org_name":"NoName","rereverov_info":[{"rereverov_id":"8","display_name":"Good"},
                                                                        {"rereverov_id":"9"}]},
                    {"org_id":"4","org_name":"NoInfo"},
                    {"org_id":"5","org_name":"Empty","rereverov_info":[]},
                    {"org_id":"x","org_name":"BadId","rereverov_info":[]},
                    {"org_id":"6","rereverov_info":[]}]})",
            "rereverovWidgetData",
            R"([[1,"Org",[[7,"Intranet"]]],[5,"Empty",[]]])",
            {"invalidWidgetData rereverov rereverov_info", "invalidWidgetData rereverov display_name",
             "invalidWidgetData rereverov rereverov_info", "invalidWidgetData rereverov org_id",
             "invalidWidgetData rereverov org_name"}},
        WidgetBlockCase{"BlastrModules",
                        R"({"blastrWidgetData":["Lists","Campaigns","Subscribers","Lists","Subcribers"]})",
                        "blastrWidgetData",
                        "[3,1,4,3,2]",
                        {}},
        WidgetBlockCase{"BlastrBlockWithANumberGivesNone",
                        R"({"blastrWidgetData":["Lists",1]})",
                        "blastrWidgetData",
                        "null",
                        {}}),
    blockCaseName);

// The id types are opposite: soid must be a text, lorraid a number. The default flag of Tribo is
// read from isDefault and must be the text "true", so the boolean of 14 and the lower-case key of
// 15 both leave false. For Lorra, islanding is true for the boolean or the number 1 but not for
// the text. Within an entry the own wikis come before the subscribed ones, and wiki 3 may appear
// in both groups. A list of the wrong type, such as "none", is skipped without losing the other
// list of its entry.
INSTANTIATE_TEST_SUITE_P(
    TriboAndLorra, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "TriboNetworks",
            R"({"triboWidgetData":[{"soid":"12","name":"Net","isDefault":"true"},{"soid":12,"name":"Number"},
                    {"soid":"13"},{"soid":"14","name":"Bool","isDefault":true},
                    {"soid":"15","name":"Lower","isdefault":"true"}]})",
            "triboWidgetData",
            R"([[12,"Net",true],[14,"Bool",false],[15,"Lower",false]])",
            {"invalidWidgetData tribo soid", "invalidWidgetData tribo name"}},
        WidgetBlockCase{
            "LorraOwnThenSubscribedWikis",
            R"({"lorraWidgetData":[
                    {"mylorra_from_lorra":[{"lorraid":3,"lorraname":"Handbook","islanding":true},
                                           {"lorraid":"4","lorraname":"Text"},
                                           {"lorraid":5,"lorraname":"TextFlag","islanding":"true"},
                                           {"lorraid":6,"lorraname":"Bit","islanding":1},
                                           {"lorraid":7}],
                     "subscribed_from_lorra":[{"lorraid":3,"lorraname":"Handbook"}]},
                    {"subscribed_from_lorra":[{"lorraid":8,"lorraname":"Sub"}],"mylorra_from_lorra":"none"},
                    {}]})",
            "lorraWidgetData",
            R"([[3,"Handbook",true,"PERSONAL"],[5,"TextFlag",false,"PERSONAL"],[6,"Bit",true,"PERSONAL"],
                      [3,"Handbook",false,"SUBSCRIBED"],[8,"Sub",false,"SUBSCRIBED"]])",
            {"invalidWidgetData lorra lorraid", "invalidWidgetData lorra lorraname"}},
        WidgetBlockCase{"EmptyLorraEntry", R"({"lorraWidgetData":[]})", "lorraWidgetData", "[]", {}}),
    blockCaseName);

// A Salix item is reported once, by one failing field: item 7 lacks both modName and modQueryName,
// and the event names modName. For Chartr the last number tells the group, 0 for personal and 1
// for shared, and a dbId has to be unique within its group: the second personal 9 is dropped with
// an event, while the shared 9 stays. An item dropped for its missing name does not reserve its
// id, so the later 10 is accepted. Its isD is a boolean and not the text "true", so it is not the
// default.
INSTANTIATE_TEST_SUITE_P(
    SalixAndChartr, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "SalixModules",
            R"({"salixWidgetData":[{"id":5,"modName":"Leads","modDispName":"Leads","modQueryName":"Leads"},
                    {"id":"5","modName":"a","modDispName":"b","modQueryName":"c"},
                    {"id":6,"modName":"a","modDispName":"b"},{"id":7,"modDispName":"b"}]})",
            "salixWidgetData",
            R"([[5,"Leads","Leads","Leads"]])",
            {"invalidWidgetData salix id", "invalidWidgetData salix modQueryName",
             "invalidWidgetData salix modName"}},
        WidgetBlockCase{
            "SalixBlockOfAnotherType", R"({"salixWidgetData":{"id":5}})", "salixWidgetData", "null", {}},
        WidgetBlockCase{
            "ChartrWorkspaces",
            R"({"chartrWidgetData":[
                    {"gs.search.result.chartr.personal_databases":[{"dbId":"9","dbN":"Sales","isD":"true"},
                       {"dbId":"9","dbN":"Again"},{"dbId":"10"},{"dbId":"10","dbN":"Later","isD":true}],
                     "gs.search.result.chartr.shared_databases":[{"dbId":"9","dbN":"Shared"}]},
                    {"gs.search.result.chartr.shared_databases":[{"dbId":"11","dbN":"OnlyShared"}]}]})",
            "chartrWidgetData",
            R"([[9,"Sales",true,0],[10,"Later",false,0],[9,"Shared",false,1],[11,"OnlyShared",false,1]])",
            {"invalidWidgetData chartr dbId", "invalidWidgetData chartr dbN"}}),
    blockCaseName);

// The edition is required and matched without regard to case: "ENTERPRISE" and "Enterprise" give
// 0, while "team" and even an empty text give 1. Errors stop the reading instead of skipping an
// item. Team B with an empty name ends the list, so C is lost and A gets no folders, though the
// organisation team still goes first. A folder without id keeps f1 but loses f2 and all folders of
// B. A bad entry in orgws leaves out the organisation team, and without teamws no team is kept.
// Folders of Z are ignored, since Z is not in the list.
INSTANTIATE_TEST_SUITE_P(
    Vaulto, ServiceBlock,
    ::testing::Values(
        WidgetBlockCase{
            "TeamsWithFoldersAndTheDefault",
            R"({"vaultoWidgetData":[{"edition":"ENTERPRISE","list":[{"id":"A","n":"Alpha"},{"id":"B","n":"Beta"}],
                    "teamws":{"A":[{"id":"f1","n":"One"},{"id":"f2","n":"Two"}],"B":[{"id":"f3","n":"Three"}],
                              "Z":[{"id":"f9","n":"Nine"}]},"d":"B"}]})",
            "vaultoWidgetData",
            R"({"edition":0,"teams":[
                      {"id":"A","name":"Alpha","isDefault":false,"folders":[["f1","One"],["f2","Two"]]},
                      {"id":"B","name":"Beta","isDefault":true,"folders":[["f3","Three"]]}]})",
            {}},
        WidgetBlockCase{
            "WithoutEditionNothing",
            R"({"vaultoWidgetData":[{"list":[{"id":"A","n":"Alpha"}],"teamws":{},"orgws":[{"id":"o","n":"O"}]}]})",
            "vaultoWidgetData",
            "null",
            {}},
        WidgetBlockCase{
            "BadTeamEndsTheTeamsWithoutFoldersBehindTheOrganisationTeam",
            R"({"vaultoWidgetData":[{"edition":"team","list":[{"id":"A","n":"Alpha"},{"id":"B","n":""},
                    {"id":"C","n":"Gamma"}],"teamws":{"A":[{"id":"f1","n":"One"}]},
                    "orgws":[{"id":"o1","n":"Org1"},{"id":"o2","n":"Org2"}],"d":"3"}]})",
            "vaultoWidgetData",
            R"({"edition":1,"teams":[
                      {"id":"3","name":"Org Folders","isDefault":false,"folders":[["o1","Org1"],["o2","Org2"]]},
                      {"id":"A","name":"Alpha","isDefault":false,"folders":[]}]})",
            {}},
        WidgetBlockCase{
            "BadFolderEndsTheFolderFilling",
            R"({"vaultoWidgetData":[{"edition":"Enterprise","list":[{"id":"A","n":"Alpha"},{"id":"B","n":"Beta"}],
                    "teamws":{"A":[{"id":"f1","n":"One"},{"n":"NoId"},{"id":"f2","n":"Two"}],"B":[{"id":"f3","n":"Three"}]},
                    "orgws":[{"id":"o1","n":"Org1"},{"n":"NoId"}]}]})",
            "vaultoWidgetData",
            R"({"edition":0,"teams":[{"id":"A","name":"Alpha","isDefault":false,"folders":[["f1","One"]]},
                                           {"id":"B","name":"Beta","isDefault":false,"folders":[]}]})",
            {}},
        WidgetBlockCase{"TeamsWithoutTheirFolderMap",
                        R"({"vaultoWidgetData":[{"edition":"","list":[{"id":"A","n":"Alpha"}],"orgws":[]}]})",
                        "vaultoWidgetData",
                        R"({"edition":1,"teams":[]})",
                        {}},
        WidgetBlockCase{"EmptyBlockGivesNone", R"({"vaultoWidgetData":[]})", "vaultoWidgetData", "null", {}}),
    blockCaseName);

TEST_F(WidgetDataParsing, EveryBlockOfAnotherJSONTypeIsAbsentWithoutEvent) {
  // The last value is an array, the right outer type for these blocks, but its element is no
  // object. It shows that such an array is treated as absent and not as an empty list.
  for (const auto& wrong : {json("x"), json(7), json::object(), json(nullptr), json::array({"x"})}) {
    // Starts from a new reply each round, so no block of the previous value remains.
    auto reply = withUser("{}");
    for (const char* key :
         {"quillosWidgetData", "helpaWidgetData", "triboWidgetData", "lorraWidgetData", "websiteWidgetData",
          "staffaWidgetData", "salixWidgetData", "chartrWidgetData", "rereverovWidgetData", "ledgrWidgetData",
          "billrWidgetData", "vaultoWidgetData"}) {
      reply[key] = wrong;
    }
    // An array of texts is a valid shape for Blastr, unlike for the other blocks, so the array
    // round needs a number inside to be wrong.
    reply["blastrWidgetData"] = wrong.is_array() ? json::array({1}) : wrong;
    const auto view = parse(reply);
    for (const auto& [field, value] : view.items()) {
      if (field != "accessibleServices" && field != "userAccount") {
        EXPECT_TRUE(value.is_null()) << field << " " << wrong.dump();
      }
    }
  }
  // Checked after the loop, so it covers the events of all rounds together.
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

TEST_F(WidgetDataParsing, RepeatedIdentifierIsLoggedAsAnErrorWithTheServicesPrefix) {
  // Puts the same organisations in both blocks, so each of them contains a repeated 42 and has to
  // log its own line.
  parse(withUser(std::string(R"({"ledgrWidgetData":)") + kOrganisations + R"(,"billrWidgetData":)" +
                 kOrganisations + "}"));
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::error,
                       "Duplicate value for one of the field which must be unique, fieldName: id"));
  // This text differs from the one above in a single word, so one log line cannot satisfy both
  // checks.
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::error,
                       "Duplicate value for one of the field which must be uniuq, fieldName: id"));
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::warning, "Error while parsing Ledgr org data"));
}

// Parses the same reply twice. If the ids already seen outlived a parse, the second run would
// treat 42 and 9 as duplicates, drop them and tell the listener.
TEST_F(WidgetDataParsing, IdentifiersAreUniqueWithinOneReplyOnly) {
  // The second element of the Ledgr block is an empty map: an organisation without module flags is
  // still kept, which the size check below relies on.
  const auto reply = withUser(R"({"ledgrWidgetData":[[{"id":"42"}],{}],
    "chartrWidgetData":[{"gs.search.result.chartr.personal_databases":[{"dbId":"9","dbN":"S"}]}]})");
  const auto first = parse(reply);
  const auto second = parse(reply);
  EXPECT_EQ(second.at("ledgrWidgetData"), first.at("ledgrWidgetData"));
  EXPECT_EQ(second.at("ledgrWidgetData").size(), 1U);
  EXPECT_EQ(second.at("chartrWidgetData").size(), 1U);
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

TEST_F(WidgetDataParsing, BadItemsAreLoggedAsWarnings) {
  // Three failures at different depths: a label inside an otherwise good account, an account with
  // no fields, and a Helpa block with four objects instead of five.
  parse(withUser(R"({"quillosWidgetData":[{"accountId":"1","emailAddr":"a","accountType":"1",
    "lArr":[{"ID":"x","NAME":"n","COLOR":"c"}]},{}],"helpaWidgetData":[{},{},{},{}]})"));
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::warning, "Error while parsing mail tag data"));
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::warning, "Error while parsing Quillo account data"));
  EXPECT_TRUE(loggedAt(searchclient::LogEvent::warning, "Error while parsing Helpa portal data"));
}

// supported is given to the parser as its first setting; expected lists the services left after
// filtering, in the order of the reply.
struct AccessibleServicesCase {
  std::string name;
  std::string reply;
  std::vector<std::string> supported;
  std::vector<std::string> expected;
};

class AccessibleServices : public WidgetDataParsing,
                           public ::testing::WithParamInterface<AccessibleServicesCase> {};

TEST_P(AccessibleServices, AreTheSupportedOnesOfTheReplysList) {
  auto reply = withUser(GetParam().reply);
  // The Helpa module list is left empty because it plays no part in the service list.
  const auto view = parse(reply, {GetParam().supported, {}});
  EXPECT_EQ(view.at("accessibleServices"), json(GetParam().expected));
}

// The reply decides order and repetition, the settings merely filter: quillos, lorra, jabbro,
// quillos loses jabbro and keeps quillos twice. servicesArrayList is consulted when serviceList is
// empty or contains something other than text. The lists are not merged: with a usable serviceList
// of helpa, the staffa of the second list is ignored although it is supported.
INSTANTIATE_TEST_SUITE_P(
    WidgetDataReplyParser, AccessibleServices,
    ::testing::Values(AccessibleServicesCase{"OrderAndDuplicatesKept",
                                             R"({"serviceList":["quillos","lorra","jabbro","quillos"]})",
                                             {"lorra", "quillos"},
                                             {"quillos", "lorra", "quillos"}},
                      AccessibleServicesCase{"EmptyListFallsBack",
                                             R"({"serviceList":[],"servicesArrayList":["helpa"]})",
                                             {"helpa"},
                                             {"helpa"}},
                      AccessibleServicesCase{"UnusableListFallsBack",
                                             R"({"serviceList":["helpa",1],"servicesArrayList":["helpa"]})",
                                             {"helpa"},
                                             {"helpa"}},
                      AccessibleServicesCase{"UsableListWins",
                                             R"({"serviceList":["helpa"],"servicesArrayList":["staffa"]})",
                                             {"helpa", "staffa"},
                                             {"helpa"}},
                      AccessibleServicesCase{"NeitherList", R"({})", {"helpa"}, {}},
                      AccessibleServicesCase{"NothingSupported", R"({"serviceList":["helpa"]})", {}, {}}),
    [](const auto& info) { return info.param.name; });

// Of the user's fields only userKUID is indispensable. The email given as a number becomes an
// empty text, and the userKOID given as a text becomes -1 and is not converted to 9.
TEST_F(WidgetDataParsing, UserAccountTakesDefaultsForWhatIsAbsentOrOfAnotherType) {
  const auto view = parse(json::parse(R"({"currentUserInfo":{"userKUID":5,"email":7,"userKOID":"9",
    "firstName":"Ann","lastName":"Lee","displayName":"Ann Lee","country":"DE","language":"de",
    "timezone":"Europe/Berlin","gender":"f"}})"));
  EXPECT_EQ(view.at("userAccount"),
            json::parse(R"({"accountKUID":5,"accountKOID":-1,"email":"","firstName":"Ann",
    "lastName":"Lee","displayName":"Ann Lee","countryCode":"DE","preferredLangCode":"de",
    "timezone":"Europe/Berlin","genderCode":"f"})"));
  // With no service list in the reply the member is an empty array and not null, whereas the
  // service blocks that are missing stay null.
  EXPECT_EQ(view.at("accessibleServices"), json::array());
  for (const auto& [field, value] : view.items()) {
    if (field != "accessibleServices" && field != "userAccount") {
      EXPECT_TRUE(value.is_null()) << field;
    }
  }
}

// userKUID has to be an integer: the text "5" and the fraction 5.5 are both refused. A reply whose
// top level is an array is refused even when its element holds a good user. None of this reaches
// the listener.
TEST_F(WidgetDataParsing, ReplyWithoutAUsableCurrentUserHasNoResponse) {
  for (const auto* reply :
       {R"({})", R"({"currentUserInfo":"me"})", R"({"currentUserInfo":{"userKUID":"5"}})",
        R"({"currentUserInfo":{"userKUID":5.5}})", R"([{"currentUserInfo":{"userKUID":5}}])"}) {
    EXPECT_TRUE(parse(json::parse(reply)).is_null()) << reply;
  }
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

// action selects which part of the service data the reply is read into; reply is the bare answer,
// without a current user around it.
struct ServiceDataParseCase {
  std::string name;
  std::string action;
  std::string reply;
  std::string expected;
  std::vector<std::string> events;
};

class ServiceDataReply : public WidgetDataParsing,
                         public ::testing::WithParamInterface<ServiceDataParseCase> {};

TEST_P(ServiceDataReply, FillsTheFieldOfItsAction) {
  // The response serves just as a carrier here, because WidgetDataViews renders a whole response
  // and the parsed part is then picked out of it.
  searchclient::WidgetDataResponse response;
  response.serviceDataResponse =
      WidgetDataReplyParser(kSettings).serviceDataFrom(GetParam().action, json::parse(GetParam().reply));
  EXPECT_EQ(WidgetDataViews::of(response).at("serviceDataResponse"), json::parse(GetParam().expected));
  EXPECT_THAT(listener->events(), ElementsAreArray(GetParam().events));
}

// The service data with every part at its default. It is the expected result when an answer cannot
// be used, so such an answer still gives a value and not null.
constexpr const char* kNoRecords =
    R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[],"isStaffaUserAvailable":false})";

// Folder entries follow the rule of the account block: the first two pieces count, and "bad"
// without a comma is dropped. A label with a missing key is dropped with an event naming the key,
// while one whose ID is a number is dropped silently. Modules need a supported number and a text
// as name, so 8 and the entry "2":7 disappear. Availability must be a boolean; the text "true"
// leaves it false. The contacts action yields the defaults here without an event.
INSTANTIATE_TEST_SUITE_P(
    WidgetDataReplyParser, ServiceDataReply,
    ::testing::Values(
        ServiceDataParseCase{
            "Folders",
            "fetchMailFolderDetails",
            R"(["25,Sent","26,Drafts,Old","bad"])",
            R"({"quilloTags":[],"quilloFolders":[[25,"Sent"],[26,"Drafts"]],"helpaModules":[],
                            "isStaffaUserAvailable":false})",
            {}},
        ServiceDataParseCase{
            "FoldersAnsweredWithAnObject", "fetchMailFolderDetails", R"({"25":"Sent"})", kNoRecords, {}},
        ServiceDataParseCase{
            "LabelsTellOfAMissingKey",
            "fetchMailLabelDetails",
            R"([{"ID":"3","NAME":"Red","COLOR":"#f00"},{"NAME":"NoId","COLOR":"c"},{"ID":"4","NAME":"n"}])",
            R"({"quilloTags":[[3,"Red","#f00"]],"quilloFolders":[],"helpaModules":[],
                            "isStaffaUserAvailable":false})",
            {"invalidWidgetData quillos ID", "invalidWidgetData quillos COLOR"}},
        ServiceDataParseCase{"LabelsWithANumberValue",
                             "fetchMailLabelDetails",
                             R"([{"ID":3,"NAME":"n","COLOR":"c"}])",
                             kNoRecords,
                             {}},
        ServiceDataParseCase{
            "SupportedModulesOnly",
            "fetchHelpaModuleDetails",
            R"({"1":"Tickets","3":"Tasks","8":"Other","2":7})",
            R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[[1,"Tickets"],[3,"Tasks"]],
                            "isStaffaUserAvailable":false})",
            {}},
        ServiceDataParseCase{
            "Available",
            "fetchUserAvailability",
            R"({"isUserAvailable":true})",
            R"({"quilloTags":[],"quilloFolders":[],"helpaModules":[],"isStaffaUserAvailable":true})",
            {}},
        ServiceDataParseCase{"AvailabilityAsTextIsFalse",
                             "fetchUserAvailability",
                             R"({"isUserAvailable":"true"})",
                             kNoRecords,
                             {}},
        ServiceDataParseCase{
            "ContactsAreNotParsedHere", "fetchOrgContacts", R"({"contacts":[]})", kNoRecords, {}}),
    [](const auto& info) { return info.param.name; });

// Holds the seed generator to the parser: since bad items are dropped and not fatal, the sizes and
// the empty event list are what reveal a seed item the parser does not accept.
TEST_F(WidgetDataParsing, SeedReplyFillsEveryServiceWithoutADroppedItem) {
  constexpr int kItems = 3;
  const auto view = parse(json::parse(localkelo::SearchSeedData::widgetData(kItems)));
  ASSERT_TRUE(view.is_object());
  for (const auto& [field, value] : view.items()) {
    // serviceDataResponse is skipped because it is filled from the reply to a single action, as in
    // the tests above, and not from this reply.
    if (field != "serviceDataResponse") {
      EXPECT_FALSE(value.is_null()) << field;
    }
  }
  EXPECT_EQ(view.at("quilloWidgetData").size(), static_cast<std::size_t>(kItems));
  // Two groups of workspaces are expected, each with kItems entries, so 3 items give 6.
  EXPECT_EQ(view.at("chartrWidgetData").size(), static_cast<std::size_t>(2 * kItems));
  // One team more than the items: 3 items give 4 teams, in line with the organisation team that
  // the parser puts in front of the listed ones.
  EXPECT_EQ(view.at("vaultoWidgetData").at("teams").size(), static_cast<std::size_t>(kItems + 1));
  EXPECT_THAT(listener->events(), ::testing::IsEmpty());
}

}  // namespace
}  // namespace searchclienttest
