// The accounts server's reply to a fetch of the backed-up secret list, read with a passphrase.
#include <nlohmann/json.hpp>

#include "app/Authenticator/TPSecretList.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<nlohmann::json> reply = platform::BoundedJSON::parse(keyvantfuzz::dataOf(data, size));
  using keyvant::TPSecretList;
  TPSecretList::decrypt(reply, "correct horse", TPSecretList::UndecryptableElement::Skip);
  TPSecretList::decrypt(reply, "correct horse", TPSecretList::UndecryptableElement::Refuse);
  TPSecretList::passphraseOpens(reply, "correct horse");
  return 0;
}
