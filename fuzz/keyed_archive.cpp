// Keyed archives, which may come from a file or another process.
#include <algorithm>
#include <cstdlib>

#include "fuzz/FuzzInput.h"
#include "platform/foundation/KeyedArchive.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto value = platform::KeyedUnarchiver::unarchive(std::span<const std::uint8_t>(data, size));
  if (!value) return 0;
  // The form is canonical: what was read archives again to the very same bytes (which, unlike
  // comparing values, holds for a NaN too).
  const auto archived = platform::KeyedArchiver::archivedData(*value);
  if (!archived || !std::equal(archived->begin(), archived->end(), data, data + size)) std::abort();
  return 0;
}
