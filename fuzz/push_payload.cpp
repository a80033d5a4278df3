// A push as the app receives it: the JSON payload, its "rfid" request text and, for a silent
// sign-in, the JSON result inside "rfid".
#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/UserNotifications.h"
#include "app/RoutingQuery.h"
#include "app/Utils/IncomingJSON.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/BoundedJSON.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto payload = platform::BoundedJSON::parse(keyvantfuzz::textOf(data, size));
  if (payload.is_discarded()) return 0;
  const keyvant::UserNotifications alert(payload);
  if (const auto rfid = keyvant::IncomingJSON::string(payload, "rfid")) {
    keyvant::RoutingQuery::requestDictionary(*rfid);
    platform::BoundedJSON::parse(*rfid);
  }
  return 0;
}
