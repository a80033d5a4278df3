// Texts that open the app or route inside it: a link, a redirect's query, a push's request.
#include <nlohmann/json.hpp>

#include "app/RoutingQuery.h"
#include "fuzz/FuzzInput.h"
#include "platform/foundation/URLComponents.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const auto text = keyvantfuzz::textOf(data, size);
  keyvant::RoutingQuery::requestDictionary(text);
  keyvant::RoutingQuery::redirectPairs(text);
  if (const auto link = platform::URLComponents::make(text)) {
    if (const auto& query = link->percentEncodedQuery()) {
      keyvant::RoutingQuery::requestDictionary(*query);
      keyvant::RoutingQuery::redirectPairs(*query);
    }
  }
  return 0;
}
