/*
 * Makes up search result pages and widget data as JSON, the same on each run. One table gives each
 * service its record maker and metadata maker, a fixed list gives the order of the services, and a
 * page runs through that list with a single random sequence. Because the sequence is shared, each
 * draw shifts all the texts after it: adding, removing or reordering a draw changes the rest of
 * the page. SeedBlocks keeps the pages it has begun and extends them on demand, while the static
 * functions of SearchSeedData turn blocks or whole pages into text.
 */
#include "localkelo/search/SearchSeedData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>
#include <vector>

#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

using nlohmann::json;

// In milliseconds, the upper bound of what TextSource::time returns: index 0 can equal it, and
// higher indexes lie further back.
constexpr std::int64_t kNewestTime = 1'760'000'000'000;
constexpr std::int64_t kMillisecondsPerHour = 3'600'000;

// Picked by a random number modulo the list's length, so adding or dropping a word changes nearly
// all the generated texts, not just those that used it.
constexpr std::array<std::string_view, 48> kWords = {
    "quarterly", "budget",  "review",   "team",     "meeting",    "project", "launch",   "plan",
    "customer",  "renewal", "invoice",  "report",   "design",     "draft",   "notes",    "agenda",
    "roadmap",   "release", "support",  "ticket",   "contract",   "offer",   "summary",  "update",
    "office",    "travel",  "policy",   "handbook", "training",   "hiring",  "follow",   "up",
    "marketing", "webinar", "campaign", "survey",   "results",    "sales",   "pipeline", "forecast",
    "security",  "audit",   "payroll",  "vendor",   "onboarding", "weekly",  "status",   "kickoff"};
constexpr std::array<std::string_view, 12> kFirstNames = {
    "Ann", "Bruno", "Chitra", "Dmitri", "Elena", "Farid", "Grace", "Hiro", "Ines", "Jonas", "Keiko", "Luis"};
constexpr std::array<std::string_view, 12> kLastNames = {"Adams", "Berg",    "Chandra",  "Dubois",
                                                         "Evans", "Fischer", "Garcia",   "Horvat",
                                                         "Ito",   "Jensen",  "Kowalski", "Lopez"};

// Texts drawn from a fixed sequence, so that every run makes the same page.
class TextSource {
 public:
  // The seed does not depend on the query. Two different non-empty queries therefore give pages
  // with the same filler words in the same places, and differ where the query itself stands.
  explicit TextSource(const std::string& query) : query_(query) {}

  // `count` words, the query among them as a real match would have it; now and then an
  // ampersand, as people write titles.
  std::string words(int count) {
    // For a non-empty query this takes 2 * count - 1 draws: one for the query's place, then for
    // each later word one for the separator, and one pick for each word that is not the query.
    // words(3) takes five. words(1) has a single place to choose, so it returns just the query.
    // The count must be above zero, as next divides by it.
    std::string text;
    const int queryAt = static_cast<int>(next(static_cast<std::uint32_t>(count)));
    for (int word = 0; word < count; ++word) {
      if (!text.empty()) text += next(8) == 0 ? " & " : " ";
      text += word == queryAt ? std::string_view(query_) : pick(kWords);
    }
    return text;
  }
  std::string firstName() { return std::string(pick(kFirstNames)); }
  std::string lastName() { return std::string(pick(kLastNames)); }
  std::string email(const std::string& name) { return name + "." + lastName() + "@example.test"; }
  // A number from 0 to below - 1 without leading zeros, so its length varies: digits(10000000) can
  // be "42" as well as seven digits long.
  std::string digits(std::uint32_t below) { return std::to_string(next(below)); }
  std::int64_t time(int index) {
    // Each index has an hour of its own, which keeps times strictly falling as the index grows.
    // Index 2 gives a time at least two and less than three hours before kNewestTime, and index 3
    // cannot reach into that hour.
    return kNewestTime - index * kMillisecondsPerHour - static_cast<std::int64_t>(next(kMillisecondsPerHour));
  }
  // A plain remainder is used because the standard fixes the numbers minstd_rand yields but not
  // those of its distributions, which may differ between libraries. `below` must not be zero.
  std::uint32_t next(std::uint32_t below) { return static_cast<std::uint32_t>(random_() % below); }

 private:
  template <std::size_t Count>
  std::string_view pick(const std::array<std::string_view, Count>& list) {
    return list[next(Count)];
  }

  std::string query_;
  std::minstd_rand random_{20240601};
};

using RecordSeed = std::function<json(TextSource&, int index)>;

// The recipe for one service. Portal 0 is made by `record`, portal n by morePortals[n - 1], and
// metaData is called once for each with that number. The empty default of morePortals lets most
// table entries stop after two parts.
struct ServiceSeed {
  RecordSeed record;
  // The metadata of one portal.
  std::function<json(TextSource&, int portal)> metaData;
  // Further portals, each a full page of its own kind of record.
  std::vector<RecordSeed> morePortals = {};
};

// An empty object rather than null, so that meta_data is an object in these blocks too. It draws
// nothing and so leaves the sequence where it was.
json noMetaData(TextSource&, int) { return json::object(); }

