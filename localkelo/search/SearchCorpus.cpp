/*
 * Answers searches from records held in memory by account, service and portal. A search first
 * reads its parameters into an Ask, and a refused parameter ends it with a 400 before the lock is
 * taken. It then walks the services asked for, picks the portals of each, and turns each portal's
 * matching records into one filtered, ordered and paged block of JSON. The accounts and the number
 * of sets per reply share one mutex, held until the reply body is built, so no change lands in the
 * middle of a search.
 */
#include "localkelo/search/SearchCorpus.h"

#include <algorithm>
#include <cctype>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string_view>

#include "localkelo/LocalKelo.h"
#include "localkelo/ReplyJSON.h"
#include "localkelo/search/SearchFilters.h"
#include "platform/foundation/JSONText.h"

namespace localkelo {
namespace {

using nlohmann::json;

// Used when "no_of_results" is missing or is not a decimal number.
constexpr int kDefaultPageSize = 25;

// The filter key that names one portal of each service with several.
const std::map<std::string, std::string>& portalFilterKeys() {
  // Built once, on the first call. Callers compare find() with end() from separate calls, which
  // holds only because both come from this one map.
  static const std::map<std::string, std::string> keys = {
      {"quillos", "accId"},  {"tribo", "triboId"},      {"helpa", "portalId"},
      {"lorra", "lorraId"},  {"chartr", "databaseId"},  {"rereverov", "org_id"},
      {"blastr", "moduleId"}, {"ledgr", "ledgr_org_id"}, {"billr", "billr_org_id"},
  };
  return keys;
}

Response badParameter(const std::string& name, const std::string& error) {
  return ReplyJSON::response(400, {{"error", error}, {"parameter", name}});
}

// Words as a search compares them: runs of letters and digits, ASCII letters in lower case; other
// bytes (the rest of UTF-8) belong to words and compare as they are.
std::set<std::string> wordsOf(std::string_view text) {
  std::set<std::string> words;
  std::string word;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte >= 0x80 || std::isalnum(byte)) {
      word += static_cast<char>(std::tolower(byte));
    } else if (!word.empty()) {
      words.insert(std::move(word));
      // A moved-from string has no promised content, so it is emptied before the next word starts.
      word.clear();
    }
  }
  // A text that ends in a letter or digit has no separator after it to store its last word.
  if (!word.empty()) words.insert(std::move(word));
  return words;
}

// One shared word is enough, but it must be the whole word: "report" finds "Report-2020" and not
// "reports". A query without words finds nothing.
bool matches(const std::set<std::string>& queryWords, const std::string& title) {
  const auto titleWords = wordsOf(title);
  return std::any_of(queryWords.begin(), queryWords.end(),
                     [&titleWords](const std::string& word) { return titleWords.contains(word); });
}

// Digits only, at most 18 of them so that the value fits; with `signedAllowed` a leading "-" too.
std::optional<long long> decimal(const std::string& text, bool signedAllowed) {
  const std::string_view digits = signedAllowed && text.starts_with('-') ? std::string_view(text).substr(1)
                                                                          : std::string_view(text);
  // The largest value let through, eighteen nines, is below the limit of a 64-bit integer, so
  // stoll cannot throw for range. A lone "-" leaves no digits and is refused.
  if (digits.empty() || digits.size() > 18 ||
      !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
    return std::nullopt;
  }
  return std::stoll(text);
}

// What one search asks for, read from its parameters.
struct Ask {
  std::set<std::string> words;
  std::vector<std::string> services;
  SearchFilters filters;
  // startSet counts sets of portals, while start counts matching records and applies to each
  // portal's block separately.
  std::size_t startSet = 0;
  std::size_t start = 0;
  std::size_t pageSize = kDefaultPageSize;
};

// A parameter the client writes without a value reads as missing.
std::optional<std::string> parameter(const std::map<std::string, std::string>& parameters,
                                     const std::string& name) {
  const auto found = parameters.find(name);
  if (found == parameters.end() || found->second == "<null>") return std::nullopt;
  return found->second;
}

// Fills `ask` and returns nothing, or returns the 400 for the first parameter refused; `ask` is
// then only partly filled and must not be used.
std::optional<Response> read(const std::map<std::string, std::string>& parameters, Ask& ask) {
  if (const auto filters = parameter(parameters, "filters")) {
    std::string error;
    auto read = SearchFilters::parse(*filters, error);
    if (!read) return badParameter("filters", error);
    ask.filters = std::move(*read);
  }
  for (const auto* name : {"start", "startSet"}) {
    const auto text = parameter(parameters, name);
    if (!text) continue;
    const auto value = decimal(*text, false);
    if (!value) return badParameter(name, "not a decimal number");
    (std::string_view(name) == "start" ? ask.start : ask.startSet) = static_cast<std::size_t>(*value);
  }
  // Checked for its form only; the value has no effect on what is found.
  if (const auto kuid = parameter(parameters, "men_user_kuid"); kuid && !decimal(*kuid, true)) {
    return badParameter("men_user_kuid", "not a decimal number");
  }
  // Unlike the start values, an unreadable size is not refused and leaves the default in place.
  if (const auto size = parameter(parameters, "no_of_results")) {
    if (const auto value = decimal(*size, false)) ask.pageSize = static_cast<std::size_t>(*value);
  }
  ask.words = wordsOf(parameter(parameters, "query").value_or(""));
  // Kept in a local because the view below points into it.
  const auto list = parameter(parameters, "services_list").value_or("");
  std::string_view services = list;
  while (!services.empty()) {
    const auto end = services.find(',');
    // Empty names are skipped: "tribo,,helpa" gives "tribo" and "helpa". Without a further comma,
    // `end` is npos and substr takes the rest.
    if (end != 0) ask.services.emplace_back(services.substr(0, end));
    services = end == std::string_view::npos ? std::string_view() : services.substr(end + 1);
  }
  return std::nullopt;
}

}  // namespace

