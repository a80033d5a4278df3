// The stored authenticator list, which the extension, an older version or a restore may have written.
#include <cstdlib>

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/StoredRecordDecoder.h"
#include "app/Utils/StoredRecordEncoder.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using keyvant::PVAuthenticatorSecret;
  const auto entries = keyvant::StoredRecordDecoder::decodeArrayDocument<PVAuthenticatorSecret>(
      keyvantfuzz::textOf(data, size));
  if (!entries) return 0;
  // A list that was read is written back readable.
  const auto stored = keyvant::StoredRecordEncoder::encodeArrayDocument(*entries);
  if (stored && !keyvant::StoredRecordDecoder::decodeArrayDocument<PVAuthenticatorSecret>(*stored))
    std::abort();
  return 0;
}
