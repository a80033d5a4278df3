#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace localkelo {

struct Response;

// The records the search server finds for each account, service by service and, for a service the
// account has several portals of (accounts, portals, networks, organisations...), portal by
// portal. A search answers the records whose title holds a word of the query and that its filters
// keep (SearchFilters), page by page, in relevance (seeded) order or by time. Safe to use from
// several threads.
class SearchCorpus {
 public:
  // A record's value for one request filter key: a text, or true (a check box it matches).
  using Facet = std::variant<std::string, bool>;
  struct Record {
    std::string title;      // what the query's words are looked for in
    std::int64_t time = 0;  // milliseconds since 1970, what a sort by time orders within a day by
    std::string json;       // the record as the reply carries it
    // What a filter on each key keeps it for; a filter on a key it lacks keeps it.
    std::map<std::string, Facet> facets = {};
    // What the date bounds compare and a sort by time orders by first; none leaves the record out
    // of any date range and last in a sort by time.
    std::optional<std::chrono::year_month_day> day = std::nullopt;
  };
  struct Portal {
    std::string id;  // as the portal filter names it; empty for a service without portals
    std::vector<Record> records;
    std::string metaData;  // the block's "meta_data" object as JSON text; empty for none
  };

  // Portals make sets of two, in the order given; each answers under "<service>_<set>_<position>".
  static constexpr int kPortalsPerSet = 2;
  // Whether a search for `query` finds a record of this title: any of its words, ASCII case aside.
  static bool titleMatches(const std::string& query, const std::string& title);

  SearchCorpus();
  ~SearchCorpus();
  SearchCorpus(const SearchCorpus&) = delete;
  SearchCorpus& operator=(const SearchCorpus&) = delete;

  // The account's records of one service, replacing what it had. With a single portal the service
  // answers under its own key, as for a user with one account of it.
  void setService(const std::string& kuid, const std::string& service, std::vector<Portal> portals);
  bool hasAccount(const std::string& kuid) const;
  // How many portal sets one reply covers from its start set; one at first.
  void setSetsPerReply(int sets);
  void clear();

  // The reply to a search by the account, its parameters as the server read them: 200 with the
  // matching pages, or 400 for parameters no client sends (filters SearchFilters refuses, a start,
  // start set or mentioned user that is not a decimal number).
  Response search(const std::string& kuid, const std::map<std::string, std::string>& parameters) const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace localkelo
