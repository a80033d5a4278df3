#pragma once

#include <optional>
#include <string_view>

namespace searchkit {

// How a portal's results are ordered.
enum class SortByType { time, relavance };

// The value a search request carries under "sort".
inline const char* sortByRequestValue(SortByType type) {
  return type == SortByType::time ? "sorttime" : "sortrelv";
}

// The order a request's "sort" value asks for; none for any other value.
inline std::optional<SortByType> sortByFromRequestValue(std::string_view value) {
  for (const auto type : {SortByType::time, SortByType::relavance}) {
    if (value == sortByRequestValue(type)) return type;
  }
  return std::nullopt;
}

}  // namespace searchkit
