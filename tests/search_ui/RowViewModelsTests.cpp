/*
 * Checks the texts, ids, dates, images and addresses that the search result rows derive from
 * server records. A test writes a record as JSON, turns it into a typed result through the
 * fixture's `record<T>` helper, wraps that in a view model, in several cases together with section
 * metadata parsed by `fromDictionary`, and compares what the getters return. Rules with several
 * branches are laid out as tables of cases run in one loop, with small helpers filling in the keys
 * that the cases have in common. The signed-in user and the current day come from the fixture, so
 * the "Me" and time-of-day expectations depend on its state.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/ContactResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "tests/search_ui/ResultRowFixture.h"

namespace searchkittest {
namespace {

using nlohmann::json;
using namespace searchkit;
using namespace searchclient;

using RowViewModels = ResultRowFixture;

// Feeds both the accounting and the invoicing metadata. The module named here differs from that of
// several records on purpose of the checks: a row built from an "estimates" record still reads
// "Estimations", so the record's own `modules` decides, while the organisation id comes from here.
json ledgrMeta() { return {{"org_id", "org-77"}, {"org_name", "Books"}, {"module", "invoices"}}; }

// The two services read their records alike but for a transaction's subtitle, where invoicing
// skips the status and the reference number.
TEST_F(RowViewModels, AccountingAndInvoicingSubtitlesByModule) {
  // An expected `std::nullopt` means that the row has no subtitle at all, which these comparisons
  // tell apart from an empty string.
  struct Case {
    std::string name;
    json record;
    std::optional<std::string> accounting;
    std::optional<std::string> invoicing;
  };
  // Extra fields in a case show precedence. With `refname` "R-1" and `status` "paid" the subtitle
  // is "R-1"; with an empty `pmode` and `status` "overdue", accounting passes over the empty text
  // and gives "overdue", while invoicing gives nothing. The "all" case carries an e-mail and a
  // reference name, yet neither is used, because the module selects which fields are looked at.
  const std::vector<Case> cases = {
      {"contact e-mail first",
       {{"modules", "contacts"}, {"email", "a@x.test"}, {"phone", "1"}},
       "a@x.test",
       "a@x.test"},
      {"contact phone before mobile", {{"modules", "contacts"}, {"phone", "1"}, {"mobile", "2"}}, "1", "1"},
      {"contact mobile alone", {{"modules", "contacts"}, {"mobile", "2"}}, "2", "2"},
      {"contact with nothing", {{"modules", "contacts"}}, std::nullopt, std::nullopt},
      {"invoice reference name",
       {{"modules", "invoices"}, {"refname", "R-1"}, {"status", "paid"}},
       "R-1",
       "R-1"},
      {"invoice payment mode",
       {{"modules", "estimates"}, {"pmode", "cash"}, {"status", "sent"}},
       "cash",
       "cash"},
      {"invoice status only",
       {{"modules", "invoices"}, {"pmode", ""}, {"status", "overdue"}},
       "overdue",
       std::nullopt},
      {"credit note number only", {{"modules", "creditnotes"}, {"ref_no", "CN-9"}}, "CN-9", std::nullopt},
      {"payment mode", {{"modules", "customerpayments"}, {"pmode", "card"}}, "card", "card"},
      {"recurring customer",
       {{"modules", "recurring_invoices"}, {"cname", "Acme"}, {"frequency", "monthly"}},
       "Acme",
       "Acme"},
      {"recurring frequency",
       {{"modules", "recurring_invoices"}, {"frequency", "monthly"}},
       "monthly",
       "monthly"},
      {"module of all kinds",
       {{"modules", "all"}, {"email", "a@x.test"}, {"refname", "R"}},
       std::nullopt,
       std::nullopt},
  };
  for (const auto& c : cases) {
    // The case is const, so the id has to be added to a copy. The same copy then feeds both
    // services, which keeps the two expectations comparable.
    auto item = c.record;
    item["id"] = "5";
    const LedgrResultViewModal ledgr(record<LedgrResult>(item),
                                     LedgrResultsMetaData::fromDictionary(ledgrMeta()));
    const BillrResultViewModal billr(record<BillrResult>(item),
                                     BillrResultsMetaData::fromDictionary(ledgrMeta()));
    // The case name is printed on failure, since the line number is the same for the whole table.
    // `EXPECT_EQ` lets the remaining cases run after a mismatch.
    EXPECT_EQ(ledgr.getSubTitle(), c.accounting) << c.name;
    EXPECT_EQ(billr.getSubTitle(), c.invoicing) << c.name;
  }
}

TEST_F(RowViewModels, AccountingRecordIdentitiesAndModuleTexts) {
  const LedgrResultViewModal ledgr(
      record<LedgrResult>({{"id", "inv-3"}, {"modules", "estimates"}, {"amt", "$5"}}),
      LedgrResultsMetaData::fromDictionary(ledgrMeta()));
  EXPECT_EQ(ledgr.getEntityID(), "inv-3");
  // For this record the entity id and the module id are both the record's `id`; the module id is
  // not the module's name.
  EXPECT_EQ(ledgr.getModuleID(), "inv-3");
  EXPECT_EQ(ledgr.getOrgID(), "org-77");
  EXPECT_EQ(ledgr.getModuleName(), "Estimations");
  EXPECT_EQ(ledgr.getAmount(), "$5");
  // Without metadata the module text still works, as it depends on the record alone, and the
  // organisation id becomes an empty string, not `std::nullopt`.
  const BillrResultViewModal recurring(record<BillrResult>({{"id", "9"}, {"modules", "recurring_invoices"}}),
                                       nullptr);
  EXPECT_EQ(recurring.getModuleName(), "recurring Invoices");
  EXPECT_EQ(recurring.getOrgID(), "");
  // A record with no `modules` key has no module text, so the getter returns `std::nullopt` here
  // and not an empty string.
  const BillrResultViewModal all(record<BillrResult>({{"id", "9"}}), nullptr);
  EXPECT_EQ(all.getModuleName(), std::nullopt);
}

// Takes the fields by value, so a table entry passed in stays unchanged. The three keys are
// written last and replace any values of the same name in the argument.
json blastrItem(json fields) {
  fields["campaign_created_time"] = "1";
  fields["created_time"] = "2";
  fields["contacts_id"] = "3";
  return fields;
}

TEST_F(RowViewModels, CampaignTitlesAndSubtitlesByKind) {
  // `kind` goes into the metadata's `module_id`, not into the record: the same record fields can
  // give another title when the section is of another kind.
  struct Case {
    std::string name;
    std::string kind;
    json fields;
    std::string title;
    std::string subtitle;
    BlastrModuleType type;
  };
  const std::vector<Case> cases = {
      {"campaign",
       "1",
       {{"email_name", "Spring sale"}, {"campaign_status", "sent"}, {"campaigntype", "regular"}},
       "Spring sale",
       "sent",
       BlastrModuleType::campaign},
      {"campaign with an empty status",
       "1",
       {{"campaign_status", ""}, {"campaigntype", "regular"}},
       "",
       "",
       BlastrModuleType::campaign},
      {"campaign without a status",
       "1",
       {{"campaigntype", "regular"}},
       "",
       "regular",
       BlastrModuleType::campaign},
      {"subscriber with both names",
       "2",
       {{"firstname", "Ann"}, {"lastname", "Lee"}, {"contact_email", "ann@x.test"}},
       "Ann Lee",
       "ann@x.test",
       BlastrModuleType::subscriber},
      {"subscriber without last name", "2", {{"firstname", "Ann"}}, "Ann ", "", BlastrModuleType::subscriber},
      {"subscriber with last name only",
       "2",
       {{"lastname", "Lee"}},
       " Lee",
       "",
       BlastrModuleType::subscriber},
      {"subscriber named by e-mail",
       "2",
       {{"contact_email", "@@ann@x.test"}},
       "ann",
       "@@ann@x.test",
       BlastrModuleType::subscriber},
      {"subscriber with an empty e-mail", "2", {{"contact_email", ""}}, "", "", BlastrModuleType::subscriber},
      {"subscriber without anything", "2", json::object(), "-- No name--", "", BlastrModuleType::subscriber},
      {"list",
       "3",
       {{"listname", "Customers"}, {"owner", "Ravi"}},
       "Customers",
       "Ravi",
       BlastrModuleType::list},
      {"unknown kind",
       "4",
       {{"listname", "Customers"}, {"email_name", "x"}},
       "",
       "",
       BlastrModuleType::unknown},
  };
  for (const auto& c : cases) {
    const BlastrResultViewModal row(record<BlastrResult>(blastrItem(c.fields)),
                                    BlastrResultsMetaData::fromDictionary({{"module_id", c.kind}}));
    EXPECT_EQ(row.moduleType(), c.type) << c.name;
    EXPECT_EQ(row.getTitle(), c.title) << c.name;
    EXPECT_EQ(row.getSubTitle(), c.subtitle) << c.name;
  }
}

TEST_F(RowViewModels, CampaignWithoutMetadataIsOfUnknownKind) {
  // The record has a name and both creation times, but without metadata its kind is unknown and
  // the row reports no creation date.
  const BlastrResultViewModal row(record<BlastrResult>(blastrItem({{"email_name", "x"}})), nullptr);
  EXPECT_EQ(row.moduleType(), BlastrModuleType::unknown);
  EXPECT_EQ(row.getCreatedDate(), std::nullopt);
}

// Builds metadata that knows a single chat, "CT_1". The participant count is passed as text, as
// the row turns it into a number itself, and the `owner` key is left out entirely unless the
// caller gives one.
std::shared_ptr<JabbroResultsMetaData> chatMeta(const std::string& pcount,
                                                std::optional<std::string> owner = {}) {
  json info{{"pcount", pcount}, {"title", "Design"}};
  if (owner) info["owner"] = *owner;
  return JabbroResultsMetaData::fromDictionary(
      {{"total_no_of_results", 1}, {"chidVsMeta", {{"CT_1", info}}}});
}

TEST_F(RowViewModels, ChatSubtitlesAndImages) {
  struct Case {
    std::string name;
    json fields;
    std::string participants;
    std::optional<std::string> subtitle;
    std::optional<std::string> image;
  };
  // The participant count decides the wording when there is no sender or file. For `ctype` "1", a
  // count of "2" gives "with me", followed by the message if there is one, and no image name; a
  // count of "5" gives "5  members" and the group image. A channel of two gives an empty subtitle
  // instead of "with me". The two spaces before "members" are part of the expected text. For
  // `ctype` "8" the image follows `channeltype`.
  const std::vector<Case> cases = {
      {"group without message", {{"ctype", "1"}}, "5", "5  members", "searchsdk-jabbro-group"},
      {"pair with message", {{"ctype", "1"}, {"message", "hi"}}, "2", "with me : hi", std::nullopt},
      {"pair without anything", {{"ctype", "1"}}, "2", "with me", std::nullopt},
      {"sender and message",
       {{"ctype", "1"}, {"sender_name", "Ann"}, {"message", "hi"}},
       "5",
       "Ann : hi",
       "searchsdk-jabbro-group"},
      {"file with comment",
       {{"ctype", "8"}, {"channeltype", "2"}, {"fname", "a.pdf"}, {"fcomment", "see"}},
       "9",
       "a.pdf. see",
       "searchsdk-jabbro-team-channel"},
      {"file alone",
       {{"ctype", "8"}, {"channeltype", "1"}, {"fname", "a.pdf"}},
       "9",
       "a.pdf",
       "searchsdk-jabbro-org-channel"},
      {"channel of three without text",
       {{"ctype", "8"}, {"channeltype", "3"}},
       "3",
       "3  members",
       "searchsdk-jabbro-personal-channel"},
      {"small channel without text",
       {{"ctype", "8"}, {"channeltype", "4"}},
       "2",
       "",
       "searchsdk-jabbro-external-channel"},
      {"bot", {{"ctype", "9"}, {"message", "done"}}, "1", "done", "searchsdk-jabbro-bot"},
  };
  for (const auto& c : cases) {
    auto item = c.fields;
    // The id must equal the key used by `chatMeta`, as the row finds its participant count through
    // it.
    item["chid"] = "CT_1";
    const JabbroResultViewModel row(record<JabbroResult>(item), chatMeta(c.participants));
    EXPECT_EQ(row.getSubTitle(), c.subtitle) << c.name;
    EXPECT_EQ(row.getImageName(), c.image) << c.name;
  }
}

// The rows keep the section's metadata object: entries a later page merges in show at once.
TEST_F(RowViewModels, ChatReadsItsMetaInfoFromTheSharedMetadata) {
  // Holds an entry for "CT_1" only, so the row for "CT_2" starts without a title or a count.
  const auto metaData = chatMeta("2");
  const JabbroResultViewModel row(record<JabbroResult>({{"chid", "CT_2"}, {"ctype", "1"}}), metaData);
  EXPECT_EQ(row.getTitle(), std::nullopt);
  EXPECT_EQ(row.getParticipantCount(), std::nullopt);
  // `auto` makes this a copy, so adding the entry changes nothing in the metadata until the setter
  // below stores the map again.
  auto merged = metaData->ChatIDVSMetaDict();
  merged.emplace("CT_2", ChatMetaInfo("7", "Ops", "1001"));
  metaData->setChatIDVSMetaDict(merged);
  // The row was built before the entry existed and is not rebuilt. A view model that copied its
  // chat entry on construction would still return `std::nullopt` here.
  EXPECT_EQ(row.getTitle(), "Ops");
  EXPECT_EQ(row.getParticipantCount(), 7);
  EXPECT_EQ(row.getOwner(), "1001");
  EXPECT_EQ(row.getSubTitle(), "7  members");
}

// `previewType` is the server's code: "5" a person card, "8" a department card, "3" an intranet
// tool, "2" a wiki page, "7" an app, "1", "4" and "6" stored files.
json rereverovItem(const std::string& previewType, json fields) {
  // The fixed ids set here reappear in the expected file addresses as `rereverov_id=12` and
  // `object_id=5500`, so changing them means changing those strings too.
  fields["rereverov_id"] = "12";
  fields["object_id"] = "5500";
  fields["ks_preview_type"] = previewType;
  return fields;
}

TEST_F(RowViewModels, RereverovTitlesAndSubtitlesByPreviewType) {
  struct Case {
    std::string name;
    json record;
    std::string title;
    std::string subtitle;
  };
  // The preview type selects the fields for both texts. A person card prefers the e-mail to the
  // summary, a department card without an alias says "(No subject)", and the other kinds leave a
  // missing subtitle empty. An empty title counts as missing: the page falls back to its `url`,
  // and "(No title)" appears only when that is absent as well.
  const std::vector<Case> cases = {
      {"person card",
       rereverovItem("5", {{"contact_name", "Ann"}, {"email", "ann@x.test"}, {"summary", "s"}}), "Ann",
       "ann@x.test"},
      {"person card without e-mail", rereverovItem("5", {{"contact_name", "Ann"}, {"summary", "s"}}), "Ann",
       "s"},
      {"person card without name", rereverovItem("5", {{"contact_name", ""}}), "(No title)", ""},
      {"department card", rereverovItem("8", {{"department", "Ops"}, {"deptmailalias", "ops@x.test"}}), "Ops",
       "ops@x.test"},
      {"department without alias", rereverovItem("8", {{"department", "Ops"}}), "Ops", "(No subject)"},
      {"intranet tool", rereverovItem("3", {{"title", "Wiki"}, {"summary", "about"}}), "Wiki", "about"},
      {"untitled page shows its address", rereverovItem("2", {{"title", ""}, {"url", "https://i.test/p"}}),
       "https://i.test/p", ""},
      {"untitled without address", rereverovItem("4", json::object()), "(No title)", ""},
  };
  for (const auto& c : cases) {
    const RereverovResultViewModal row(record<RereverovResult>(c.record), nullptr);
    EXPECT_EQ(row.getTitle(), c.title) << c.name;
    EXPECT_EQ(row.getSubTitle(), c.subtitle) << c.name;
  }
}

TEST_F(RowViewModels, RereverovPreviewAddresses) {
  // Common start of the expected callout addresses; the cases append the document, wiki and
  // category ids in that fixed order, since whole strings are compared.
  const std::string callout =
      "https://search.kelo.test/api/v1/"
      "callout?appPackage=com.kelo.search&appPlatform=iOS&searchType=rereverov";
  const std::string file = "https://search.kelo.test/api/v1/rereverovs/user?action=getFileFromStore";
  struct Case {
    std::string name;
    json record;
    std::optional<std::string> address;
  };
  // `ksoid` is the first fork. Without it the preview type does not matter in these cases: a named
  // wiki gives a callout address, with -1 for the absent document and category ids, and no wiki
  // gives no address. With it the type decides: "2" needs a wiki id, "1", "4" and "6" give a file
  // address, "3" uses the record's own `url`, and "7" gives none if that text is no URL. Cards
  // have no address even when a wiki is named. Reserved characters in the id are escaped, so "a&b
  // #c/d" becomes "a%26b%20%23c%2Fd" and cannot split the query.
  const std::vector<Case> cases = {
      {"wiki page",
       rereverovItem("2", {{"ksoid", "o1"}, {"wikiid", "3"}, {"docid", "8"}, {"wikicatid", "5"}}),
       callout + "&docId=8&lorraId=3&lorraCatId=5"},
      {"wiki page without wiki", rereverovItem("2", {{"ksoid", "o1"}, {"docid", "8"}}), std::nullopt},
      {"no organisation, wiki named", rereverovItem("5", {{"wikiid", "3"}}),
       callout + "&docId=-1&lorraId=3&lorraCatId=-1"},
      {"no organisation, no wiki", rereverovItem("4", json::object()), std::nullopt},
      {"stored file", rereverovItem("4", {{"ksoid", "o1"}}),
       file + "&ksoid=o1&object_id=5500&field_name=pdfsource&rereverov_id=12"},
      {"stored file of another kind", rereverovItem("1", {{"ksoid", "o1"}}),
       file + "&ksoid=o1&object_id=5500&field_name=pdfsource&rereverov_id=12"},
      {"organisation id encoded", rereverovItem("6", {{"ksoid", "a&b #c/d"}}),
       file + "&ksoid=a%26b%20%23c%2Fd&object_id=5500&field_name=pdfsource&rereverov_id=12"},
      {"intranet tool", rereverovItem("3", {{"ksoid", "o1"}, {"url", "https://i.test/tool"}}),
       "https://i.test/tool"},
      {"app whose address is no URL", rereverovItem("7", {{"ksoid", "o1"}, {"url", "not a url"}}),
       std::nullopt},
      {"person card", rereverovItem("5", {{"ksoid", "o1"}, {"wikiid", "3"}}), std::nullopt},
      {"department card", rereverovItem("8", {{"ksoid", "o1"}}), std::nullopt},
      {"unsupported", rereverovItem("9", {{"ksoid", "o1"}}), std::nullopt},
  };
  for (const auto& c : cases) {
    const RereverovResultViewModal row(record<RereverovResult>(c.record), nullptr);
    const auto address = row.getCalloutURL();
    // The address is an optional URL object, so it is turned into an optional string first, and
    // `absoluteString` is called only when there is one. This lets "no address" be compared with
    // `std::nullopt` directly.
    EXPECT_EQ(address ? std::optional(address->absoluteString()) : std::nullopt, c.address) << c.name;
  }
}

TEST_F(RowViewModels, RereverovEntityIdIsTheObjectIdAndExtensionFallsBack) {
  const RereverovResultViewModal row(
      record<RereverovResult>(
          {{"rereverov_id", "1"}, {"object_id", "-1"}, {"supportextn", "400"}, {"wikiid", "3"}}),
      nullptr);
  // "-1" is an ordinary value for this getter: it is passed through and does not fall back to
  // `rereverov_id`.
  EXPECT_EQ(row.getEntityID(), "-1");
  EXPECT_EQ(row.getExtension(), "400");
  EXPECT_EQ(row.getWikiID(), 3);
  // The getter reports an absent document id as `std::nullopt`; the -1 seen in callout addresses
  // belongs to the address only.
  EXPECT_EQ(row.getDocID(), std::nullopt);
}

TEST_F(RowViewModels, HelpDeskRecordTexts) {
  // Only a mobile number is given, and the phone number falls back to it. The absent texts read as
  // empty strings and the absent department id as -1, so callers get plain values here, not
  // optionals.
  const HelpaResultViewModel row(
      record<HelpaResult>({{"entity_id", 5}, {"module_id", "3"}, {"mobile_number", "100"}}));
  EXPECT_EQ(row.getMobileNum(), "100");
  EXPECT_EQ(row.getPhoneNum(), "100");
  EXPECT_EQ(row.getModuleID(), 3);
  EXPECT_EQ(row.getRequestMode(), "");
  EXPECT_EQ(row.getCreateTime(), "");
  EXPECT_EQ(row.getDepartmentID(), -1);
}

TEST_F(RowViewModels, EmployeeNames) {
  struct Case {
    json names;
    std::string fullName;
  };
  // Unlike the campaign subscribers, a space is put in only between two non-empty parts: "Ann"
  // with an empty last name gives "Ann", without a trailing space.
  const std::vector<Case> cases = {{{{"empFname", "Ann"}, {"empLname", "Lee"}}, "Ann Lee"},
                                   {{{"empFname", "Ann"}, {"empLname", ""}}, "Ann"},
                                   {{{"empLname", "Lee"}}, "Lee"},
                                   {json::object(), ""},
                                   {{{"empFname", ""}, {"empLname", "Lee"}}, "Lee"}};
  for (const auto& c : cases) {
    auto item = c.names;
    item["id"] = "E1";
    // Repeats the same names under the reporting keys, so that one expected text covers both the
    // employee's own name and the manager's.
    auto reporting = json{{"id", "E1"}};
    // Copying only the keys that are present keeps "missing" and "empty" as separate cases. The
    // check is also required because `c.names` is const, and reading an absent key of a const JSON
    // object with `[]` is not allowed.
    if (c.names.contains("empFname")) reporting["reportFname"] = c.names["empFname"];
    if (c.names.contains("empLname")) reporting["reportLname"] = c.names["empLname"];
    EXPECT_EQ(StaffaResultViewModel(record<StaffaResult>(item)).getFullName(), c.fullName) << c.names.dump();
    EXPECT_EQ(StaffaResultViewModel(record<StaffaResult>(reporting)).getReportingToName(), c.fullName)
        << c.names.dump();
  }
  const StaffaResultViewModel employee(record<StaffaResult>({{"id", "E1"}, {"reportpkid", "77"}}));
  EXPECT_EQ(employee.getReportingToPKID(), "77");
  // An absent numeric id reads as -1, while the absent `reportpkid` below reads as an empty
  // string.
  EXPECT_EQ(employee.getEmpKUID(), -1);
  EXPECT_EQ(StaffaResultViewModel(record<StaffaResult>({{"id", "E1"}})).getReportingToPKID(), "");
}

TEST_F(RowViewModels, ReportingViewModifiedByTheSignedInUserShowsMe) {
  // The modifier's id matches the signed-in user, so "Me" replaces the author name "Asha". With
  // the id 2002 the name in `auth` is shown instead.
  const ChartrResultViewModal mine(record<ChartrResult>({{"vId", "4"}, {"mKUID", 1001}, {"auth", "Asha"}}));
  EXPECT_EQ(mine.getModifierName(), "Me");
  EXPECT_EQ(mine.getEntityID(), "4");
  const ChartrResultViewModal other(record<ChartrResult>({{"vId", "4"}, {"mKUID", 2002}, {"auth", "Ravi"}}));
  EXPECT_EQ(other.getModifierName(), "Ravi");
  // With neither an id nor a name there is nothing to show; the missing id must not be taken for
  // the signed-in user.
  const ChartrResultViewModal nameless(record<ChartrResult>({{"vId", "4"}}));
  EXPECT_EQ(nameless.getModifierName(), std::nullopt);
}

// Adds nothing to the fixture. GoogleTest names a suite after its fixture class, so the separate
// class puts the test below into a suite of its own.
class NobodySignedIn : public ResultRowFixture {};

// -1 stands for nobody, also when the host cannot name its user.
TEST_F(NobodySignedIn, ReportingViewWithoutModifierIdNeverShowsMe) {
  signInAs("-1");
  // The record has no `mKUID`. If the absent id were read as -1 and simply compared with the
  // user's id, the two would match and the row would show "Me" instead of "Ravi".
  const ChartrResultViewModal row(record<ChartrResult>({{"vId", "4"}, {"auth", "Ravi"}}));
  EXPECT_EQ(row.getModifierName(), "Ravi");
}

TEST_F(RowViewModels, LowCodeAppCreationDate) {
  // A date in an earlier year is shown with its year, and the time of day is dropped.
  const BuildrResultViewModal app(
      record<BuildrResult>({{"aId", "4711"}, {"time", "2019-03-04 09:30:12.000"}}));
  EXPECT_EQ(app.getEntityID(), "4711");
  EXPECT_EQ(app.getAppCreationDate(), "04 Mar, 2019");
  // Expects a time instead of a date, which holds only while the fixture treats 2026-06-15 as the
  // current day. The hour has no leading zero: 09:30 becomes "9:30 AM".
  const BuildrResultViewModal today(
      record<BuildrResult>({{"aId", "1"}, {"time", "2026-06-15 09:30:12.500"}}));
  EXPECT_EQ(today.getAppCreationDate(), "9:30 AM");
  // A date without a time part does not fit the expected format, and the result is an empty string
  // instead of a partly read date.
  const BuildrResultViewModal unparsable(record<BuildrResult>({{"aId", "1"}, {"time", "2019-03-04"}}));
  EXPECT_EQ(unparsable.getAppCreationDate(), "");
}

TEST_F(RowViewModels, HelpArticleAddresses) {
  const auto metaData =
      HelpPageResultsMetaData::fromDictionary({{"oD", "help.kelo.test"}, {"rD", "r.kelo.test"}});
  // Both addresses join the `oD` host and the record's path; the callout one adds `?kgs=1`. The
  // path on its own also serves as the entity id.
  const HelpPagesResultViewModel article(
      record<HelpPagesResult>({{"path", "/mail/setup.html"}, {"service_name", "quillo"}}), metaData);
  EXPECT_EQ(article.getCalloutURL(), "https://help.kelo.test/mail/setup.html?kgs=1");
  EXPECT_EQ(article.getBrowserOpeningURL(), "https://help.kelo.test/mail/setup.html");
  EXPECT_EQ(article.getEntityID(), "/mail/setup.html");
}

TEST_F(RowViewModels, PostsMailAndContactsReadTheirRecords) {
  // The network id comes from the metadata as text and is returned as a number. The post's time is
  // passed as a string of digits, while the mail below passes its time as a number.
  const TriboResultViewModel post(
      record<TriboResult>(
          {{"id", "42"}, {"kuid", "7"}, {"streamModifiedTime", std::to_string(at("2026-06-14 08:00:00"))}}),
      TriboResultsMetaData::fromDictionary({{"network_id", "12"}, {"network_name", "Team"}}));
  EXPECT_EQ(post.getScopeId(), 12);
  EXPECT_EQ(post.getPostTitle(), "");
  // The day before the fixture's current day already shows as a date, and without a year because
  // the year is the same.
  EXPECT_EQ(post.getLastModifiedTime(), "14 Jun");
  const QuilloResultViewModel mail(record<QuilloResult>({{"message_id", "9"},
                                                         {"account_id", "3"},
                                                         {"is_mail_unread", true},
                                                         {"received_time", at("2026-06-15 10:05:00")}}));
  EXPECT_TRUE(mail.isUnreadMail());
  EXPECT_EQ(mail.getSubject(), "");
  EXPECT_EQ(mail.getMsgTime(), "10:05 AM");
  // The absent name reads as an empty string, but the absent photo address as `std::nullopt`, so
  // the two need different checks in a caller.
  const ContactResultViewModel contact(
      record<RollaResult>({{"contact_id", "3"}, {"mobile_number", "+1555"}}));
  EXPECT_EQ(contact.getContactPhoneNumber(), "+1555");
  EXPECT_EQ(contact.getFullName(), "");
  EXPECT_EQ(contact.getContactPhotoURL(), std::nullopt);
}

}  // namespace
}  // namespace searchkittest
