#include "localkelo/search/SampleSearchData.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

struct SampleAccount {
  const char* kuid;
  const char* email;
  const char* firstName;
  const char* lastName;
  int firstContact;
  // Whether the account also searches its chats and its books, whose records the filters tell apart.
  bool chatsAndBooks;
  // Whether the account also searches its organisation's intranet, whose stored files the search
  // server serves.
  bool intranet;
};

const std::vector<SampleAccount> kSampleAccounts = {
    {"1001", "asha@kelo.test", "Asha", "Rao", 500000, false, false},
    {"1002", "ravi@kelo.test", "Ravi", "Kumar", 600000, true, true}};
const std::vector<std::string> kSampleFirstNames = {"Meera", "Arjun",     "Kavya",   "Rohan",
                                                    "Divya", "Vikram",    "Ananya",  "Karthik",
                                                    "Priya", "Siddharth", "Lakshmi", "Nikhil"};
const std::vector<std::string> kSampleLastNames = {"Iyer", "Menon", "Shah", "Nair"};

// The word every seeded record's title holds.
constexpr const char* kSampleTopic = "report";

// Records of each service the sample accounts search, per portal for those with several.
struct SampleService {
  const char* service;
  int recordsPerPortal;
};

const std::vector<SampleService> kSampleServices = {
    {"personalContacts", 20}, {"quillos", 30}, {"helpa", 12}, {"tribo", 60}, {"salix", 20}, {"lorra", 8}};

using std::chrono::February;
using std::chrono::March;
using namespace std::chrono_literals;

// The days each chat module's records were sent on, two records a day.
constexpr std::size_t kSampleChatDays = 4;
struct SampleChatModule {
  const char* moduleId;
  std::array<std::chrono::year_month_day, kSampleChatDays> days;
};

const std::array<SampleChatModule, 2> kSampleChatModules = {
    {{SampleSearchData::kChatModules[0],
      {2020y / February / 20, 2020y / February / 27, 2020y / March / 1, 2020y / March / 5}},
     {SampleSearchData::kChatModules[1],
      {2020y / February / 26, 2020y / February / 29, 2020y / March / 3, 2020y / March / 6}}}};
constexpr std::size_t kSampleChatsADay = 2;
constexpr int kSampleBookRecordsPerOrganisation = 6;
constexpr int kSampleHelpArticles = 6;
// One of each kind of intranet record, and one of none.
constexpr int kSampleIntranetRecords = 9;
constexpr const char* kChatModuleKey = "moduleId";
constexpr const char* kOrganisationKey = "ledgr_org_id";

// The seeded reply's blocks, for the account and a few services the app searches: two mail
// accounts and three help-desk portals, one network and one wiki.
nlohmann::json sampleWidgetJSON(const SampleAccount& account) {
  auto reply = nlohmann::json::parse(SearchSeedData::widgetData(2));
  reply["triboWidgetData"] = nlohmann::json::array({reply["triboWidgetData"][0]});
  reply["lorraWidgetData"][0]["subscribed_from_lorra"] = nlohmann::json::array();
  auto& helpaPortals = reply["helpaWidgetData"][4]["portalList"];
  helpaPortals.push_back({{"id", "1002"}, {"name", "Field service"}, {"isDefault", false}});
  reply["helpaWidgetData"][1]["permData"]["1002"] = nlohmann::json::array();
  reply["helpaWidgetData"][2]["moduleData"]["1002"] = {{"1", "Tickets"}};
  reply["serviceList"] = {"personalContacts", "quillos", "helpa", "tribo", "salix", "lorra"};
  // Departments the filter screen lists, one of two words.
  reply["staffaWidgetData"] = {{{"1000", SampleSearchData::kDepartment}, {"1001", "Support"}}};
  if (account.chatsAndBooks) {
    reply["serviceList"].push_back("jabbro");
    reply["serviceList"].push_back("ledgr");
    reply["serviceList"].push_back("staffa");
    reply["serviceList"].push_back("website");
    // Of the two organisations the search server has records of, the user belongs to the first.
    auto& organisations = reply["ledgrWidgetData"];
    organisations[0] = nlohmann::json::array({organisations[0][0]});
    const auto listed = organisations[0][0]["id"].get<std::string>();
    organisations[1] = {{listed, organisations[1][listed]}};
  }
  if (account.intranet) reply["serviceList"].push_back("rereverov");
  if (account.chatsAndBooks) reply["serviceList"].push_back("blastr");
  reply["currentUserInfo"] = {{"userKUID", std::stoll(account.kuid)},
                              {"userKOID", 9001},
                              {"email", account.email},
                              {"firstName", account.firstName},
                              {"lastName", account.lastName},
                              {"displayName", std::string(account.firstName) + " " + account.lastName},
                              {"country", "IN"},
                              {"language", "en"},
                              {"timezone", "Asia/Kolkata"},
                              {"gender", "f"}};
  return reply;
}