// The kinds a service's records come in, taken in turn so that every page of a few records holds
// each kind: the result rows tell them apart.
template <std::size_t Count>
std::string_view kindOf(const std::array<std::string_view, Count>& kinds, int index) {
  // Wraps round by remainder: with the 15 vaulto icons, index 0 and 15 both give "folder" and 16
  // gives "zip". It takes no draw, so kinds depend on the index alone.
  return kinds[static_cast<std::size_t>(index) % Count];
}

// "folder" is compared by name in the vaulto record to set isFolder and type, so renaming it here
// would turn the folders into files.
constexpr std::array<std::string_view, 15> kVaultoIcons = {
    "folder",       "zip",   "writer", "sheet", "show", "pdf",    "docs",   "spreadsheet",
    "presentation", "video", "audio",  "img",   "text", "script", "unknown"};
// The empty entry makes the tribo record leave its type out, which happens at index 3, 7, 11 and
// so on.
constexpr std::array<std::string_view, 4> kTriboTypes = {"BLOG", "FORUMS", "STATUS", ""};
// At the empty entry, first reached at index 13, the document has no file_extension and its
// service becomes "explorer" instead of "docs".
constexpr std::array<std::string_view, 14> kScriboFileTypes = {
    "kwriter", "ksheet", "kslides", "pdf",   "zip", "txt",  "html",
    "image",   "video",  "music",   "power", "xl",  "word", ""};
// salixRecord compares these names one by one and treats what is left, here "Pets", as a custom
// module. A new name added here falls into that last branch until it has one of its own.
constexpr std::array<std::string_view, 5> kSalixModules = {"Leads", "Contacts", "Deals", "Sales_Orders",
                                                           "Pets"};
constexpr std::array<std::string_view, 8> kChartrViewTypes = {
    "Dashboard", "Table", "Pivot", "AnalysisView", "QueryTable", "SummaryView", "Report", "Other"};
// Appended directly to the page's name. The mixed case lets a reader of file endings meet both
// ".pdf" and ".PNG", and the empty one marks an ordinary page.
constexpr std::array<std::string_view, 4> kLorraPageEndings = {"", ".pdf", ".PNG", ".docx"};
constexpr std::array<std::string_view, 4> kHelpPageServices = {"accounts", "quillo", "helpa", "x"};
// "" leaves the record without a preview type.
constexpr std::array<std::string_view, 9> kRereverovPreviewCodes = {"1", "2", "3", "4", "5",
                                                                    "6", "7", "8", ""};
constexpr std::array<std::string_view, 7> kOrganisationModules = {
    "contacts", "invoices", "estimates", "creditnotes", "customerpayments", "recurring_invoices", "other"};

// The first name is drawn before the module is looked at, so all five modules spend that draw,
// even Sales_Orders, which does not use it.
json salixRecord(TextSource& text, int index) {
  const auto module = kindOf(kSalixModules, index);
  const auto name = text.firstName();
  json record{{"id", std::to_string(5000000 + index)}, {"mod", module}};
  if (module == "Leads") {
    // Leads fall on indexes divisible by five, so the even test below gives company and email to
    // 0, 10 and 20, while 5 and 15 keep just a last name and a phone.
    record.update({{"Last_Name", text.lastName()}, {"Phone", "+1555" + text.digits(10000000)}});
    // Some leads name neither company nor address, and show their phone.
    if (index % 2 == 0) record.update({{"Company", text.words(2)}, {"Email", text.email(name)}});
  } else if (module == "Contacts") {
    record.update(
        {{"Last_Name", text.lastName()}, {"Owner", name}, {"Mobile", "+1555" + text.digits(10000000)}});
  } else if (module == "Deals") {
    record.update({{"Deal_Name", text.words(3)}, {"Stage", "Negotiation"}, {"Owner", name}});
  } else if (module == "Sales_Orders") {
    record.update({{"Subject", text.words(4)}, {"Status", "Approved"}, {"Account_Name", text.words(2)}});
  } else {
    // A module the customer made.
    record.update(
        {{"Pet_Name", name}, {"Breed", text.words(1)}, {"Vet_Phone", "+1555" + text.digits(10000000)}});
  }
  return record;
}

json salixModule(const std::string& titleColumn, json columns) {
  // A braced list of text pairs becomes a JSON object, so `columns` arrives as column name to data
  // type. nlohmann's default object sorts its members by key, so the order the columns are written
  // in is not kept.
  return {{"mand_col", titleColumn}, {"search_data_type_columns", std::move(columns)}};
}

