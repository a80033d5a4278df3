/*
 * Turns the JSON object of a search's filters into date bounds, a sort choice and a map of wanted
 * values, then tests and orders records by them. parse() checks the type of each value first, then
 * reads the two bounds, then sorts the remaining keys into the sort choice or the map. The corpus
 * asks keeps() for each record whose title matches, before() when sorting by time, and wanted() to
 * find the portal a request chose.
 */
#include "localkelo/search/SearchFilters.h"

#include <algorithm>
#include <array>
#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

// The texts the app sends for a module's first option, which stands for everything.
constexpr std::array<std::string_view, 9> kEverything = {
    "all", "0", "alldays", "allfolders", "alltags", "all_apps", "allfiles", "allcrmmod", "all_salix_mod"};

bool digitsOnly(std::string_view text, std::size_t least, std::size_t most) {
  return text.size() >= least && text.size() <= most &&
         std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Expects text that passed digitsOnly; the four digits of a year at most keep it from overflowing.
unsigned numberOf(std::string_view digits) {
  unsigned value = 0;
  for (const char c : digits) value = value * 10 + static_cast<unsigned>(c - '0');
  return value;
}

// An empty or null bound is none; absent with `error` set for one that cannot be read.
std::optional<std::chrono::year_month_day> boundOf(const nlohmann::json& filters, const char* key,
                                                   std::string& error) {
  const auto value = filters.find(key);
  if (value == filters.end() || value->is_null()) return std::nullopt;
  if (value->is_string()) {
    const auto& text = value->get_ref<const std::string&>();
    if (text.empty()) return std::nullopt;
    if (auto day = SearchFilters::dayOf(text)) return day;
  }
  // Reached by a Boolean and by a text that dayOf cannot read.
  error = std::string(key) + " is not a d-M-yyyy date";
  return std::nullopt;
}

}  // namespace

std::optional<std::chrono::year_month_day> SearchFilters::dayOf(std::string_view text) {
  const auto first = text.find('-');
  // Without a first dash the search for a second is skipped, and npos carries on to the check
  // below.
  const auto second = first == std::string_view::npos ? first : text.find('-', first + 1);
  if (second == std::string_view::npos) return std::nullopt;
  const auto day = text.substr(0, first);
  const auto month = text.substr(first + 1, second - first - 1);
  const auto year = text.substr(second + 1);
  // A third dash ends up in the year and fails here, as does an empty part. "5-3-2020" and
  // "05-03-2020" both pass.
  if (!digitsOnly(day, 1, 2) || !digitsOnly(month, 1, 2) || !digitsOnly(year, 4, 4)) return std::nullopt;
  const std::chrono::year_month_day made{std::chrono::year(static_cast<int>(numberOf(year))),
                                         std::chrono::month(numberOf(month)),
                                         std::chrono::day(numberOf(day))};
  // Refuses days the calendar lacks, such as 29-2-2021 or 31-4-2020.
  if (!made.ok()) return std::nullopt;
  return made;
}

std::optional<SearchFilters> SearchFilters::parse(std::string_view text, std::string& error) {
  const auto filters = platform::BoundedJSON::parse(text);
  if (!filters.is_object()) {
    error = "not a JSON object";
    return std::nullopt;
  }
  SearchFilters read;
  for (const auto& [key, value] : filters.items()) {
    if (!value.is_string() && !value.is_boolean() && !value.is_null()) {
      error = key + " is not a text, a Boolean or null";
      return std::nullopt;
    }
  }
  // Kept apart from `error`, which may hold the caller's earlier text. boundOf writes it only on
  // failure, so when both bounds are bad the message names the second.
  std::string boundError;
  read.from_ = boundOf(filters, kFromDateKey, boundError);
  read.to_ = boundOf(filters, kToDateKey, boundError);
  if (!boundError.empty()) {
    error = boundError;
    return std::nullopt;
  }
  for (const auto& [key, value] : filters.items()) {
    if (key == kFromDateKey || key == kToDateKey) continue;
    if (key == kSortKey) {
      read.sortsByTime_ = value == kSortByTime;
    } else if (value.is_boolean()) {
      // An unticked box is no filter, rather than a demand for records without the facet; a null
      // value is dropped too.
      if (value.get<bool>()) read.wanted_[key] = true;
    } else if (value.is_string()) {
      const auto& wanted = value.get_ref<const std::string&>();
      // These texts are dropped under whatever key they come, so a portal whose id is "0" could
      // not be chosen by its filter.
      if (std::find(kEverything.begin(), kEverything.end(), wanted) == kEverything.end()) {
        read.wanted_[key] = wanted;
      }
    }
  }
  return read;
}

std::optional<SearchCorpus::Facet> SearchFilters::wanted(const std::string& key) const {
  const auto found = wanted_.find(key);
  if (found == wanted_.end()) return std::nullopt;
  return found->second;
}

bool SearchFilters::keeps(const SearchCorpus::Record& record) const {
  if (from_ || to_) {
    // One bound is enough to leave out a record without a day.
    if (!record.day) return false;
    // Both bounds are inclusive: 27-2-2020 to 1-3-2020 keeps records of either day. A start later
    // than the end keeps none.
    if ((from_ && *record.day < *from_) || (to_ && *record.day > *to_)) return false;
  }
  return std::all_of(wanted_.begin(), wanted_.end(), [&record](const auto& filter) {
    const auto facet = record.facets.find(filter.first);
    // The kinds must agree as well as the values: the text "true" does not equal a ticked box.
    return facet == record.facets.end() || facet->second == filter.second;
  });
}

bool SearchFilters::before(const SearchCorpus::Record& a, const SearchCorpus::Record& b) const {
  if (!sortsByTime_) return false;
  // Later days come first and a record without a day comes after those with one. Two records
  // without a day count as equal here and fall through to the time.
  if (a.day != b.day) return a.day && (!b.day || *a.day > *b.day);
  // Strictly greater, because std::stable_sort requires that equal records are not before each
  // other.
  return a.time > b.time;
}

}  // namespace localkelo
