#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

#include "platform/objectstore/ObjectModel.h"

namespace searchkit {

// One recent-search suggestion: a distinct query with its mention, however often it ran.
struct HistorySuggestion {
  std::string search_query = {};
  // -1: the search mentioned nobody.
  std::int64_t mention_kuid = -1;
  std::string mention_contact_name = {};

  // From a grouped row of the history; a missing or mistyped value reads as none.
  static HistorySuggestion fromRow(const std::map<std::string, platform::objectstore::Value>& row) {
    const auto valueOf = [&row](const char* key) {
      const auto found = row.find(key);
      return found == row.end() ? platform::objectstore::Value() : found->second;
    };
    HistorySuggestion suggestion;
    if (const auto query = valueOf("search_query"); const auto* text = std::get_if<std::string>(&query)) {
      suggestion.search_query = *text;
    }
    if (const auto kuid = valueOf("mention_kuid"); const auto* number = std::get_if<std::int64_t>(&kuid)) {
      suggestion.mention_kuid = *number;
    }
    if (const auto name = valueOf("mention_contact_name"); const auto* text = std::get_if<std::string>(&name)) {
      suggestion.mention_contact_name = *text;
    }
    return suggestion;
  }

  bool operator==(const HistorySuggestion&) const = default;
};

}  // namespace searchkit
