// The accounts server's list of the account's active sessions, as the user resource includes it.
#include <nlohmann/json.hpp>

#include "app/PVSessionAPIHandler.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::optional<nlohmann::json> reply = platform::BoundedJSON::parse(keyvantfuzz::dataOf(data, size));
  if (reply) keyvant::PVSessionAPIHandler::sessionsOf(*reply);
  return 0;
}
