/*
 * Splits query texts at "&" and then "=", decoding after the split so that an escaped separator
 * stays part of its key or value.
 */
#include "app/RoutingQuery.h"

#include <nlohmann/json.hpp>

#include "app/Utils/TextComponents.h"
#include "platform/foundation/PercentEncoding.h"

namespace keyvant {

RoutingQuery::RequestDictionary RoutingQuery::requestDictionary(std::string_view text) {
  RequestDictionary request;
  for (const auto piece : TextComponents::separatedBy(text, '&')) {
    const auto parts = TextComponents::separatedBy(piece, '=');
    auto key = platform::PercentEncoding::decode(parts.front());
    // "a=b=c" maps a to c; a lone "a" has one part, which is both front and back.
    auto value = platform::PercentEncoding::decode(parts.back());
    if (key && value) request.insert_or_assign(std::move(*key), std::move(*value));
  }
  return request;
}

nlohmann::json RoutingQuery::redirectPairs(std::string_view query) {
  auto pairs = nlohmann::json::object();
  for (const auto piece : TextComponents::separatedBy(query, '&')) {
    const auto parts = TextComponents::separatedBy(piece, '=');
    // Here "a=b=c" has three parts and is skipped, as is a lone "a".
    if (parts.size() != 2) continue;
    const auto key = platform::PercentEncoding::decode(parts[0]);
    if (!key) continue;
    const auto value = platform::PercentEncoding::decode(parts[1]);
    pairs[*key] = value ? nlohmann::json(*value) : nlohmann::json(nullptr);
  }
  return pairs;
}

}  // namespace keyvant
