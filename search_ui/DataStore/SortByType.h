#pragma once

namespace searchkit {

// How a portal's results are ordered.
enum class SortByType { time, relavance };

// The value a search request carries under "sort".
inline const char* sortByRequestValue(SortByType type) {
  return type == SortByType::time ? "sorttime" : "sortrelv";
}

}  // namespace searchkit
