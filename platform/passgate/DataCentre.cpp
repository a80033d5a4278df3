/*
 * Reads one location's entry from JSON meta into an accounts URL and a host map, then uses the map
 * to move URLs to that location's hosts.
 */
#include "platform/passgate/DataCentre.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/URLComponents.h"

namespace platform::passgate {

std::optional<DataCentre> DataCentre::make(const std::string& location, const Data& meta) {
  const auto json = BoundedJSON::parse(meta);
  if (!json.is_object() || !json.contains(location) || !json[location].is_object()) return std::nullopt;
  const auto& entry = json[location];
  DataCentre centre;
  // A field of the wrong type is skipped, leaving the rest of the entry usable.
  if (entry.contains("accounts") && entry["accounts"].is_string()) {
    centre.accountsBaseURL_ = entry["accounts"].get<std::string>();
  }
  if (entry.contains("hosts") && entry["hosts"].is_object()) {
    for (const auto& [from, to] : entry["hosts"].items()) {
      if (to.is_string()) centre.hosts_.emplace(from, to.get<std::string>());
    }
  }
  return centre;
}

std::optional<std::string> DataCentre::transform(const std::string& url) const {
  auto components = URLComponents::make(url);
  if (!components) return std::nullopt;
  const auto host = components->host();
  // A URL without a host is treated like one with an unlisted host: the given text comes back as
  // it was, not rebuilt from its components.
  const auto mapped = host ? hosts_.find(*host) : hosts_.end();
  if (mapped == hosts_.end()) return url;
  components->setHost(mapped->second);
  const auto rewritten = components->url();
  if (!rewritten) return std::nullopt;
  return rewritten->absoluteString();
}

}  // namespace platform::passgate