json helpaRecord(TextSource& text, int index) {
  // Runs 1, 2, 3, 4 and round again, so the default branch of the switch below is module 4.
  const int module = 1 + index % 4;
  const auto name = text.firstName();
  // entity_id is a number while module_id is text. DEP_ID has the same "12" that the service's
  // metadata gives as department_id, and the two should change together.
  json record{{"entity_id", 550000 + index},
              {"module_id", std::to_string(module)},
              {"DEP_ID", "12"},
              {"MODE", "Email"}};
  // Now and then a record without a creation time.
  if (index % 7 != 6) record["CREATEDTIME"] = std::to_string(text.time(index));
  switch (module) {
    case 1:
      record.update({{"CASESUBJECT", text.words(8)},
                     {"CONTACTNAME", name + " " + text.lastName()},
                     {"STATUS", "Open"}});
      break;
    case 2:
      record.update(
          {{"SOLUTIONTITLE", text.words(6)}, {"TOPIC_NAME", text.words(2)}, {"STATUS", "Published"}});
      break;
    case 3:
      record.update({{"CONTACTNAME", name + " " + text.lastName()},
                     {"EMAIL", text.email(name)},
                     {"PHONE", "+1555" + text.digits(10000000)},
                     {"mobile_number", "+1666" + text.digits(10000000)}});
      break;
    default:
      // These phone numbers have at most four digits after the prefix, against up to seven in the
      // contacts of module 3.
      record.update({{"ACCOUNTNAME", text.words(2)},
                     {"EMAIL", text.email(name)},
                     {"PHONE", "+1555" + text.digits(10000)}});
      break;
  }
  return record;
}

json blastrRecord(TextSource& text, int index) {
  // The base of all three blastr kinds, whose own members are added after it. The two times are
  // separate draws from the same hour, so they usually differ and either one may be the earlier.
  return json{{"campaign_created_time", std::to_string(text.time(index))},
              {"created_time", std::to_string(text.time(index))},
              {"contacts_id", std::to_string(42 + index)}};
}

json blastrCampaign(TextSource& text, int index) {
  auto record = blastrRecord(text, index);
  // Even indexes have the status "sent" and odd ones an empty status, which is present but blank
  // rather than missing.
  record.update({{"campaigntype", "1"},
                 {"campaign_key", "ck" + std::to_string(index)},
                 {"campaign_status", index % 2 == 0 ? "sent" : ""},
                 {"email_name", text.words(4)},
                 {"campaign_preview", "https://campaigns.example.test/" + std::to_string(index)}});
  return record;
}

// Subscribers with both names, a first name only, or only their address.
json blastrSubscriber(TextSource& text, int index) {
  auto record = blastrRecord(text, index);
  // Drawn even when the name is then left out, because the address is built from it. By remainder
  // of three, 0 has both names, 1 the first name alone and 2 neither.
  const auto first = text.firstName();
  if (index % 3 != 2) record["firstname"] = first;
  if (index % 3 == 0) record["lastname"] = text.lastName();
  record["contact_email"] = text.email(first);
  return record;
}

json blastrList(TextSource& text, int index) {
  auto record = blastrRecord(text, index);
  record.update(
      {{"listname", text.words(2)}, {"owner", text.firstName()}, {"listkey", "lk" + std::to_string(index)}});
  return record;
}

json rereverovRecord(TextSource& text, int index) {
  const auto name = text.firstName();
  // The summary is nothing but white space at index 2, 11 and 20, which is not the same as an
  // empty or absent one. Its 28 words are not drawn then, so the members after it take their texts
  // from an earlier point in the sequence.
  json record{{"rereverov_id", "12"},
              {"object_id", std::to_string(5500 + index)},
              {"title", text.words(7)},
              {"summary", index % 9 == 2 ? std::string(" \t ") : text.words(28)},
              {"rereverov_name", "Intranet"},
              {"url", "https://intranet.example.test/" + std::to_string(index)},
              {"wikiname", "Handbook"},
              {"docid", std::to_string(index)},
              {"wikicatid", "5"},
              {"contact_name", name},
              {"location", "B1"},
              {"telephone_no", text.digits(100000)},
              {"ks_index_time", "2025-10-01"},
              {"category_type", "page"},
              {"description", text.words(12)},
              {"ks_doc_type", "pdf"},
              {"department", "Engineering"},
              {"deptmailalias", "engineering@example.test"},
              {"contact_extension", text.digits(9000)},
              {"contact_number", "+1555" + text.digits(10000000)},
              {"category", "docs"},
              {"email", text.email(name)}};
  // Nine entries against an index from zero: index 0 has code "1", index 7 has "8", and index 8
  // has no ks_preview_type at all.
  if (const auto code = kindOf(kRereverovPreviewCodes, index); !code.empty())
    record["ks_preview_type"] = code;
  // Some records belong to no organisation, some name no wiki, some no display name.
  if (index % 2 == 0) record["ksoid"] = "o1";
  // The three conditions overlap at different steps, which gives records with many mixtures of
  // missing members. Index 11 is the first to lack ksoid, wikiid and display_name at once, and its
  // summary is blank as well.
  if (index % 3 != 2) record["wikiid"] = "3";
  if (index % 4 != 3) record["display_name"] = text.words(2);
  return record;
}

