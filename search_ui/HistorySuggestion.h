#pragma once

#include <cstdint>
#include <string>

namespace searchkit {

// One recent-search suggestion: a distinct query with its mention, however often it ran.
struct HistorySuggestion {
  std::string search_query = {};
  // -1: the search mentioned nobody.
  std::int64_t mention_kuid = -1;
  std::string mention_contact_name = {};

  bool operator==(const HistorySuggestion&) const = default;
};

}  // namespace searchkit
