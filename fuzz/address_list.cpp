// Recipient lists of mail callout replies.
#include <cstdlib>
#include <string>

#include "fuzz/FuzzInput.h"
#include "search_ui/Callouts/CalloutVCData.h"

// Splits the input as a recipient list and checks the result against its own count of separators,
// then checks each address for leftover quotes and brackets. A broken rule aborts, which the
// fuzzer reports as a crash.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(keyvantfuzz::textOf(data, size));
  const auto addresses = searchkit::CalloutVCData::SplitStringintoArray(text);
  // One address per comma outside double quotes, and one more.
  std::size_t separators = 0;
  // A quote that is never closed keeps the rest quoted, so later commas do not count.
  bool quoted = false;
  for (const char c : text) {
    if (c == '"') quoted = !quoted;
    if (c == ',' && !quoted) ++separators;
  }
  // For a,"b,c",d two commas count, so three addresses are due; empty text gives one.
  if (addresses.size() != separators + 1) std::abort();
  std::size_t length = 0;
  for (const auto& address : addresses) {
    length += address.size();
    if (address.find('"') != std::string::npos) std::abort();
    if (!address.empty() && (address.front() == '>' || address.back() == '>')) std::abort();
  }
  // Splitting may drop characters but never add any.
  if (length > text.size()) std::abort();
  return 0;
}