json organisationRecord(TextSource& text, int index) {
  const auto name = text.firstName();
  // Serves both ledgr and billr. Values that do not apply are empty texts here, not missing
  // members: email at odd indexes, refname and pmode at multiples of three. The day is written
  // behind a fixed zero, which works because 1 + index % 9 stays a single digit, so index 9 is
  // back at "2025-10-01".
  return json{{"id", std::to_string(810000 + index)},
              {"name", text.words(3)},
              {"amt", "$" + text.digits(10000) + ".00"},
              {"date", "2025-10-0" + std::to_string(1 + index % 9)},
              {"modules", kindOf(kOrganisationModules, index)},
              {"email", index % 2 == 0 ? text.email(name) : std::string()},
              {"phone", "+1555" + text.digits(10000000)},
              {"refname", index % 3 == 0 ? std::string() : text.words(2)},
              {"pmode", index % 3 == 0 ? std::string() : std::string("cash")},
              {"status", "paid"},
              {"ref_no", "R-" + text.digits(1000)},
              {"cname", name + " " + text.lastName()},
              {"frequency", "monthly"}};
}

json organisationMetaData(TextSource&, int) {
  return json{{"org_id", "org-1"}, {"org_name", "Example Books"}, {"module", "invoices"}};
}

// Built on the first call and shared from then on; the language makes that first call safe between
// threads. The map's own order has no effect on a page, since SearchSeedData::services() decides
// it. Each name in that list must have an entry here, because the lookup throws for a missing one.
const std::map<std::string, ServiceSeed>& serviceSeeds() {
  static const std::map<std::string, ServiceSeed> seeds = {
      {"personalContacts",
       {[](TextSource& text, int index) {
          // Kept in a variable so that the full name and the address begin with the same first
          // name. A second call to firstName would draw another one.
          const auto name = text.firstName();
          return json{
              {"contact_id", std::to_string(300000 + index)},
              {"account_id", "9"},
              {"full_name", name + " " + text.lastName()},
              {"email_address", text.email(name)},
              {"mobile_number", "+1555" + text.digits(10000000)},
              {"service", "mail"},
              {"type_of_contact", "personal"},
              // Now and then a contact without a photo.
              {"photo", index % 4 == 3 ? std::string()
                                       : "https://contacts.example.test/photo/" + std::to_string(index)},
              {"usage_count", text.digits(200)},
              {"stamp", "s" + text.digits(100000)}};
        },
        noMetaData}},
      {"staffa",
       {[](TextSource& text, int index) {
          const auto first = text.firstName();
          // The members are evaluated from left to right, as the language requires inside braces,
          // so the draws follow the written order and moving a member changes the texts. At index
          // 2, 5 and 8 the mobile is empty and its draw is skipped.
          return json{{"id", "E" + std::to_string(index)},
                      {"empid", std::to_string(1000 + index)},
                      {"kuid", std::to_string(700000 + index)},
                      {"photo", "https://people.example.test/photo/" + std::to_string(index)},
                      {"issameorg", "true"},
                      {"empFname", first},
                      {"empLname", text.lastName()},
                      {"mailid", text.email(first)},
                      {"extn", text.digits(9000)},
                      // Some have only their extension.
                      {"mobile", index % 3 == 2 ? std::string() : "+1555" + text.digits(10000000)},
                      {"deptname", text.words(2)},
                      {"location", "Building " + text.digits(9)},
                      {"desgname", text.words(3)},
                      {"reportFname", text.firstName()},
                      {"reportLname", text.lastName()},
                      {"reportpkid", text.digits(100000)},
                      {"deptmail", "team@example.test"}};
        },
        noMetaData}},
      {"quillos",
       {[](TextSource& text, int index) {
          const auto sender = text.firstName();
          // The subject is empty at index 9, 19 and so on. received_time is a JSON number and the
          // two flags are real Booleans, unlike most services here, which send such values as
          // text.
          return json{{"message_id", std::to_string(900000 + index)},
                      {"account_id", "17"},
                      {"subject", index % 10 == 9 ? std::string() : text.words(7)},
                      {"sender_name", sender + " " + text.lastName()},
                      {"folder_name", "Inbox"},
                      {"folder_id", "3"},
                      {"from_address", text.email(sender)},
                      {"mail_summary", text.words(30)},
                      {"received_time", text.time(index)},
                      {"is_mail_unread", index % 3 == 0},
                      {"has_attachment", index % 4 == 0}};
        },
        [](TextSource&, int) {
          return json{{"mail_account", {{"emailAddr", "me@example.test"}, {"displayName", "Work"}}}};
        }}},
      {"jabbro",
       {[](TextSource& text, int index) {
          // Chats, channels of the four kinds, and bots in turn.
          constexpr std::array<const char*, 3> kChatTypes = {"1", "8", "9"};
          // The cycles have different lengths on purpose of coverage: five chats, three types and
          // four channel kinds. Any twelve records in a row pair each type with each channel kind;
          // index 3, for instance, is chat CT_3 with type "1" and channel kind "4".
          json record{{"chid", "CT_" + std::to_string(index % 5)},
                      {"ctype", kChatTypes[static_cast<std::size_t>(index) % kChatTypes.size()]},
                      {"time", std::to_string(text.time(index))},
                      {"channeltype", std::to_string(1 + index % 4)},
                      {"sender", std::to_string(700000 + index)},
                      {"sender_name", text.firstName()},
                      {"message", text.words(18)},
                      {"fname", "notes-" + std::to_string(index) + ".pdf"},
                      {"fcomment", text.words(5)}};
          // Now and then only a shared file, or nothing but the chat itself.
          if (index % 6 == 5) record.erase("message");
          // Index 11 already lost its message by the test above, so this record keeps neither text
          // nor file name, though its fcomment stays. Members are erased after being made, so
          // these gaps cost no draws and leave later texts unchanged.
          if (index % 12 == 11) record.erase("fname");
          if (index % 4 == 2) record.erase("sender_name");
          return record;
        },
        [](TextSource& text, int) {
          // The five chats must match the index % 5 in the records' chid, or some records would
          // name a chat that has no metadata.
          json chats = json::object();
          for (int chat = 0; chat < 5; ++chat) {
            // Chat 2 has a fixed count of two; the others have a random one from 0 to 39.
            chats["CT_" + std::to_string(chat)] = {{"pcount", chat == 2 ? std::string("2") : text.digits(40)},
                                                   {"title", text.words(2)}};
          }
          // One owner is a user id, one a name that is none.
          chats["CT_0"]["owner"] = "700001";
          // CT_2 to CT_4 get no owner at all, which makes a third case beside the two owners set
          // here. The id of CT_0's owner is also the sender of the record at index 1.
          chats["CT_1"]["owner"] = "ops-team";
          // The total is fixed, so it does not follow the number of records actually in the block.
          return json{{"total_no_of_results", 120}, {"chidVsMeta", chats}};
        }}},
      {"vaulto",
       {[](TextSource& text, int index) {
          const auto icon = kindOf(kVaultoIcons, index);
          const bool folder = icon == "folder";
          // A folder appears at index 0, 15 and 30. isFolder is the text "true" or "false", not a
          // Boolean, and has to agree with type and icon, so all three come from the same test.
          return json{{"documentName", text.words(4)},
                      {"documentId", "doc" + std::to_string(index)},
                      {"time", std::to_string(text.time(index))},
                      {"author", text.firstName()},
                      {"folderId", "f" + text.digits(50)},
                      {"teamId", "t1"},
                      {"downloadURL", "https://vault.example.test/doc" + std::to_string(index)},
                      {"icon", icon},
                      {"isFolder", folder ? "true" : "false"},
                      {"type", folder ? "folder" : "file"},
                      {"serviceType", "drive"}};
        },
        noMetaData}},
      {"tribo",
       {[](TextSource& text, int index) {
          // Index 4, 9 and 14 carry "-1" in place of a user id. hasAttach is text, as the flags of
          // vaulto are.
          json record{{"id", std::to_string(100000 + index)},
                      {"title", text.words(9)},
                      {"pname", text.words(2)},
                      {"url", "https://social.example.test/p/" + std::to_string(index)},
                      {"author", text.firstName()},
                      {"kuid", index % 5 == 4 ? std::string("-1") : std::to_string(700000 + index)},
                      {"streamModifiedTime", std::to_string(text.time(index))},
                      {"hasAttach", index % 3 == 0 ? "true" : "false"}};
          if (const auto type = kindOf(kTriboTypes, index); !type.empty()) record["type"] = type;
          return record;
        },
        [](TextSource&, int) {
          return json{{"network_id", "n1"}, {"network_name", "Example Network"}};
        }}},
      {"documents",
       {[](TextSource& text, int index) {
          const auto fileType = kindOf(kScriboFileTypes, index);
          // document_type stays "writer" whatever the extension says, so the kind of file shows in
          // file_extension alone.
          json record{{"document_id", "d" + std::to_string(index)},
                      {"document_name", text.words(5)},
                      {"author", text.firstName()},
                      {"document_type", "writer"},
                      {"service", fileType.empty() ? "explorer" : "docs"},
                      {"last_modified_time", text.time(index)}};
          if (!fileType.empty()) record["file_extension"] = fileType;
          return record;
        },
        noMetaData}},
      {"salix",
       {salixRecord,
        [](TextSource&, int) {
          // Just Leads and Deals are described. Records of the other three modules therefore
          // arrive without column metadata.
          return json{
              {"module_name", "Leads"},
              {"modules_metadata",
               {{"Leads",
                 salixModule("Last_Name", {{"Company", "text"}, {"Email", "email"}, {"Phone", "phone"}})},
                {"Deals", salixModule("Deal_Name", {{"Stage", "picklist"}, {"Owner", "ownerlookup"}})}}}};
        }}},
      {"helpa",
       {helpaRecord,
        [](TextSource&, int) {
          return json{{"department_id", "12"},
                      {"department_name", "Support"},
                      {"portal_id", "p1"},
                      {"portal_name", "Example Desk"}};
        }}},
      {"buildr",
       {[](TextSource& text, int index) {
          // Days rise with the index from 01 to 08, so unlike the services that use time(), the
          // first record here is not the newest. Index 8 and 17 have a date without a time of day.
          return json{
              {"aId", std::to_string(4200 + index)},
              {"lN", "app-" + std::to_string(index)},
              {"aN", text.words(3)},
              {"auth", text.firstName()},
              {"kuid", std::to_string(700000 + index)},
              {"cg", std::to_string(1 + index % 4)},
              // Now and then a time the app cannot read.
              {"time", index % 9 == 8 ? std::string("2025-10-01")
                                      : "2025-10-0" + std::to_string(1 + index % 9) + " 10:00:00.000"},
              {"sN", "ops"}};
        },
        noMetaData}},
      {"chartr",
       {[](TextSource& text, int index) {
          const auto author = text.firstName();
          // The author's name is reused for the address. mKUID goes out as a number, whereas the
          // kuid of other services is text.
          return json{{"vId", std::to_string(50100 + index)},
                      {"vN", text.words(4)},
                      {"ty", kindOf(kChartrViewTypes, index)},
                      {"mT", std::to_string(text.time(index))},
                      {"auth", author},
                      {"mKUID", 700000 + index},
                      {"mBy", text.email(author)}};
        },
        [](TextSource&, int) {
          return json{{"workspace_id", "7"}, {"workspace_name", "Sales"}};
        }}},
      {"lorra",
       {[](TextSource& text, int index) {
          // Pages, and files named as the wiki stores them.
          const auto ending = kindOf(kLorraPageEndings, index);
          // The type follows the ending, so the name and the type cannot disagree: index 0 is a
          // page of type "0", index 1 a ".pdf" of type "1". lorra_id is text here.
          return json{{"lorra_id", "12"},
                      {"page_id", std::to_string(3450 + index)},
                      {"page", text.words(6) + std::string(ending)},
                      {"type", ending.empty() ? "0" : "1"},
                      {"author_display_name", text.firstName()},
                      {"last_modified_time", text.time(index)}};
        },
        [](TextSource&, int) {
          // The same id as in the records, but as a number, so a reader comparing the two has to
          // allow for both forms.
          return json{{"lorra_id", 12}, {"lorra_name", "Handbook"}};
        }}},
      {"website",
       {[](TextSource& text, int index) {
          return json{{"title", text.words(6)},
                      {"sm", "<p>" + text.words(25) + "</p>"},
                      {"article_id", "A" + std::to_string(index)},
                      {"path", "/help/article-" + std::to_string(index)},
                      {"service_name", kindOf(kHelpPageServices, index)},
                      {"callout_supported_page", "1"}};
        },
        [](TextSource&, int) {
          return json{{"rD", "render.help.example.test"},
                      {"oD", "open.help.example.test"},
                      {"pId", "P1"},
                      {"total_no_of_results", 120}};
        }}},
      {"blastr",
       {blastrCampaign,
        // One portal per kind: campaigns, subscribers, lists.
        [](TextSource&, int portal) {
          // Portal 0 gives "1", portal 1 gives "2" and portal 2 gives "3", in step with the
          // campaign maker above and the two makers listed below.
          return json{{"module_id", std::to_string(1 + portal)}};
        },
        {blastrSubscriber, blastrList}}},
      {"rereverov",
       {rereverovRecord,
        [](TextSource&, int) {
          return json{{"account_id", "acc1"}};
        }}},
      {"ledgr", {organisationRecord, organisationMetaData}},
      {"billr", {organisationRecord, organisationMetaData}},
  };
  return seeds;
}

