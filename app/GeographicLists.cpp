/*
 * Serves the three lists from the user defaults when a usable copy is there, and from the network
 * otherwise. A kind is turned into its storage key, endpoint and reply member; only a miss sends a
 * request, and its list is stored for later calls before the caller gets it.
 */
#include "app/GeographicLists.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/NSObjectExtension.h"
#include "app/PVNetworkManager.h"
#include "app/ReplyMember.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

struct ListSource {
  const char* defaultsKey;
  PVAPIMethods endpoint;
  const char* answerKey;
};

ListSource sourceOf(GeographicLists::Kind kind) {
  switch (kind) {
    case GeographicLists::Kind::languages:
      return {"languages", PVAPIMethods::languages(), "LANGUAGE"};
    case GeographicLists::Kind::timeZones:
      return {"timezones", PVAPIMethods::timeZones(), "TIMEZONE"};
    case GeographicLists::Kind::countries:
      break;
  }
  return {"countries", PVAPIMethods::countries(), "COUNTRY"};
}

// An empty array passes too, since all_of holds over no elements.
bool isListOfEntries(const nlohmann::json& list) {
  return list.is_array() &&
         std::all_of(list.begin(), list.end(), [](const auto& entry) { return entry.is_object(); });
}

std::optional<nlohmann::json> cachedList(const char* key) {
  const auto stored = platform::UserDefaults::standard().object(key);
  const auto json = stored ? stored->toJson() : std::optional<nlohmann::json>{};
  // Anything else stored under the key counts as a miss, and a later good reply overwrites it.
  if (!json || !isListOfEntries(*json)) return std::optional<nlohmann::json>{};
  return json;
}

}  // namespace

// On a hit the completion runs before fetch returns, so a caller must be ready for the answer
// inside the call.
void GeographicLists::fetch(Kind kind, Completion completion) {
  const ListSource source = sourceOf(kind);
  if (auto cached = cachedList(source.defaultsKey)) {
    completion(std::move(cached));
    return;
  }
  PVNetworkManager::shared()->GETJSON(
      NSObjectExtension::getURL(source.endpoint, std::nullopt), nullptr, {},
      [source, completion = std::move(completion)](std::optional<nlohmann::json> reply,
                                                   std::optional<platform::Error> error) {
        const auto read = ReplyMember::of(reply, error, source.answerKey, ReplyMember::Shape::objectList);
        if (!read) {
          platform::Console::log("Geographic list: " + read.error->description());
          completion(std::optional<nlohmann::json>{});
          return;
        }
        const auto& list = *read.value;
        // A list with no property value form is still handed on, just not kept, so the next fetch
        // asks the server again.
        if (const auto value = platform::PropertyValue::fromJson(list)) {
          platform::UserDefaults::standard().set(*value, source.defaultsKey);
        }
        completion(list);
      });
}

}  // namespace keyvant
