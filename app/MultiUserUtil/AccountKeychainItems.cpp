/*
 * Builds the keychain keys that keep accounts apart by their id. Changing either format would
 * leave items already stored under the old keys unfound.
 */
#include "app/MultiUserUtil/AccountKeychainItems.h"

namespace keyvant {

std::string AccountKeychainItems::userRecordKey(const std::string& kuid) { return "PVUSER_" + kuid; }

std::string AccountKeychainItems::perAccountKey(const PVConfiguration& configuration, const std::string& kuid,
                                                const std::string& suffix) {
  return configuration.bundleService() + "_" + kuid + "_" + suffix;
}

}  // namespace keyvant
