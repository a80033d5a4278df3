// The query-state JSON of a saved search, as the saved-search restore checks it.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "search_ui/Filters/SavedSearchQueryState.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto state = searchkit::SavedSearchQueryState::read(keyvantfuzz::textOf(data, size));
  if (!state) return 0;
  // Ordering keeps every entry of each service's reading.
  for (const char* service : {"quillos", "helpa", "lorra", "ledgr", "staffa"}) {
    const auto ordered = state->appliedOrder(service);
    if (ordered.size() > (state->filters ? state->filters->size() : 0)) std::abort();
  }
  return 0;
}
