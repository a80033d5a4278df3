// The passphrase changes under way, as their keychain item holds them: another version of the app
// may have written it.
#include <cstdlib>

#include "app/Authenticator/PendingPassphraseChanges.h"
#include "fuzz/FuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using keyvant::PendingPassphraseChanges;
  const auto changes = PendingPassphraseChanges::fromItem(keyvantfuzz::dataOf(data, size));
  // What was read is written back as it was read.
  if (PendingPassphraseChanges::fromItem(PendingPassphraseChanges::itemOf(changes)) != changes) std::abort();
  return 0;
}
