/*
 * Packs one sign-in's token into a property value and archives it, keeping no state between calls.
 * The order inside the array is fixed: token first, expiry second.
 */
#include "app/AccessTokenArchive.h"

#include <utility>

#include "app/ScopeList.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyValue.h"

namespace keyvant {

std::optional<platform::Data> AccessTokenArchive::archive(const std::vector<std::string>& scopes,
                                                          const std::string& accessToken,
                                                          std::int64_t expiresAt) {
  // The expiry is stored as text, so 1700000000000 becomes the string "1700000000000" and a reader
  // has to parse it back.
  platform::PropertyValue::Dictionary map;
  map.emplace(ScopeList::joined(scopes),
              platform::PropertyValue::Array{platform::PropertyValue(accessToken),
                                             platform::PropertyValue(std::to_string(expiresAt))});
  return platform::KeyedArchiver::archivedData(platform::PropertyValue(std::move(map)));
}

}  // namespace keyvant
