#include "localkelo/search/SearchSeedData.h"

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <nlohmann/json.hpp>
#include <random>
#include <string_view>

namespace localkelo {
namespace {

using nlohmann::json;

constexpr std::int64_t kNewestTime = 1'760'000'000'000;
constexpr std::int64_t kMillisecondsPerHour = 3'600'000;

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
  explicit TextSource(const std::string& query) : query_(query) {}

  // `count` words, the query among them as a real match would have it; now and then an escaped
  // ampersand, as the server sends texts.
  std::string words(int count) {
    std::string text;
    const int queryAt = static_cast<int>(next(static_cast<std::uint32_t>(count)));
    for (int word = 0; word < count; ++word) {
      if (!text.empty()) text += next(8) == 0 ? " &amp; " : " ";
      text += word == queryAt ? std::string_view(query_) : pick(kWords);
    }
    return text;
  }
  std::string firstName() { return std::string(pick(kFirstNames)); }
  std::string lastName() { return std::string(pick(kLastNames)); }
  std::string email(const std::string& name) { return name + "." + lastName() + "@example.test"; }
  std::string digits(std::uint32_t below) { return std::to_string(next(below)); }
  std::int64_t time(int index) {
    return kNewestTime - index * kMillisecondsPerHour - static_cast<std::int64_t>(next(kMillisecondsPerHour));
  }
  std::uint32_t next(std::uint32_t below) { return static_cast<std::uint32_t>(random_() % below); }

 private:
  template <std::size_t Count>
  std::string_view pick(const std::array<std::string_view, Count>& list) {
    return list[next(Count)];
  }