// A portal's key in the reply: the service alone for the first, two portals to a set after it.
std::string portalKey(const std::string& service, std::size_t portal) {
  // The set is portal / 2 and the place in it portal % 2. For blastr the keys are "blastr",
  // "blastr_0_1" and "blastr_1_0"; "blastr_0_0" never occurs, because portal 0 uses the bare name.
  if (portal == 0) return service;
  return service + "_" + std::to_string(portal / 2) + "_" + std::to_string(portal % 2);
}

}  // namespace

// A page's blocks by portal key, made service by service. The texts run on from service to
// service, so a block depends on those before it, never on those after it: the page stops after
// the service asked for and goes on from there when a later one is.
class SeedBlocks::Page {
 public:
  // The query is copied into the text source, so the caller's string may go. A size of zero or
  // less gives empty result lists, but the metadata is still made.
  Page(const std::string& query, int resultsPerService)
      : text_(query), resultsPerService_(resultsPerService) {}

  // The block of `service`'s first portal, or null when the page has no such service.
  const json* block(const std::string& service) {
    // Adds services until the key turns up or none are left, so asking for an unknown name builds
    // the entire page before the answer is null.
    while (!blocks_.contains(service) && addNextService()) {
    }
    const auto found = blocks_.find(service);
    // The pointer goes into a JSON object that keeps its members in a map, so blocks added later
    // do not move it. It is valid as long as this page exists.
    return found == blocks_.end() ? nullptr : &*found;
  }
  const json& whole() {
    while (addNextService()) {
    }
    return blocks_;
  }

