#include "localkelo/search/SampleSearchData.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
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
};

const std::vector<SampleAccount> kSampleAccounts = {{"1001", "asha@kelo.test", "Asha", "Rao", 500000},
                                              {"1002", "ravi@kelo.test", "Ravi", "Kumar", 600000}};
const std::vector<std::string> kSampleFirstNames = {"Meera", "Arjun", "Kavya", "Rohan", "Divya", "Vikram",
                                              "Ananya", "Karthik", "Priya", "Siddharth", "Lakshmi", "Nikhil"};
const std::vector<std::string> kSampleLastNames = {"Iyer", "Menon", "Shah", "Nair"};

// The seeded reply's blocks, for the account and a few services the app searches.
Response sampleWidgetData(const SampleAccount& account) {
  auto reply = nlohmann::json::parse(SearchSeedData::widgetData(2));
  reply["serviceList"] = {"personalContacts", "quillos", "helpa", "tribo", "salix", "lorra"};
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
  Response response;
  response.body = reply.dump();
  return response;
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
    service.setAccountWidgetData(account.kuid, sampleWidgetData(account));
    service.setAccountContacts(account.kuid, sampleContacts(account.firstContact, kPersonal, 0),
                               sampleContacts(account.firstContact + 1000, kColleagues, kPersonal));
  }
}

}  // namespace localkelo
