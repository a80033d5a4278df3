// The accounts server's list of an account's recovery numbers, as the recovery settings read it.
#include <nlohmann/json.hpp>

#include "app/PVSettingsRecoveryController.h"
#include "app/ReplyMember.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<nlohmann::json> reply = platform::BoundedJSON::parse(keyvantfuzz::dataOf(data, size));
  const auto list =
      keyvant::ReplyMember::of(reply, std::nullopt, "mfamobile", keyvant::ReplyMember::Shape::objectList);
  if (list) keyvant::PVSettingsRecoveryController::numbersFrom(*list.value);
  return 0;
}
