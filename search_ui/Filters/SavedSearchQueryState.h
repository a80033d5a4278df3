#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/foundation/PropertyValue.h"

namespace searchkit {

// The query-state JSON of a saved search as the restore reads it: checked whole before any of it is
// applied, so that a broken row changes nothing.
struct SavedSearchQueryState {
  // One stored filter.
  struct Entry {
    // A request key, or "date" for the date range.
    std::string type;
    // Null when the entry has none.
    platform::PropertyValue value;
    // The date entry's stored days; "" where missing or not a text (the writer writes null).
    std::string fromdate;
    std::string todate;
  };

  std::string query;
  // -1: nobody is mentioned.
  std::int64_t mentionedKuid = -1;
  std::optional<std::string> mentionedName;
  // Absent when "filters" is missing or not an array of objects. Entries without a text "type", or
  // with a value no filter dictionary can hold, are left out.
  std::optional<std::vector<Entry>> filters;

  // The entries in the order they are applied: the service's primary entry (the mail account, the
  // help-desk portal or the wiki; of several the last) leads the rest in stored order, so that the
  // modules depending on it are rebuilt before their own entries apply; the organisation entries
  // lead even that, the later one first. Empty without filters.
  std::vector<Entry> appliedOrder(const std::string& service) const;

  // Absent when the text is not JSON, its top level is not an object, "query" is not a text or
  // "mentioned_kuid" is not a 64-bit integer.
  static std::optional<SavedSearchQueryState> read(std::string_view json);
};

}  // namespace searchkit