 private:
  // False when every service is in.
  bool addNextService() {
    const auto& services = SearchSeedData::services();
    // nextService_ counts the services already in, and lets a later call go on where the last one
    // stopped with text_ in the matching state.
    if (nextService_ == services.size()) return false;
    const auto& service = services[nextService_++];
    const auto& seed = serviceSeeds().at(service);
    // Goes one past the size of morePortals on purpose, since portal 0 is the service's own record
    // maker. blastr has two more and makes three passes; the other services make one.
    for (std::size_t portal = 0; portal <= seed.morePortals.size(); ++portal) {
      const auto& record = portal == 0 ? seed.record : seed.morePortals[portal - 1];
      json records = json::array();
      // The index starts again at zero for each portal, so every portal has its own full cycle of
      // kinds and gaps.
      for (int index = 0; index < resultsPerService_; ++index) records.push_back(record(text_, index));
      // The records are complete before metaData runs, so the metadata's texts come after theirs
      // in the sequence. Calling it earlier would change both.
      blocks_[portalKey(service, portal)] = {{"results", std::move(records)},
                                             {"meta_data", seed.metaData(text_, static_cast<int>(portal))}};
    }
    return true;
  }

  TextSource text_;
  int resultsPerService_;
  std::size_t nextService_ = 0;
  json blocks_ = json::object();
};

