#include "localkelo/search/CorpusRecords.h"

#include <chrono>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>

#include "localkelo/search/SearchSeedData.h"

namespace localkelo {
namespace {

using nlohmann::json;

constexpr std::int64_t kNewestCorpusTime = 1'760'000'000'000;
constexpr std::int64_t kCorpusHour = 3'600'000;
// Records drawn from the generator for each one kept.
constexpr int kDrawnPerKept = 3;

// The member a person reads as the record's title.
const std::map<std::string, std::string>& titleMembers() {
  static const std::map<std::string, std::string> members = {
      {"personalContacts", "full_name"}, {"staffa", "empFname"},   {"quillos", "subject"},
      {"jabbro", "message"},             {"vaulto", "documentName"}, {"tribo", "title"},
      {"documents", "document_name"},    {"salix", "Full_Name"},   {"helpa", "CASESUBJECT"},
      {"buildr", "aN"},                  {"chartr", "vN"},         {"lorra", "page"},
      {"website", "title"},              {"blastr", "email_name"}, {"rereverov", "title"},
  };
  return members;
}

// The member holding the record's time in milliseconds, as a number or as its decimal text.
const std::map<std::string, std::string>& timeMembers() {
  static const std::map<std::string, std::string> members = {
      {"quillos", "received_time"},   {"jabbro", "time"},       {"vaulto", "time"},
      {"tribo", "streamModifiedTime"}, {"documents", "last_modified_time"},
      {"helpa", "CREATEDTIME"},       {"chartr", "mT"},         {"blastr", "created_time"},
  };
  return members;
}

// Hours back from the newest record, scattered over the seeded order.
std::int64_t timeOf(int index) {
  return kNewestCorpusTime - (index * 37 % 101) * kCorpusHour - index * 1000;
}

// Every string member's words, for a kind of record without a known title member.
std::string allTexts(const json& record) {
  std::string texts;
  for (const auto& [member, value] : record.items()) {
    if (value.is_string()) texts += value.get<std::string>() + " ";
  }
  return texts;
}

SearchCorpus::Record recordOf(const std::string& service, const json& record, int index) {
  SearchCorpus::Record made;
  // Records of other kinds of the service keep their title elsewhere: then every text counts.
  const auto title = titleMembers().find(service);
  if (title != titleMembers().end()) made.title = record.value(title->second, std::string());
  if (made.title.empty()) made.title = allTexts(record);
  made.json = record.dump();
  CorpusRecords::setTime(service, made, timeOf(index));
  return made;
}

}  // namespace

void CorpusRecords::setTime(const std::string& service, SearchCorpus::Record& record, std::int64_t time) {
  record.time = time;
  record.day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(time))));
  const auto member = timeMembers().find(service);
  if (member == timeMembers().end()) return;
  auto made = json::parse(record.json);
  auto& value = made[member->second];
  value = value.is_string() ? json(std::to_string(time)) : json(time);
  record.json = made.dump();
}

std::vector<SearchCorpus::Portal> CorpusRecords::forService(const std::string& service, const std::string& topic,
                                                            const std::vector<std::string>& portalIDs,
                                                            int recordsPerPortal) {
  const auto portalCount = portalIDs.empty() ? 1 : static_cast<int>(portalIDs.size());
  const auto wanted = portalCount * recordsPerPortal;
  // Some kinds of record never hold the topic (a help desk's contacts): a long enough page is
  // drawn and only the records a search for the topic finds are kept, dealt out in turns, so that
  // no two portals share a record.
  const auto text = SearchSeedData::resultBlock(service, topic, wanted * kDrawnPerKept);
  if (text.empty()) return {};
  const auto block = json::parse(text);
  std::vector<SearchCorpus::Record> kept;
  for (const auto& record : block.at("results")) {
    if (static_cast<int>(kept.size()) == wanted) break;
    auto made = recordOf(service, record, static_cast<int>(kept.size()));
    if (SearchCorpus::titleMatches(topic, made.title)) kept.push_back(std::move(made));
  }
  std::vector<SearchCorpus::Portal> portals;
  for (int portal = 0; portal < portalCount; ++portal) {
    SearchCorpus::Portal made;
    if (!portalIDs.empty()) made.id = portalIDs[static_cast<std::size_t>(portal)];
    for (auto index = static_cast<std::size_t>(portal * recordsPerPortal);
         index < kept.size() && index < static_cast<std::size_t>((portal + 1) * recordsPerPortal); ++index) {
      made.records.push_back(kept[index]);
    }
    if (const auto metaData = block.find("meta_data"); metaData != block.end() && !metaData->empty()) {
      made.metaData = metaData->dump();
    }
    portals.push_back(std::move(made));
  }
  return portals;
}

}  // namespace localkelo
