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

std::string titleOf(const std::string& service, const json& record) {
  // Records of other kinds of the service keep their title elsewhere: then every text counts.
  const auto member = titleMembers().find(service);
  auto title = member == titleMembers().end() ? std::string() : record.value(member->second, std::string());
  return title.empty() ? allTexts(record) : title;
}

// Writes `time` into the member the service keeps its records' time in, as a number or as its
// decimal text like the value it replaces.
void putTimeMember(const std::string& service, json& record, std::int64_t time) {
  const auto member = timeMembers().find(service);
  if (member == timeMembers().end()) return;
  auto& value = record[member->second];
  value = value.is_string() ? json(std::to_string(time)) : json(time);
}

void putTimeAndDay(SearchCorpus::Record& record, std::int64_t time) {
  record.time = time;
  record.day = std::chrono::year_month_day(std::chrono::floor<std::chrono::days>(
      std::chrono::sys_time<std::chrono::milliseconds>(std::chrono::milliseconds(time))));
}

SearchCorpus::Record recordOf(const std::string& service, json record, std::string title, int index) {
  SearchCorpus::Record made;
  made.title = std::move(title);
  const auto time = timeOf(index);
  putTimeAndDay(made, time);
  putTimeMember(service, record, time);
  made.json = record.dump();
  return made;
}

}  // namespace

void CorpusRecords::setTime(const std::string& service, SearchCorpus::Record& record, std::int64_t time) {
  putTimeAndDay(record, time);
  if (!timeMembers().contains(service)) return;
  auto made = json::parse(record.json);
  putTimeMember(service, made, time);
  record.json = made.dump();
}

std::vector<SearchCorpus::Portal> CorpusRecords::forService(const std::string& service, const std::string& topic,
                                                            const std::vector<std::string>& portalIDs,
                                                            int recordsPerPortal) {
  SeedBlocks blocks(topic);
  return forService(blocks, service, portalIDs, recordsPerPortal);
}

std::vector<SearchCorpus::Portal> CorpusRecords::forService(SeedBlocks& blocks, const std::string& service,
                                                            const std::vector<std::string>& portalIDs,
                                                            int recordsPerPortal) {
  const auto portalCount = portalIDs.empty() ? 1 : static_cast<int>(portalIDs.size());
  const auto wanted = portalCount * recordsPerPortal;
  // Some kinds of record never hold the topic (a help desk's contacts): a long enough page is
  // drawn and only the records a search for the topic finds are kept, dealt out in turns, so that
  // no two portals share a record.
  const auto* block = blocks.block(service, wanted * kDrawnPerKept);
  if (!block) return {};
  std::vector<SearchCorpus::Record> kept;
  for (const auto& record : block->at("results")) {
    if (static_cast<int>(kept.size()) == wanted) break;
    auto title = titleOf(service, record);
    if (!SearchCorpus::titleMatches(blocks.query(), title)) continue;
    kept.push_back(recordOf(service, record, std::move(title), static_cast<int>(kept.size())));
  }
  std::string metaData;
  if (const auto found = block->find("meta_data"); found != block->end() && !found->empty()) {
    metaData = found->dump();
  }
  std::vector<SearchCorpus::Portal> portals;
  for (int portal = 0; portal < portalCount; ++portal) {
    SearchCorpus::Portal made;
    if (!portalIDs.empty()) made.id = portalIDs[static_cast<std::size_t>(portal)];
    for (auto index = static_cast<std::size_t>(portal * recordsPerPortal);
         index < kept.size() && index < static_cast<std::size_t>((portal + 1) * recordsPerPortal); ++index) {
      made.records.push_back(kept[index]);
    }
    made.metaData = metaData;
    portals.push_back(std::move(made));
  }
  return portals;
}

}  // namespace localkelo
