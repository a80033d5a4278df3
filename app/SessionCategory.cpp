/*
 * Converts raw numbers to session categories and categories to display names, both relying on the
 * enum values running from 0 without gaps.
 */
#include "app/SessionCategory.h"

#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {

std::optional<SessionCategory> SessionCategories::fromRawValue(int rawValue) {
  if (rawValue < 0 || rawValue >= kCount) return std::nullopt;
  return static_cast<SessionCategory>(rawValue);
}

std::string SessionCategories::description(SessionCategory category) {
  // Indexed by raw value, so the order must follow the enum: MobileApp, 2, picks
  // "Sessions_Mobile".
  static constexpr const char* kKeys[kCount] = {"Sessions_All", "Sessions_Web", "Sessions_Mobile",
                                                "Sessions_ConnectedApps"};
  return UnicodeText::uppercased(Localized::string(kKeys[rawValue(category)]));
}

}  // namespace keyvant