std::vector<std::string> idsOf(const nlohmann::json& list, const char* member) {
  std::vector<std::string> ids;
  for (const auto& item : list) ids.push_back(item.at(member).get<std::string>());
  return ids;
}

// Chats of the two modules, alternately, each module's oldest first.
std::vector<SearchCorpus::Portal> sampleChats(SeedBlocks& blocks) {
  constexpr const char* kService = "jabbro";
  constexpr auto kCount = kSampleChatModules.size() * kSampleChatDays * kSampleChatsADay;
  auto chats = CorpusRecords::forService(blocks, kService, {}, static_cast<int>(kCount));
  auto& records = chats.front().records;
  for (std::size_t index = 0; index < records.size(); ++index) {
    const auto& module = kSampleChatModules[index % kSampleChatModules.size()];
    records[index].facets[kChatModuleKey] = std::string(module.moduleId);
    const std::chrono::sys_days day = module.days[index / kSampleChatModules.size() / kSampleChatsADay];
    const auto sent =
        std::chrono::sys_time<std::chrono::milliseconds>(day + 12h - std::chrono::minutes(index));
    CorpusRecords::setTime(kService, records[index], sent.time_since_epoch().count());
  }
  return chats;
}

// Invoices and the like of two organisations, alternately, as one block.
std::vector<SearchCorpus::Portal> sampleBooks(SeedBlocks& blocks, const nlohmann::json& organisations) {
  const std::vector<std::string> ids = {organisations[0].at("id").get<std::string>(),
                                        organisations[1].at("id").get<std::string>()};
  auto books = CorpusRecords::forService(blocks, "ledgr", {},
                                         kSampleBookRecordsPerOrganisation * static_cast<int>(ids.size()));
  auto& records = books.front().records;
  for (std::size_t index = 0; index < records.size(); ++index) {
    records[index].facets[kOrganisationKey] = ids[index % ids.size()];
  }
  return books;
}

// What a callout of a sample record shows: its title, an image of the social intranet (served to the
// user's token) and a link out of the page.
std::string sampleCalloutBody(const std::string& title, const std::string& link) {
  return "<p>" + title + "</p><p><img src=\"https://" + std::string(LocalKelo::kCalloutImageHost) +
         SampleSearchData::kCalloutImagePath + "?id=1\"></p><p><a href=\"" + link + "\">" +
         SampleSearchData::kCalloutLinkText + "</a></p>";
}

Response calloutAnswer(const nlohmann::json& record) {
  Response answer;
  answer.body = platform::JSONText::of(record);
  return answer;
}

// A stored or attached file, a page served under the name given.
Response sampleFile(const std::string& name, const std::string& text) {
  Response file;
  file.body = "<p>" + text + "</p>";
  file.contentType = "text/html";
  file.headers.emplace_back("Content-Disposition", "attachment; filename=\"" + name + "\"");
  return file;
}

