// The accounts server's list of an account's recovery numbers, as the recovery settings read it.
#include <nlohmann/json.hpp>

#include "app/PVSettingsRecoveryController.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto reply = nlohmann::json::parse(data, data + size, nullptr, false);
  if (reply.is_discarded()) return 0;
  keyvant::PVSettingsRecoveryController::numbersFromReply(reply);
  return 0;
}
