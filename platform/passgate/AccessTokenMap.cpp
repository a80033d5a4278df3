/*
 * Converts one stored access token to and from a keyed archive of a dictionary, whose entry pairs
 * the token with its expiry as decimal text. decode returns the first entry it can read fully;
 * encode writes a dictionary of one entry in the same form.
 */
#include "platform/passgate/AccessTokenMap.h"

#include <charconv>

#include "platform/foundation/KeyedArchive.h"

namespace platform::passgate {
namespace {

std::optional<std::int64_t> decimal(const std::string& text) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Trailing characters are refused, so "1700x" gives nothing rather than 1700.
  if (error != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

}  // namespace

std::optional<StoredAccessToken> AccessTokenMap::decode(const Data& archive) {
  const auto root = KeyedUnarchiver::unarchive(archive, PropertyValue::Type::dictionary);
  if (!root) return std::nullopt;
  // A malformed entry is passed over, not fatal: a later one may still serve.
  for (const auto& [scopeKey, value] : *root->dictionaryValue()) {
    const auto* pair = value.arrayValue();
    if (!pair || pair->size() != 2 || !(*pair)[0].stringValue() || !(*pair)[1].stringValue()) continue;
    const auto expiry = decimal(*(*pair)[1].stringValue());
    if (!expiry) continue;
    return StoredAccessToken{scopeKey, *(*pair)[0].stringValue(), *expiry};
  }
  return std::nullopt;
}

std::optional<Data> AccessTokenMap::encode(const StoredAccessToken& token) {
  PropertyValue::Dictionary map;
  map.emplace(token.scopeKey,
              PropertyValue::Array{PropertyValue(token.accessToken),
                                   PropertyValue(std::to_string(token.expiresAtMilliseconds))});
  return KeyedArchiver::archivedData(PropertyValue(std::move(map)));
}

}  // namespace platform::passgate
