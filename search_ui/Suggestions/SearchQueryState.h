#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "search_ui/Filters/FilterData.h"

namespace searchkit {

// One query with its mention and filters, as a saved search keeps it.
class SearchQueryState {
 public:
  explicit SearchQueryState(std::string queryString);
  SearchQueryState(std::string queryString, std::int64_t mentionKUID, std::optional<std::string> mentionedUserName);

  // Replaces a filter of the same name.
  void addFilter(const std::string& filterName, FilterData filter);

  std::string serviceName = "all";
  std::string searchQuery;
  std::string trimmedSearchQuery;
  // -1: nobody is mentioned.
  std::int64_t mentionKUID = -1;
  std::optional<std::string> mentionedUserName;
  std::map<std::string, FilterData> filters;

  bool operator==(const SearchQueryState&) const = default;
};

}  // namespace searchkit
