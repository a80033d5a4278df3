// The accounts server's answer to a recovery number it texted a code, as the number entry reads it.
#include <nlohmann/json.hpp>

#include "app/PVBackupPhoneViewController.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<nlohmann::json> reply = platform::BoundedJSON::parse(keyvantfuzz::dataOf(data, size));
  keyvant::PVBackupPhoneViewController::pendingNumberOf(reply);
  return 0;
}