// Tickets and solutions carry their portal, and both open as callouts; the desk's other records
// (contacts, accounts) open as cards.
void seedHelpaCallouts(SearchService& service, std::vector<SearchCorpus::Portal>& portals) {
  for (auto& portal : portals) {
    for (auto& record : portal.records) {
      auto item = nlohmann::json::parse(record.json);
      item["KSOID"] = portal.id;
      record.json = item.dump();
      const auto module = item.value("module_id", std::string());
      const auto id = std::to_string(item.value("entity_id", 0));
      const auto body =
          sampleCalloutBody(item.value("CASESUBJECT", item.value("SOLUTIONTITLE", std::string())),
                            "https://desk.kelo.test/portal/" + portal.id + "/" + id);
      if (module == "1") {
        service.setCalloutReply(
            "helpa", {id, module},
            calloutAnswer(
                {{"actualContent", body}, {"result", {{"Case Owner", SampleSearchData::kCalloutOwner}}}}));
      } else if (module == "2") {
        service.setCalloutReply("helpa", {id, module},
                                calloutAnswer({{"result",
                                                {{"Answer", body},
                                                 {"Department", SampleSearchData::kCalloutOwner},
                                                 {"Created By", SampleSearchData::kCalloutOwner}}}}));
      }
    }
  }
}

// A mail's callout names two recipients, a copy and a blind copy; a mail the search marks with
// files lists two, the first of which the server serves.
void seedQuilloCallouts(SearchService& service, std::vector<SearchCorpus::Portal>& portals) {
  for (auto& portal : portals) {
    for (auto& record : portal.records) {
      auto item = nlohmann::json::parse(record.json);
      item["account_id"] = portal.id;
      record.json = item.dump();
      const auto id = item.value("message_id", std::string());
      nlohmann::json reply = {{"content", sampleCalloutBody(record.title, "https://mail.kelo.test/" + id)},
                              {"to", SampleSearchData::kMailTo},
                              {"cc", SampleSearchData::kMailCc},
                              {"bcc", SampleSearchData::kMailBcc}};
      if (item.value("has_attachment", false)) {
        const auto minutes = SampleSearchData::kMailFilePrefix + id + ".html";
        reply["attach_info"] = {{{"i", "1"}, {"n", minutes}, {"s", "2048"}},
                                {{"i", "2"}, {"n", "budget.xlsx"}, {"s", "1048576"}}};
        service.setAttachmentReply(id, portal.id, minutes, "1", sampleFile(minutes, record.title));
      }
      service.setCalloutReply("quillos", {id, portal.id}, calloutAnswer(reply));
    }
  }
}

// The contacts host serves `png` as the photo of the person `id`.
void servePhoto(SearchService& service, const std::string& id, std::span<const std::uint8_t> png) {
  Response picture;
  picture.body.assign(png.begin(), png.end());
  picture.contentType = "image/png";
  service.setContactPhotoReply(id, std::move(picture));
}