// The mutex guards both other fields. The methods here do not lock; the caller must already hold
// it, and it cannot be locked twice by one thread.
struct SearchCorpus::State {
  mutable std::mutex mutex;
  // By account, then by service.
  std::map<std::string, std::map<std::string, std::vector<Portal>>> accounts;
  std::size_t setsPerReply = 1;

  // The portals the search covers, each with its place among the service's portals.
  std::vector<std::size_t> portalsAsked(const std::string& service, const std::vector<Portal>& portals,
                                        const Ask& ask) const {
    std::vector<std::size_t> asked;
    const auto key = portalFilterKeys().find(service);
    // No choice of portal, either because the service has no filter key or because the request
    // names none, leaves the selection to the start set.
    const auto chosen = key == portalFilterKeys().end() ? std::nullopt : ask.filters.wanted(key->second);
    for (std::size_t index = 0; index < portals.size(); ++index) {
      const auto set = index / kPortalsPerSet;
      // A chosen portal is covered whatever the start set is. Otherwise, with startSet 1 and one
      // set per reply, indexes 2 and 3 are covered. Testing set >= startSet first keeps the
      // unsigned subtraction from wrapping.
      const bool inReply = chosen ? *chosen == Facet(portals[index].id)
                                  : set >= ask.startSet && set - ask.startSet < setsPerReply;
      if (inReply) asked.push_back(index);
    }
    return asked;
  }

  static json block(const Portal& portal, const Ask& ask) {
    // Pointers into the portal's own records, which stay valid because the caller holds the lock
    // while the block is built.
    std::vector<const Record*> found;
    for (const auto& record : portal.records) {
      if (matches(ask.words, record.title) && ask.filters.keeps(record)) found.push_back(&record);
    }
    if (ask.filters.sortsByTime()) {
      // The stable sort leaves records of equal day and time in their seeded order, so pages do
      // not shift between requests.
      std::stable_sort(found.begin(), found.end(),
                       [&ask](const Record* a, const Record* b) { return ask.filters.before(*a, *b); });
    }
    json results = json::array();
    // With start 25 and page size 25 this takes matches 25 to 49. A start past the last match
    // gives an empty array, not an error.
    for (auto index = ask.start; index < found.size() && index - ask.start < ask.pageSize; ++index) {
      // Stored text must be valid JSON: parse throws otherwise, and the exception leaves the
      // search.
      results.push_back(json::parse(found[index]->json));
    }
    json answer{{"results", std::move(results)}};
    if (!portal.metaData.empty()) answer["meta_data"] = json::parse(portal.metaData);
    return answer;
  }
};

bool SearchCorpus::titleMatches(const std::string& query, const std::string& title) {
  return matches(wordsOf(query), title);
}

SearchCorpus::SearchCorpus() : state_(std::make_unique<State>()) {}

// Defined here because unique_ptr needs the complete State to delete it.
SearchCorpus::~SearchCorpus() = default;

void SearchCorpus::setService(const std::string& kuid, const std::string& service, std::vector<Portal> portals) {
  std::lock_guard lock(state_->mutex);
  // Creates the account if it is new, so hasAccount becomes true even when the list of portals is
  // empty.
  state_->accounts[kuid][service] = std::move(portals);
}

bool SearchCorpus::hasAccount(const std::string& kuid) const {
  std::lock_guard lock(state_->mutex);
  return state_->accounts.contains(kuid);
}

void SearchCorpus::setSetsPerReply(int sets) {
  std::lock_guard lock(state_->mutex);
  // Zero and negative counts become 1 before the cast, which would turn -1 into a huge unsigned
  // number.
  state_->setsPerReply = static_cast<std::size_t>(std::max(sets, 1));
}

void SearchCorpus::clear() {
  std::lock_guard lock(state_->mutex);
  state_->accounts.clear();
  state_->setsPerReply = 1;
}

Response SearchCorpus::search(const std::string& kuid, const std::map<std::string, std::string>& parameters) const {
  Ask ask;
  if (auto refused = read(parameters, ask)) return std::move(*refused);
  json results = json::object();
  std::lock_guard lock(state_->mutex);
  const auto account = state_->accounts.find(kuid);
  for (const auto& service : ask.services) {
    // An unknown account gets empty results, as does a known one with none of the services asked
    // for.
    if (account == state_->accounts.end()) break;
    const auto portals = account->second.find(service);
    if (portals == account->second.end()) continue;
    // A lone portal is answered whatever the portal filter or start set says, since portalsAsked
    // is not consulted.
    if (portals->second.size() == 1) {
      results[service] = State::block(portals->second.front(), ask);
      continue;
    }
    for (const auto index : state_->portalsAsked(service, portals->second, ask)) {
      // The index is the place in the full list, so a portal keeps its key when a filter picks it
      // alone: index 3 of "tribo" is always "tribo_1_1".
      const auto key = service + "_" + std::to_string(index / kPortalsPerSet) + "_" +
                       std::to_string(index % kPortalsPerSet);
      results[key] = State::block(portals->second[index], ask);
    }
  }
  Response found;
  found.body = platform::JSONText::of(json{{"results", std::move(results)}});
  return found;
}

}  // namespace localkelo
