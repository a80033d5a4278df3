// Property lists and string tables read from bundles and stores.
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/StringsFile.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = keyvantfuzz::textOf(data, size);
  platform::StringsFile::parse(text);
  const auto value = platform::PropertyList::parse(text);
  if (!value) return 0;
  // What was read is written again, and reading that back writes the same text (texts compare
  // where values would not: a NaN is unequal to itself).
  const auto written = platform::PropertyList::serialize(*value);
  if (!written) return 0;
  const auto reread = platform::PropertyList::parse(*written);
  if (!reread || platform::PropertyList::serialize(*reread) != written) std::abort();
  return 0;
}