SeedBlocks::SeedBlocks(std::string query) : query_(std::move(query)) {}

// Defined here, where Page is a complete type, because the unique_ptrs that own the pages need its
// definition to delete them.
SeedBlocks::~SeedBlocks() = default;

const json* SeedBlocks::block(const std::string& service, int resultsPerService) {
  return pageOf(resultsPerService).block(service);
}

const json& SeedBlocks::page(int resultsPerService) { return pageOf(resultsPerService).whole(); }

SeedBlocks::Page& SeedBlocks::pageOf(int resultsPerService) {
  // Pages are kept by size because a longer one is not just a shorter one with more added. With 10
  // or 25 records the first service starts alike, but the second begins at another point of the
  // sequence and has other texts. Nothing here locks, so threads sharing a SeedBlocks must take
  // turns.
  auto& page = pages_[resultsPerService];
  if (!page) page = std::make_unique<Page>(query_, resultsPerService);
  return *page;
}

const std::vector<std::string>& SearchSeedData::services() {
  // The order in which blocks are made, and so part of their content. A name added at the end
  // leaves the existing blocks as they are, while one put in the middle changes those after it. A
  // new name also needs an entry in serviceSeeds(), and it shows up in the widget data's
  // serviceList.
  static const std::vector<std::string> keys = {
      "personalContacts", "staffa", "quillos",   "jabbro", "vaulto", "tribo",
      "documents",        "salix",  "helpa",     "buildr", "chartr", "lorra",
      "website",          "blastr", "rereverov", "ledgr",  "billr"};
  return keys;
}

std::string SearchSeedData::resultPage(const std::string& query, int resultsPerService) {
  // The page is copied into the new object before the temporary SeedBlocks ends, so no reference
  // to it outlives this line.
  return platform::JSONText::of(json{{"results", SeedBlocks(query).page(resultsPerService)}});
}

std::string SearchSeedData::resultBlock(const std::string& service, const std::string& query,
                                        int resultsPerService) {
  // Stops after the service asked for, yet gives the same block as resultPage does for the same
  // query and size, since both start from the same seed and take the services in the same order.
  // The result is an empty string for an unknown service.
  SeedBlocks blocks(query);
  const auto* block = blocks.block(service, resultsPerService);
  return block ? platform::JSONText::of(*block) : std::string();
}

