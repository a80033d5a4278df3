#include "localkelo/search/SampleSearchData.h"

#include <nlohmann/json.hpp>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/search/CorpusRecords.h"
#include "localkelo/search/SearchCorpus.h"
#include "localkelo/search/SearchSeedData.h"
#include "localkelo/search/SearchService.h"

namespace localkelo {
namespace {

struct SampleAccount {
  const char* kuid;
  const char* email;
  const char* firstName;
  const char* lastName;
  int firstContact;
  // Whether the account also searches its chats.
  bool chats;
};

const std::vector<SampleAccount> kSampleAccounts = {{"1001", "asha@kelo.test", "Asha", "Rao", 500000, false},
                                                    {"1002", "ravi@kelo.test", "Ravi", "Kumar", 600000, true}};
const std::vector<std::string> kSampleFirstNames = {"Meera", "Arjun", "Kavya", "Rohan", "Divya", "Vikram",
                                              "Ananya", "Karthik", "Priya", "Siddharth", "Lakshmi", "Nikhil"};
const std::vector<std::string> kSampleLastNames = {"Iyer", "Menon", "Shah", "Nair"};

// The word every seeded record's title holds.
constexpr const char* kSampleTopic = "report";

// Records of each service the sample accounts search, per portal for those with several.
struct SampleService {
  const char* service;
  int recordsPerPortal;
};

const std::vector<SampleService> kSampleServices = {{"personalContacts", 20}, {"quillos", 30}, {"helpa", 12},
                                                    {"tribo", 60},            {"salix", 20},   {"lorra", 8}};
const SampleService kSampleChats = {"jabbro", 6};

// The seeded reply's blocks, for the account and a few services the app searches: two mail
// accounts and three help-desk portals, one network and one wiki.
nlohmann::json sampleWidgetJSON(const SampleAccount& account) {
  auto reply = nlohmann::json::parse(SearchSeedData::widgetData(2));
  reply["triboWidgetData"] = {reply["triboWidgetData"][0]};
  reply["lorraWidgetData"][0]["subscribed_from_lorra"] = nlohmann::json::array();
  auto& helpaPortals = reply["helpaWidgetData"][4]["portalList"];
  helpaPortals.push_back({{"id", "1002"}, {"name", "Field service"}, {"isDefault", false}});
  reply["helpaWidgetData"][1]["permData"]["1002"] = nlohmann::json::array();
  reply["helpaWidgetData"][2]["moduleData"]["1002"] = {{"1", "Tickets"}};
  reply["serviceList"] = {"personalContacts", "quillos", "helpa", "tribo", "salix", "lorra"};
  if (account.chats) reply["serviceList"].push_back(kSampleChats.service);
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

// The records of the portals the widget data names, in its order.
void seedCorpus(SearchCorpus& corpus, const SampleAccount& account, const nlohmann::json& widgetData) {
  const std::map<std::string, std::vector<std::string>> portals = {
      {"quillos", idsOf(widgetData["quillosWidgetData"], "accountId")},
      {"helpa", idsOf(widgetData["helpaWidgetData"][4]["portalList"], "id")}};
  auto services = kSampleServices;
  if (account.chats) services.push_back(kSampleChats);
  for (const auto& sample : services) {
    const auto ids = portals.find(sample.service);
    corpus.setService(account.kuid, sample.service,
                      CorpusRecords::forService(sample.service, kSampleTopic,
                                                ids == portals.end() ? std::vector<std::string>() : ids->second,
                                                sample.recordsPerPortal));
  }
}

std::vector<std::string> sampleContacts(int firstKUID, std::size_t count, std::size_t offset) {
  std::vector<std::string> contacts;
  for (std::size_t index = 0; index < count; ++index) {
    const auto& first = kSampleFirstNames[(index + offset) % kSampleFirstNames.size()];
    const auto& last = kSampleLastNames[(index + offset) / kSampleFirstNames.size() % kSampleLastNames.size()];
    contacts.push_back(nlohmann::json{{"contact_kuid", std::to_string(firstKUID + static_cast<int>(index))},
                                      {"first_name", first},
                                      {"last_name", last},
                                      {"nick_name", first},
                                      {"email_id", first + "." + last + "@kelo.test"},
                                      {"status", "1"},
                                      {"contact_type", "1"}}
                           .dump());
  }
  return contacts;
}

}  // namespace

void SampleSearchData::seed(SearchService& service) {
  constexpr std::size_t kPersonal = 36;
  constexpr std::size_t kColleagues = 12;
  for (const auto& account : kSampleAccounts) {
    const auto widgetData = sampleWidgetJSON(account);
    Response reply;
    reply.body = widgetData.dump();
    service.setAccountWidgetData(account.kuid, std::move(reply));
    seedCorpus(service.corpus(), account, widgetData);
    service.setAccountContacts(account.kuid, sampleContacts(account.firstContact, kPersonal, 0),
                               sampleContacts(account.firstContact + 1000, kColleagues, kPersonal));
  }
}

}  // namespace localkelo
