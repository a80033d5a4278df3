/*
 * Turns the marker's fixed values into a new entry and recognises them again by the secret alone.
 */
#include "app/Authenticator/AuthenticatorSyncMarker.h"

#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {

std::shared_ptr<PVAuthenticatorSecret> AuthenticatorSyncMarker::makeEntry() {
  auto marker = std::make_shared<PVAuthenticatorSecret>();
  marker->secret = std::string(kSecret);
  marker->issuer = std::string(kUnit);
  marker->email = std::string(kLabel);
  return marker;
}

// Only the given secret is lowercased, so kSecret itself has to be in lower case.
bool AuthenticatorSyncMarker::isMarkerSecret(std::string_view secret) { return UnicodeText::lowercased(secret) == kSecret; }

}  // namespace keyvant
