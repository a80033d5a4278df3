// A search's "filters" parameter as the local search server reads it, applied to a few records.
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <vector>

#include "fuzz/FuzzInput.h"
#include "localkelo/search/SearchFilters.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace std::chrono_literals;
  std::string error;
  const auto filters = localkelo::SearchFilters::parse(keyvantfuzz::textOf(data, size), error);
  // Refused with a reason, or read.
  if (!filters) {
    if (error.empty()) std::abort();
    return 0;
  }
  std::vector<localkelo::SearchCorpus::Record> records = {
      {"a", 2, "{}", {{"moduleId", "1"}}, 2020y / std::chrono::March / 5},
      {"b", 1, "{}", {{"unread", true}}, std::nullopt},
      {"c", 3, "{}", {}, 2020y / std::chrono::February / 29},
  };
  std::erase_if(records, [&filters](const auto& record) { return !filters->keeps(record); });
  std::stable_sort(records.begin(), records.end(),
                   [&filters](const auto& a, const auto& b) { return filters->before(a, b); });
  return 0;
}