  std::string query_;
  std::minstd_rand random_{20240601};
};

struct ServiceSeed {
  std::function<json(TextSource&, int index)> record;
  std::function<json(TextSource&)> metaData;
};

json noMetaData(TextSource&) { return json::object(); }

const std::map<std::string, ServiceSeed>& serviceSeeds() {
  static const std::map<std::string, ServiceSeed> seeds = {
      {"personalContacts",
       {[](TextSource& text, int index) {
          const auto name = text.firstName();
          return json{{"contact_id", std::to_string(300000 + index)},
                      {"account_id", "9"},
                      {"full_name", name + " " + text.lastName()},
                      {"email_address", text.email(name)},
                      {"mobile_number", "+1555" + text.digits(10000000)},
                      {"service", "mail"},
                      {"type_of_contact", "personal"},
                      {"photo", "https://contacts.example.test/photo/" + std::to_string(index)},
                      {"usage_count", text.digits(200)},
                      {"stamp", "s" + text.digits(100000)}};
        },
        noMetaData}},
      {"staffa",
       {[](TextSource& text, int index) {
          const auto first = text.firstName();
          return json{{"id", "E" + std::to_string(index)},
                      {"empid", std::to_string(1000 + index)},
                      {"kuid", std::to_string(700000 + index)},
                      {"photo", "https://people.example.test/photo/" + std::to_string(index)},
                      {"issameorg", "true"},
                      {"empFname", first},
                      {"empLname", text.lastName()},
                      {"mailid", text.email(first)},
                      {"extn", text.digits(9000)},
                      {"mobile", "+1555" + text.digits(10000000)},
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
          return json{{"message_id", std::to_string(900000 + index)},
                      {"account_id", "17"},
                      {"subject", text.words(7)},
                      {"sender_name", sender + " " + text.lastName()},
                      {"folder_name", "Inbox"},
                      {"folder_id", "3"},
                      {"from_address", text.email(sender)},
                      {"mail_summary", text.words(30)},
                      {"received_time", text.time(index)},
                      {"is_mail_unread", text.next(3) == 0},
                      {"has_attachment", text.next(4) == 0}};
        },
        [](TextSource&) {
          return json{{"mail_account", {{"emailAddr", "me@example.test"}, {"displayName", "Work"}}}};
        }}},
      {"jabbro",
       {[](TextSource& text, int index) {
          return json{{"chid", "CT_" + std::to_string(index % 5)},
                      {"ctype", "8"},
                      {"time", std::to_string(text.time(index))},
                      {"channeltype", "4"},
                      {"sender", std::to_string(700000 + index)},
                      {"sender_name", text.firstName()},
                      {"message", text.words(18)},
                      {"fname", "notes-" + std::to_string(index) + ".pdf"},
                      {"fcomment", text.words(5)}};
        },
        [](TextSource& text) {
          json channels = json::object();
          for (int channel = 0; channel < 5; ++channel) {
            channels["CT_" + std::to_string(channel)] = {{"pcount", text.digits(40)},
                                                         {"title", text.words(2)}};
          }
          return json{{"total_no_of_results", 120}, {"chidVsMeta", channels}};
        }}},
      {"vaulto",
       {[](TextSource& text, int index) {
          const bool folder = index % 6 == 0;
          return json{{"documentName", text.words(4)},
                      {"documentId", "doc" + std::to_string(index)},
                      {"time", std::to_string(text.time(index))},
                      {"author", text.firstName()},
                      {"folderId", "f" + text.digits(50)},
                      {"teamId", "t1"},
                      {"downloadURL", "https://vault.example.test/doc" + std::to_string(index)},
                      {"icon", folder ? "folder" : "spreadsheet"},
                      {"isFolder", folder ? "true" : "false"},
                      {"type", folder ? "folder" : "file"},
                      {"serviceType", "drive"}};
        },
        noMetaData}},
      {"tribo",
       {[](TextSource& text, int index) {
          return json{{"id", std::to_string(100000 + index)},
                      {"title", text.words(9)},
                      {"pname", text.words(2)},
                      {"url", "https://social.example.test/p/" + std::to_string(index)},
                      {"author", text.firstName()},
                      {"kuid", std::to_string(700000 + index)},
                      {"streamModifiedTime", std::to_string(text.time(index))},
                      {"hasAttach", index % 3 == 0 ? "true" : "false"},
                      {"type", index % 2 == 0 ? "BLOG" : "FORUMS"}};
        },
        [](TextSource&) {
          return json{{"network_id", "n1"}, {"network_name", "Example Network"}};
        }}},
      {"documents",
       {[](TextSource& text, int index) {
          return json{{"document_id", "d" + std::to_string(index)},
                      {"document_name", text.words(5)},
                      {"author", text.firstName()},
                      {"document_type", "writer"},
                      {"service", "docs"},
                      {"file_extension", "docx"},
                      {"last_modified_time", text.time(index)}};
        },
        noMetaData}},
      {"salix",
       {[](TextSource& text, int index) {
          const auto name = text.firstName();
          return json{{"id", std::to_string(5000000 + index)},
                      {"mod", "Leads"},
                      {"Full_Name", name + " " + text.lastName()},
                      {"Phone", "+1555" + text.digits(10000000)},
                      {"Mobile", "+1555" + text.digits(10000000)},
                      {"Email", text.email(name)},
                      {"Lead_Source", "Webinar"},
                      {"Status", "Open"}};
        },
        [](TextSource&) {
          return json{{"module_name", "Leads"},
                      {"modules_metadata",
                       {{"Leads",
                         {{"mand_col", "Last_Name"},
                          {"search_data_type_columns", {{"Phone", "phone"}, {"Email", "email"}}}}}}}};
        }}},
      {"helpa",
       {[](TextSource& text, int index) {
          const auto name = text.firstName();
          return json{{"entity_id", 550000 + index},
                      {"module_id", "1"},
                      {"CREATEDTIME", std::to_string(text.time(index))},
                      {"CASESUBJECT", text.words(8)},
                      {"CONTACTNAME", name + " " + text.lastName()},
                      {"STATUS", "Open"},
                      {"DEP_ID", "12"},
                      {"EMAIL", text.email(name)},
                      {"MODE", "Email"}};
        },
        [](TextSource&) {
          return json{{"department_id", "12"},
                      {"department_name", "Support"},
                      {"portal_id", "p1"},
                      {"portal_name", "Example Desk"}};
        }}},
      {"buildr",
       {[](TextSource& text, int index) {
          return json{{"aId", std::to_string(4200 + index)},
                      {"lN", "app-" + std::to_string(index)},
                      {"aN", text.words(3)},
                      {"auth", text.firstName()},
                      {"kuid", std::to_string(700000 + index)},
                      {"cg", "3"},
                      {"time", "2025-10-0" + std::to_string(1 + index % 9) + " 10:00:00.000"},
                      {"sN", "ops"}};
        },
        noMetaData}},
      {"chartr",
       {[](TextSource& text, int index) {
          const auto author = text.firstName();
          return json{{"vId", std::to_string(50100 + index)},
                      {"vN", text.words(4)},
                      {"ty", "Report"},
                      {"mT", std::to_string(text.time(index))},
                      {"auth", author},
                      {"mKUID", 700000 + index},
                      {"mBy", text.email(author)}};
        },
        [](TextSource&) {
          return json{{"workspace_id", "7"}, {"workspace_name", "Sales"}};
        }}},
      {"lorra",
       {[](TextSource& text, int index) {
          return json{{"lorra_id", "12"}, {"page_id", std::to_string(3450 + index)}, {"page", text.words(6)}};
        },
        [](TextSource&) {
          return json{{"lorra_id", 12}, {"lorra_name", "Handbook"}};
        }}},
      {"website",
       {[](TextSource& text, int index) {
          return json{{"title", text.words(6)},
                      {"sm", "<p>" + text.words(25) + "</p>"},
                      {"article_id", "A" + std::to_string(index)},
                      {"path", "/help/article-" + std::to_string(index)},
                      {"service_name", "accounts"},
                      {"callout_supported_page", "1"}};
        },
        [](TextSource&) {
          return json{{"rD", "render.help.example.test"},
                      {"oD", "open.help.example.test"},
                      {"pId", "P1"},
                      {"total_no_of_results", 120}};
        }}},
      {"blastr",
       {[](TextSource& text, int index) {
          return json{{"campaign_created_time", std::to_string(text.time(index))},
                      {"created_time", std::to_string(text.time(index))},
                      {"contacts_id", std::to_string(42 + index)},
                      {"campaigntype", "1"},
                      {"campaign_key", "ck" + std::to_string(index)},
                      {"campaign_status", "sent"},
                      {"email_name", text.words(4)},
                      {"campaign_preview", "https://campaigns.example.test/" + std::to_string(index)}};
        },
        [](TextSource&) {
          return json{{"module_id", "2"}};
        }}},
      {"rereverov",
       {[](TextSource& text, int index) {
          const auto name = text.firstName();
          return json{{"rereverov_id", "12"},
                      {"object_id", std::to_string(5500 + index)},
                      {"title", text.words(7)},
                      {"summary", text.words(28)},
                      {"rereverov_name", "Intranet"},
                      {"url", "https://intranet.example.test/" + std::to_string(index)},
                      {"wikiname", "Handbook"},
                      {"wikiid", "3"},
                      {"docid", std::to_string(index)},
                      {"wikicatid", "5"},
                      {"ks_preview_type", "2"},
                      {"contact_name", name},
                      {"location", "B1"},
                      {"telephone_no", text.digits(100000)},
                      {"ks_index_time", "2025-10-01"},
                      {"category_type", "page"},
                      {"description", text.words(12)},
                      {"ks_doc_type", "pdf"},
                      {"ksoid", "o1"},
                      {"department", "Engineering"},
                      {"category", "docs"},
                      {"email", text.email(name)}};
        },
        [](TextSource&) {
          return json{{"account_id", "acc1"}};
        }}},
  };
  return seeds;
}

}  // namespace

const std::vector<std::string>& SearchSeedData::services() {
  static const std::vector<std::string> keys = {
      "personalContacts", "staffa", "quillos", "jabbro",  "vaulto", "tribo",    "documents", "salix", "helpa",
      "buildr",           "chartr", "lorra",   "website", "blastr", "rereverov"};
  return keys;
}

std::string SearchSeedData::resultPage(const std::string& query, int resultsPerService) {
  TextSource text(query);
  json results = json::object();
  for (const auto& service : services()) {
    const auto& seed = serviceSeeds().at(service);
    json records = json::array();
    for (int index = 0; index < resultsPerService; ++index) records.push_back(seed.record(text, index));
    results[service] = {{"results", std::move(records)}, {"meta_data", seed.metaData(text)}};
  }
  return json{{"results", std::move(results)}}.dump();
}

std::string SearchSeedData::widgetData(int itemsPerService) {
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
  json accounts = json::array(), orgs = json::array(), orgModules = json::object(), salix = json::array(),
       tribo = json::array(), rereverov = json::array(), wikis = json::array(), workspaces = json::array(),
       website = json::array(), staffa = json::object(), teams = json::array(), teamFolders = json::object(),
       portals = json::array(), departments = json::object(), portalModules = json::object();
  for (int item = 0; item < itemsPerService; ++item) {
    const auto id = std::to_string(1000 + item);
    json folders = json::array(), labels = json::array(), connectors = json::array(),
         vaultoFolders = json::array(), portalDepartments = json::array();
    for (int inner = 0; inner < kPerItem; ++inner) {
      const auto innerID = std::to_string(item * kPerItem + inner);
      folders.push_back(innerID + "," + text.words(2));
      labels.push_back({{"ID", innerID}, {"NAME", text.words(1)}, {"COLOR", "#3366ff"}});
      connectors.push_back({{"rereverov_id", innerID}, {"display_name", text.words(2)}});
      vaultoFolders.push_back({{"id", "f" + innerID}, {"n", text.words(2)}});
      portalDepartments.push_back({{"id", innerID}, {"name", text.words(2)}});
    }
    accounts.push_back({{"accountId", id},
                        {"emailAddr", text.email(text.firstName())},
                        {"accountType", "1"},
                        {"displayName", text.words(2)},
                        {"isDefault", item == 0},
                        {"fArr", folders},
                        {"lArr", labels}});
    orgs.push_back({{"id", id}, {"n", text.words(3)}, {"isdefault", item == 0 ? "true" : "false"}});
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
    teamFolders["t" + id] = vaultoFolders;
    portals.push_back({{"id", id}, {"name", text.words(2)}, {"isDefault", item == 0}});
    departments[id] = portalDepartments;
    portalModules[id] = {{"1", "Tickets"}, {"2", "Contacts"}, {"3", "Tasks"}};
  }
  reply["quillosWidgetData"] = accounts;
  reply["ledgrWidgetData"] = {orgs, orgModules};
  reply["billrWidgetData"] = {orgs, orgModules};
  reply["salixWidgetData"] = salix;
  reply["triboWidgetData"] = tribo;
  reply["rereverovWidgetData"] = rereverov;
  reply["lorraWidgetData"] = {{{"mylorra_from_lorra", wikis}, {"subscribed_from_lorra", wikis}}};
  reply["chartrWidgetData"] = {{{"gs.search.result.chartr.personal_databases", workspaces},
                                {"gs.search.result.chartr.shared_databases", workspaces}}};
  reply["websiteWidgetData"] = website;
  reply["staffaWidgetData"] = {staffa};
  reply["blastrWidgetData"] = {"Campaigns", "Subcribers", "Lists"};
  reply["vaultoWidgetData"] = {{{"edition", "enterprise"},
                                {"list", teams},
                                {"teamws", teamFolders},
                                {"orgws", json::array({{{"id", "o1"}, {"n", "Org"}}})},
                                {"d", "t1000"}}};
  reply["helpaWidgetData"] = {{{"listData", json::object()}},
                              {{"permData", departments}},
                              {{"moduleData", portalModules}},
                              {{"warmIndexData", {{"warmPortalID", "1000"}, {"warmDepartmentID", "0"}}}},
                              {{"portalList", portals}}};
  return reply.dump();
}

}  // namespace localkelo