// Small PNG photo of one colour, the comment authors'.
const std::uint8_t kCommentAuthorPhoto[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b,
    0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xd0,
    0xeb, 0x0e, 0xc7, 0x8a, 0x18, 0x86, 0x96, 0x04, 0x00, 0x88, 0x0e, 0x44, 0x01, 0xe9, 0x4c,
    0x9c, 0xc5, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

// A post's callout has two comments, the first with a link out of the page by an author whose photo
// the contacts host serves, the second by no one known; a post the search marks with files lists
// one, which the social intranet serves. The network's id is the widget data's, a number the
// callouts send.
void seedTriboCallouts(SearchService& service, std::vector<SearchCorpus::Portal>& portals,
                       const nlohmann::json& network) {
  const auto networkID = network.at("soid").get<std::string>();
  servePhoto(service, SampleSearchData::kCommentAuthorKUID, kCommentAuthorPhoto);
  for (auto& portal : portals) {
    auto metaData = nlohmann::json::parse(portal.metaData.empty() ? "{}" : portal.metaData);
    metaData["network_id"] = networkID;
    portal.metaData = metaData.dump();
    for (const auto& record : portal.records) {
      const auto item = nlohmann::json::parse(record.json);
      const auto id = item.value("id", std::string());
      nlohmann::json reply = {
          {"content", sampleCalloutBody(record.title,
                                        std::string("https://") + LocalKelo::kCalloutImageHost + "/p/" + id)},
          {"comment",
           {{{"id", "1"},
             {"content", "<p>Agreed. <a href=\"https://" + std::string(LocalKelo::kCalloutImageHost) + "/c/" +
                             id + "\">" + SampleSearchData::kCommentLinkText + "</a></p>"},
             {"name", SampleSearchData::kCommentAuthor},
             {"kuid", SampleSearchData::kCommentAuthorKUID},
             {"time", "2 hours ago"}},
            {{"id", "2"},
             {"content", "<p>Thanks for sharing.</p>"},
             {"name", "Guest"},
             {"time", "1 hour ago"}}}}};
      if (item.value("hasAttach", std::string()) == "true") {
        const auto name = SampleSearchData::kPostFilePrefix + id + ".html";
        reply["attachments"] = {{{"fileId", id}, {"name", name}, {"size", "12 KB"}}};
        service.setTriboAttachmentReply(id, networkID, sampleFile(name, record.title));
      }
      service.setCalloutReply("tribo", {id}, calloutAnswer(reply));
    }
  }
}

// The intranet's records whose kind is a stored file, with an organisation, serve that file: a page
// under a name of its own.
void seedIntranetDocuments(SearchService& service, const std::vector<SearchCorpus::Portal>& portals) {
  for (const auto& portal : portals) {
    for (const auto& record : portal.records) {
      const auto item = nlohmann::json::parse(record.json);
      const auto kind = item.value("ks_preview_type", std::string());
      if (!item.contains("ksoid") || (kind != "1" && kind != "4" && kind != "6")) continue;
      const auto object = item.value("object_id", std::string());
      service.setRereverovDocument(
          item.value("ksoid", std::string()), object, item.value("rereverov_id", std::string()),
          sampleFile(SampleSearchData::kDocumentNamePrefix + object + ".html", record.title));
    }
  }
}

// The intranet's departments name their Tribo group, Jabbro channel and support address.
void addDepartmentLinks(std::vector<SearchCorpus::Portal>& portals) {
  for (auto& portal : portals) {
    for (auto& record : portal.records) {
      auto item = nlohmann::json::parse(record.json);
      if (item.value("ks_preview_type", std::string()) != SampleSearchData::kDepartmentPreviewType) continue;
      item["tribogroup"] = SampleSearchData::kDepartmentTriboGroup;
      item["jabbrochannel"] = SampleSearchData::kDepartmentJabbroChannel;
      item["supportmailalias"] = "support@kelo.test";
      record.json = item.dump();
    }
  }
}

// A photo of one colour, served by the contacts host.
const std::uint8_t kEmployeePhoto[] = {
    0x89, 0x50, 0x4e, 0x47, 0x0d, 0x0a, 0x1a, 0x0a, 0x00, 0x00, 0x00, 0x0d, 0x49, 0x48, 0x44,
    0x52, 0x00, 0x00, 0x00, 0x08, 0x00, 0x00, 0x00, 0x08, 0x08, 0x02, 0x00, 0x00, 0x00, 0x4b,
    0x6d, 0x29, 0xdc, 0x00, 0x00, 0x00, 0x11, 0x49, 0x44, 0x41, 0x54, 0x78, 0xda, 0x63, 0xd0,
    0xa8, 0x38, 0x81, 0x15, 0x31, 0x0c, 0x2d, 0x09, 0x00, 0x02, 0xd5, 0x5a, 0x01, 0xb9, 0x7e,
    0xe4, 0xb3, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4e, 0x44, 0xae, 0x42, 0x60, 0x82};

constexpr std::int64_t kSampleNewestTime = 1'760'000'000'000;

// Ravi's HR service finds a colleague, who is in, and Ravi himself, who is out; the contacts host
// serves both photos. Every title holds the topic.
std::vector<SearchCorpus::Portal> sampleEmployees(SearchService& service) {
  struct Employee {
    const char* kuid;
    const char* first;
    const char* last;
    const char* designation;
    const char* mobile;
    const char* mail;
    bool available;
  };
  const Employee employees[] = {
      {SampleSearchData::kColleagueKUID, "Nisha", "Verma", "Report Analyst", "+91 98400 12345",
       "nisha@kelo.test", true},
      {"1002", "Ravi", "Kumar", "Report Lead", "+91 98400 67890", "ravi@kelo.test", false},
  };
  SearchCorpus::Portal portal;
  int index = 0;
  for (const auto& person : employees) {
    const std::string first = person.first;
    const std::string photo = std::string(SampleSearchData::kContactPhotoURL) + person.kuid;
    const nlohmann::json record{{"id", "E" + std::to_string(index)},
                                {"empid", std::to_string(2100 + index)},
                                {"kuid", person.kuid},
                                {"photo", photo},
                                {"issameorg", "true"},
                                {"empFname", first},
                                {"empLname", person.last},
                                {"mailid", person.mail},
                                {"extn", std::to_string(4021 + index)},
                                {"mobile", person.mobile},
                                {"deptname", SampleSearchData::kDepartment},
                                {"location", "Block A"},
                                {"desgname", person.designation},
                                {"reportFname", "Tara"},
                                {"reportLname", "Singh"},
                                {"reportpkid", "77"},
                                {"deptmail", "sales@kelo.test"}};
    SearchCorpus::Record made;
    made.title = first + " " + person.last + " " + person.designation;
    made.json = record.dump();
    CorpusRecords::setTime("staffa", made, kSampleNewestTime - index * 3'600'000);
    portal.records.push_back(std::move(made));
    servePhoto(service, person.kuid, kEmployeePhoto);
    Response availability;
    availability.body = platform::JSONText::of(nlohmann::json{{"isUserAvailable", person.available}});
    service.setServiceDataReply("fetchUserAvailability", person.kuid, std::move(availability));
    ++index;
  }
  return {portal};
}

void seedLorraCallouts(SearchService& service, const std::vector<SearchCorpus::Portal>& portals) {
  for (const auto& portal : portals) {
    for (const auto& record : portal.records) {
      const auto id = nlohmann::json::parse(record.json).value("page_id", std::string());
      service.setCalloutReply(
          "lorra", {id},
          calloutAnswer({{"actualContent", sampleCalloutBody(record.title, "https://wiki.kelo.test/" + id)},
                         {"wsName", SampleSearchData::kCalloutWorkspace}}));
    }
  }
}

// Each article of the help site answers its callout with its page.
void seedHelpArticleCallouts(SearchService& service, const std::vector<SearchCorpus::Portal>& portals) {
  for (const auto& portal : portals) {
    for (const auto& record : portal.records) {
      const auto item = nlohmann::json::parse(record.json);
      service.setCalloutReply(
          "website", {item.value("article_id", std::string())},
          calloutAnswer(
              {{"answer", sampleCalloutBody(record.title, std::string("https://") + LocalKelo::kHelpSiteHost +
                                                              item.value("path", std::string()))}}));
    }
  }
}

// A Salix record's callout: its name under the module's title label and its phone and mail as
// the important fields, its other texts (underscores read as spaces) and its owner as the others.
void seedSalixCallouts(SearchService& service, const std::vector<SearchCorpus::Portal>& portals) {
  static const std::map<std::string, std::string> kTitleLabels = {
      {"Leads", "Full Name"}, {"Contacts", "Full Name"}, {"Deals", "Potential Name"}};
  static const std::vector<std::string> kNameMembers = {"Last_Name", "Deal_Name", "Subject", "Pet_Name"};
  static const std::vector<std::string> kContactMembers = {"Phone", "Mobile", "Email"};
  for (const auto& portal : portals) {
    for (const auto& record : portal.records) {
      const auto item = nlohmann::json::parse(record.json);
      const auto module = item.value("mod", std::string());
      const auto label = kTitleLabels.find(module);
      nlohmann::json important = nlohmann::json::object();
      nlohmann::json others = {{"Record Owner", SampleSearchData::kCalloutOwner}};
      bool named = false;
      for (const auto& [member, value] : item.items()) {
        if (member == "id" || member == "mod" || !value.is_string()) continue;
        const bool isName =
            !named && std::find(kNameMembers.begin(), kNameMembers.end(), member) != kNameMembers.end();
        if (isName) {
          important[label == kTitleLabels.end() ? "Name" : label->second] = value;
          named = true;
        } else if (std::find(kContactMembers.begin(), kContactMembers.end(), member) !=
                   kContactMembers.end()) {
          important[member] = value;
        } else {
          auto spaced = member;
          std::replace(spaced.begin(), spaced.end(), '_', ' ');
          others[spaced] = value;
        }
      }
      service.setCalloutReply("salix", {item.value("id", std::string()), module},
                              calloutAnswer({{"impFields", important}, {"extraFields", others}}));
    }
  }
}

// One mailing-campaign record of a module ("1" campaigns, "2" subscribers, "3" lists), found by
// `title`, and the callout that `identifier` asks for.
struct SampleBlastrRecord {
  const char* module;
  std::string title;
  nlohmann::json item;
  std::string identifier;
  nlohmann::json callout;
};

constexpr std::int64_t kSampleCampaignTime = 1'760'000'000'000;

std::vector<SampleBlastrRecord> sampleBlastrRecords() {
  const std::string topic = SampleSearchData::kCampaignTopic;
  const std::string preview = std::string(LocalKelo::kCampaignPreviewHost) +
                              SearchService::kCampaignPreviewPath +
                              "?key=" + SampleSearchData::kPreviewCampaignKey;
  const auto time = std::to_string(kSampleCampaignTime);
  return {
      {"1",
       "Spring " + topic,
       {{"campaign_key", SampleSearchData::kPreviewCampaignKey},
        {"campaigntype", "regular"},
        {"campaign_status", "Sent"},
        {"email_name", "Spring " + topic},
        {"campaign_preview", preview}},
       SampleSearchData::kPreviewCampaignKey,
       {{"ES", "Spring " + topic},
        {"SN", "Ravi Kumar"},
        {"EF", "news@kelo.test"},
        {"MT", time},
        {"LMT", time}}},
      {"1",
       "Autumn " + topic + " draft",
       {{"campaign_key", "7102"}, {"campaigntype", "regular"}, {"email_name", "Autumn " + topic + " draft"}},
       "7102",
       {{"ES", "Autumn " + topic + " draft"}, {"RT", "ravi@kelo.test"}}},
      {"2",
       "Meera Iyer " + topic,
       {{"firstname", "Meera"}, {"lastname", "Iyer"}, {"contact_email", "meera.iyer@kelo.test"}},
       "meera.iyer@kelo.test",
       {{"CN", "Kelo Labs"},
        {"JT", "Editor"},
        {"MO", "+91 98450 12345"},
        {"SE", "meera@mail.kelo.test"},
        {"CI", "Bengaluru"},
        {"TH", "https://social.kelo.test/meera"}}},
      {"2",
       "Arjun Menon " + topic,
       {{"firstname", "Arjun"}, {"lastname", "Menon"}, {"contact_email", "arjun.menon@kelo.test"}},
       "arjun.menon@kelo.test",
       {{"CO", "India"}}},
      {"3",
       "Monthly " + topic + " readers",
       {{"listname", "Monthly " + topic + " readers"}, {"owner", "Ravi Kumar"}, {"listkey", "lk301"}},
       "lk301",
       {{"CS",
         {{"no_of_active", 120},
          {"no_of_bounce", 3},
          {"schedule_count", 1},
          {"sent_count", 14},
          {"no_of_unsub", 5}}}}},
      {"3",
       "Weekly " + topic + " tips",
       {{"listname", "Weekly " + topic + " tips"}, {"owner", "Ravi Kumar"}, {"listkey", "lk302"}},
       "lk302",
       {{"CS", {{"no_of_bounce", 2}}}}},
  };
}

// The account's mailing campaigns, subscribers and lists, one portal per module, with their
// callouts and the first campaign's preview page.
void seedBlastr(SearchService& service, const SampleAccount& account) {
  std::vector<SearchCorpus::Portal> portals;
  int index = 0;
  for (const auto& sample : sampleBlastrRecords()) {
    if (portals.empty() || portals.back().id != sample.module) {
      portals.push_back({sample.module, {}, nlohmann::json{{"module_id", sample.module}}.dump()});
    }
    const auto time = kSampleCampaignTime - index++ * 3'600'000;
    auto item = sample.item;
    item["created_time"] = std::to_string(kSampleCampaignTime);
    // A campaign's row reads its own time member; lists read the shared one.
    if (std::string_view(sample.module) == "1") item["campaign_created_time"] = std::to_string(time);
    SearchCorpus::Record record{sample.title, 0, item.dump()};
    CorpusRecords::setTime("blastr", record, time);
    portals.back().records.push_back(std::move(record));
    service.setCalloutReply("blastr", {sample.identifier}, calloutAnswer(sample.callout));
  }
  service.corpus().setService(account.kuid, "blastr", std::move(portals));
  Response page;
  page.body =
      std::string("<html><body><h1>Spring ") + SampleSearchData::kCampaignTopic + "</h1></body></html>";
  page.contentType = "text/html";
  service.setCampaignPreview(SampleSearchData::kPreviewCampaignKey, std::move(page));
}

// The members of a portal's "meta_data" that name the person's own account of the service, as the
// widget data gives it and the service's tab shows it: a mail portal's mail account, a help-desk
// portal itself, the person's network and wiki. None for other services.
std::optional<nlohmann::json> accountNaming(const std::string& service, const std::string& portalID,
                                            const nlohmann::json& widgetData) {
  const auto withID = [&portalID](const nlohmann::json& list, const char* member) -> const nlohmann::json* {
    for (const auto& item : list) {
      if (item.at(member) == portalID) return &item;
    }
    return nullptr;
  };
  if (service == "quillos") {
    const auto* account = withID(widgetData["quillosWidgetData"], "accountId");
    if (!account) return std::nullopt;
    return nlohmann::json{
        {"mail_account", {{"emailAddr", account->at("emailAddr")}, {"displayName", account->at("displayName")}}}};
  }
  if (service == "helpa") {
    const auto* portal = withID(widgetData["helpaWidgetData"][4]["portalList"], "id");
    if (!portal) return std::nullopt;
    return nlohmann::json{{"portal_id", portal->at("id")}, {"portal_name", portal->at("name")}};
  }
  if (service == "tribo") {
    const auto& network = widgetData["triboWidgetData"][0];
    return nlohmann::json{{"network_id", network.at("soid")}, {"network_name", network.at("name")}};
  }
  if (service == "lorra") {
    const auto& wiki = widgetData["lorraWidgetData"][0]["mylorra_from_lorra"][0];
    return nlohmann::json{{"lorra_id", wiki.at("lorraid")}, {"lorra_name", wiki.at("lorraname")}};
  }
  return std::nullopt;
}

void nameWidgetAccounts(const std::string& service, std::vector<SearchCorpus::Portal>& portals,
                        const nlohmann::json& widgetData) {
  for (auto& portal : portals) {
    const auto naming = accountNaming(service, portal.id, widgetData);
    if (!naming) continue;
    auto metaData = portal.metaData.empty() ? nlohmann::json::object() : nlohmann::json::parse(portal.metaData);
    metaData.merge_patch(*naming);
    portal.metaData = metaData.dump();
  }
}

// The records of the portals the widget data names, in its order, and the callouts of those that
// open as one.
void seedCorpus(SearchService& service, const SampleAccount& account, const nlohmann::json& widgetData,
                SeedBlocks& blocks) {
  auto& corpus = service.corpus();
  const std::map<std::string, std::vector<std::string>> portals = {
      {"quillos", idsOf(widgetData["quillosWidgetData"], "accountId")},
      {"helpa", idsOf(widgetData["helpaWidgetData"][4]["portalList"], "id")}};
  for (const auto& sample : kSampleServices) {
    const auto ids = portals.find(sample.service);
    auto records = CorpusRecords::forService(blocks, sample.service,
                                             ids == portals.end() ? std::vector<std::string>() : ids->second,
                                             sample.recordsPerPortal);
    if (sample.service == std::string("helpa")) seedHelpaCallouts(service, records);
    if (sample.service == std::string("lorra")) seedLorraCallouts(service, records);
    if (sample.service == std::string("salix")) seedSalixCallouts(service, records);
    if (sample.service == std::string("quillos")) seedQuilloCallouts(service, records);
    if (sample.service == std::string("tribo"))
      seedTriboCallouts(service, records, widgetData["triboWidgetData"][0]);
    nameWidgetAccounts(sample.service, records, widgetData);
    corpus.setService(account.kuid, sample.service, std::move(records));
  }
  if (account.intranet) {
    auto intranet = CorpusRecords::forService(blocks, "rereverov", {}, kSampleIntranetRecords);
    seedIntranetDocuments(service, intranet);
    addDepartmentLinks(intranet);
    corpus.setService(account.kuid, "rereverov", std::move(intranet));
  }
  if (!account.chatsAndBooks) return;
  corpus.setService(account.kuid, "jabbro", sampleChats(blocks));
  corpus.setService(account.kuid, "staffa", sampleEmployees(service));
  seedBlastr(service, account);
  auto articles = CorpusRecords::forService(blocks, "website", {}, kSampleHelpArticles);
  seedHelpArticleCallouts(service, articles);
  corpus.setService(account.kuid, "website", std::move(articles));
  // Both organisations of the generator's widget data, of which the account's lists only the first.
  corpus.setService(
      account.kuid, "ledgr",
      sampleBooks(blocks, nlohmann::json::parse(SearchSeedData::widgetData(2))["ledgrWidgetData"][0]));
}

std::vector<std::string> sampleContacts(int firstKUID, std::size_t count, std::size_t offset) {
  std::vector<std::string> contacts;
  for (std::size_t index = 0; index < count; ++index) {
    const auto& first = kSampleFirstNames[(index + offset) % kSampleFirstNames.size()];
    const auto& last =
        kSampleLastNames[(index + offset) / kSampleFirstNames.size() % kSampleLastNames.size()];
    contacts.push_back(nlohmann::json{
        {"contact_kuid", std::to_string(firstKUID + static_cast<int>(index))},
        {"first_name", first},
        {"last_name", last},
        {"nick_name", first},
        {"email_id", first + "." + last + "@kelo.test"},
        {"status", "1"},
        {"contact_type",
         "1"}}.dump());
  }
  return contacts;
}

void seedAccounts(SearchService& service, SeedBlocks& blocks) {
  constexpr std::size_t kPersonal = 36;
  constexpr std::size_t kColleagues = 12;
  for (const auto& account : kSampleAccounts) {
    const auto widgetData = sampleWidgetJSON(account);
    Response reply;
    reply.body = platform::JSONText::of(widgetData);
    service.setAccountWidgetData(account.kuid, std::move(reply));
    seedCorpus(service, account, widgetData, blocks);
    service.setAccountContacts(account.kuid, sampleContacts(account.firstContact, kPersonal, 0),
                               sampleContacts(account.firstContact + 1000, kColleagues, kPersonal));
  }
  Response image;
  image.body = SampleSearchData::kCalloutImageBytes;
  image.contentType = "image/png";
  service.setCalloutImage(SampleSearchData::kCalloutImagePath, std::move(image));
}

// The pages the accounts' services take their records from. They are the same at every seed, and
// making them took most of a seed's time, which every test of a shell road with the sample data
// paid: they are made once a process, as far as seeds ask, and read by one seed at a time.
class SampleBlocks {
 public:
  template <typename Use>
  static void use(Use&& use) {
    auto& shared = one();
    std::lock_guard lock(shared.mutex_);
    use(shared.blocks_);
  }

 private:
  static SampleBlocks& one() {
    static SampleBlocks blocks;
    return blocks;
  }

  std::mutex mutex_;
  SeedBlocks blocks_{kSampleTopic};
};

}  // namespace

void SampleSearchData::seed(SearchService& service) {
  SampleBlocks::use([&service](SeedBlocks& blocks) { seedAccounts(service, blocks); });
}

}  // namespace localkelo