std::string SearchSeedData::widgetData(int itemsPerService) {
  // Has its own sequence, apart from those of the result pages. With "widget" as the query, each
  // words(1) below is exactly "widget", so label names are all alike and must be told apart by
  // their ids.
  TextSource text("widget");
  constexpr int kPerItem = 4;
  json reply{{"serviceList", services()},
             {"currentUserInfo",
              {{"userKUID", 70001},
               {"userKOID", 9001},
               {"email", "ann@example.test"},
               {"firstName", "Ann"},
               {"lastName", "Lee"},
               {"displayName", "Ann Lee"},
               {"country", "DE"},
               {"language", "de"},
               {"timezone", "Europe/Berlin"},
               {"gender", "f"}}}};
  // Started as empty arrays and objects because a default json is null: with no items asked for,
  // the members would otherwise be sent as null rather than as empty lists.
  json accounts = json::array(), orgs = json::array(), orgModules = json::object(), salix = json::array(),
       tribo = json::array(), rereverov = json::array(), wikis = json::array(), workspaces = json::array(),
       website = json::array(), staffa = json::object(), teams = json::array(), teamFolders = json::object(),
       portals = json::array(), departments = json::object(), portalModules = json::object();
  for (int item = 0; item < itemsPerService; ++item) {
    const auto id = std::to_string(1000 + item);
    json folders = json::array(), labels = json::array(), connectors = json::array(),
         vaultoFolders = json::array(), portalDepartments = json::array();
    for (int inner = 0; inner < kPerItem; ++inner) {
      // Numbers run on across the items, so no two items share an inner id: item 2 with inner 3
      // gives 2 * 4 + 3 = 11.
      const auto innerID = std::to_string(item * kPerItem + inner);
      // A folder is one text with the id before the comma, such as "11,widget plan". The words
      // contain no comma, so the first one always ends the id.
      folders.push_back(innerID + "," + text.words(2));
      labels.push_back({{"ID", innerID}, {"NAME", text.words(1)}, {"COLOR", "#3366ff"}});
      connectors.push_back({{"rereverov_id", innerID}, {"display_name", text.words(2)}});
      vaultoFolders.push_back({{"id", "f" + innerID}, {"n", text.words(2)}});
      portalDepartments.push_back({{"id", innerID}, {"name", text.words(2)}});
    }
    // Item 0 is the default one. The flag is a Boolean here but the text "true" or "false" for the
    // organisations and networks below.
    accounts.push_back({{"accountId", id},
                        {"emailAddr", text.email(text.firstName())},
                        {"accountType", "1"},
                        {"displayName", text.words(2)},
                        {"isDefault", item == 0},
                        {"fArr", folders},
                        {"lArr", labels}});
    orgs.push_back({{"id", id}, {"n", text.words(3)}, {"isdefault", item == 0 ? "true" : "false"}});
    // Keyed by the same id as the entry in orgs, which is how an organisation's modules are found.
    orgModules[id] = {{"Contact", "true"}, {"Invoice", "true"}, {"Estimate", "false"}};
    salix.push_back({{"id", item},
                     {"modName", text.words(1)},
                     {"modDispName", text.words(2)},
                     {"modQueryName", text.words(1)}});
    tribo.push_back({{"soid", id}, {"name", text.words(3)}, {"isDefault", item == 0 ? "true" : "false"}});
    rereverov.push_back({{"org_id", id}, {"org_name", text.words(2)}, {"rereverov_info", connectors}});
    wikis.push_back({{"lorraid", item}, {"lorraname", text.words(2)}, {"islanding", item == 0}});
    workspaces.push_back({{"dbId", id}, {"dbN", text.words(3)}, {"isD", "false"}});
    website.push_back({{"dN", text.words(2)}, {"pN", "service" + id}});
    staffa[id] = text.words(2);
    teams.push_back({{"id", "t" + id}, {"n", text.words(2)}});
    // The key repeats the "t" prefix of the team's id, so that teams and their folders can be
    // matched.
    teamFolders["t" + id] = vaultoFolders;
    portals.push_back({{"id", id}, {"name", text.words(2)}, {"isDefault", item == 0}});
    // Departments and modules both use the portal's id as their key, so each entry in portals has
    // its counterpart in the two objects.
    departments[id] = portalDepartments;
    portalModules[id] = {{"1", "Tickets"}, {"2", "Contacts"}, {"3", "Tasks"}};
  }
  reply["quillosWidgetData"] = accounts;
  // Braces make an object only when all their elements are pairs headed by a text. These two are
  // not, so the result is an array: the organisations first, their modules second.
  reply["ledgrWidgetData"] = {orgs, orgModules};
  reply["billrWidgetData"] = {orgs, orgModules};
  reply["salixWidgetData"] = salix;
  reply["triboWidgetData"] = tribo;
  reply["rereverovWidgetData"] = rereverov;
  // The inner braces form an object and the outer ones wrap it in an array of one element. Both
  // members hold the same list of wikis.
  reply["lorraWidgetData"] = {{{"mylorra_from_lorra", wikis}, {"subscribed_from_lorra", wikis}}};
  reply["chartrWidgetData"] = {{{"gs.search.result.chartr.personal_databases", workspaces},
                                {"gs.search.result.chartr.shared_databases", workspaces}}};
  reply["websiteWidgetData"] = website;
  reply["staffaWidgetData"] = json::array({staffa});
  // Three plain texts make an array, in the order of the blastr portals: campaigns, subscribers,
  // lists.
  reply["blastrWidgetData"] = {"Campaigns", "Subcribers", "Lists"};
  // Again an array around a single object. "t1000" is the id item 0 gets above, so it matches a
  // listed team when at least one item was asked for.
  reply["vaultoWidgetData"] = {{{"edition", "enterprise"},
                                {"list", teams},
                                {"teamws", teamFolders},
                                {"orgws", json::array({{{"id", "o1"}, {"n", "Org"}}})},
                                {"d", "t1000"}}};
  // An array of five objects with one member each, so a reader has to search the elements for the
  // member it needs. The warm ids point at item 0: portal "1000" and its first department, "0".
  reply["helpaWidgetData"] = {{{"listData", json::object()}},
                              {{"permData", departments}},
                              {{"moduleData", portalModules}},
                              {{"warmIndexData", {{"warmPortalID", "1000"}, {"warmDepartmentID", "0"}}}},
                              {{"portalList", portals}}};
  // dump throws on text that is not valid UTF-8, which cannot happen here because all the words
  // and names are plain ASCII from this code.
  return reply.dump();
}

}  // namespace localkelo
