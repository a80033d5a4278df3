// An account record as stored in the keychain, which another process or an older version may
// have written.
#include <cstdlib>

#include "app/MultiUserUtil/PVUser.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto user = keyvant::PVUser::fromJSONData(keyvantfuzz::dataOf(data, size));
  if (!user) return 0;
  // A record that was read is written back readable.
  if (const auto stored = user->jsonData(); stored && !keyvant::PVUser::fromJSONData(*stored)) std::abort();
  return 0;
}
