#pragma once

#include <chrono>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "localkelo/search/SearchCorpus.h"

namespace localkelo {

// A search's "filters" parameter as the search server reads it: a JSON object whose members are
// texts, Booleans or nulls. "sort" "sorttime" asks for the newest day first; "fromdate" and
// "todate" ("d-M-yyyy") bound the records' days, inclusive, an empty one being no bound; null,
// false and the texts that stand for everything constrain nothing; any other text or true keeps
// the records whose facet of that key equals it, and those without that facet.
class SearchFilters {
 public:
  static constexpr const char* kSortKey = "sort";
  static constexpr const char* kSortByTime = "sorttime";
  static constexpr const char* kFromDateKey = "fromdate";
  static constexpr const char* kToDateKey = "todate";

  // Absent, with why in `error`, for text that is not such an object, or a date bound that is
  // neither empty nor a day.
  static std::optional<SearchFilters> parse(std::string_view text, std::string& error);
  // A "d-M-yyyy" Gregorian day (day and month of one or two digits, a year of four); absent for any
  // other text or a day no calendar has.
  static std::optional<std::chrono::year_month_day> dayOf(std::string_view text);

  // No filters: every record, in seeded order.
  SearchFilters() = default;

  bool sortsByTime() const { return sortsByTime_; }
  // What a filter on `key` wants, when it constrains anything.
  std::optional<SearchCorpus::Facet> wanted(const std::string& key) const;
  bool keeps(const SearchCorpus::Record& record) const;
  // Whether `a` comes before `b` in the reply, by the sort asked for; false for the seeded order.
  bool before(const SearchCorpus::Record& a, const SearchCorpus::Record& b) const;

 private:
  bool sortsByTime_ = false;
  std::optional<std::chrono::year_month_day> from_;
  std::optional<std::chrono::year_month_day> to_;
  // By key, the filters that constrain.
  std::map<std::string, SearchCorpus::Facet> wanted_;
};

}  // namespace localkelo
