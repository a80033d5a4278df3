// A saved search's query state, as the saved-search restore reads it.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "search_ui/Suggestions/SearchQueryDataUtil.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto state =
      searchkit::SearchQueryDataUtil::getSearchQueryStateFromJSON(std::string(keyvantfuzz::textOf(data, size)));
  if (!state) return 0;
  // What was read writes back and reads again, with every filter.
  const auto written = searchkit::SearchQueryDataUtil::getSearchQueryStateAsJSON(*state);
  const auto again = searchkit::SearchQueryDataUtil::getSearchQueryStateFromJSON(written);
  if (!again || again->filters.size() != state->filters.size() || again->mentionKUID != state->mentionKUID) std::abort();
  return 0;
}
