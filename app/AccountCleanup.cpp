/*
 * Removes user defaults and keychain items when an account is signed out. Both keychain sweeps run
 * through one helper that lists the service's items and deletes those a predicate picks by account
 * name. The sweep for a single account spares the shared items. Taking the account off the stored
 * list comes last, and a list left empty starts the second sweep, which removes two of the spared
 * kinds.
 */
#include "app/AccountCleanup.h"

#include <algorithm>
#include <cctype>
#include <functional>

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"

namespace keyvant {
namespace {

namespace sec = platform::security;

constexpr const char* kKeptDefaults[] = {"APP_NAME", "Coach_Home_Add_Account"};
constexpr const char* kCurrentAccountIds[] = {"KKeyvant_U0", "current_user"};
constexpr const char* kSpared[] = {"DeviceToken", "isPassCodeEnabled", "PVAuthenticatorSecrets_key"};
constexpr const char* kRemovedWithLastAccount[] = {"isPassCodeEnabled", "PVAuthenticatorSecrets_key"};
constexpr const char* kLegacyAccountKey = "KUID";

template <std::size_t N>
bool containsAny(std::string_view text, const char* const (&parts)[N]) {
  return std::any_of(std::begin(parts), std::end(parts),
                     [&](const char* part) { return text.find(part) != std::string_view::npos; });
}

// An index past the end counts as no digit, so an id that closes the name passes. The cast is
// needed because std::isdigit is undefined for negative char values.
bool isDigitAt(std::string_view text, std::size_t index) {
  return index < text.size() && std::isdigit(static_cast<unsigned char>(text[index]));
}

// Deletes the generic passwords of the configuration's service (in every group) that `doomed` picks.
void deleteItems(const std::function<bool(const std::string& account)>& doomed) {
  const auto items = KVKeyChainWrapper::itemsForService(UtilityState::currentConfiguration().bundleService());
  if (!items) return;
  for (const auto& item : *items) {
    if (!item.account || !doomed(*item.account)) continue;
    sec::KeychainQuery match(static_cast<const sec::KeychainAttributes&>(item));
    match.itemClass = sec::ItemClass::genericPassword;
    sec::Keychain::shared()->remove(match);
  }
}

}  // namespace

bool AccountCleanup::namesAccount(std::string_view accountName, std::string_view kuid) {
  // An empty id would be found in any name and so could pick unrelated items.
  if (kuid.empty()) return false;
  // The search resumes one character on, since a rejected hit may precede a good one: for 123 in
  // "PVUSER_1234_123" the hit at 7 is followed by 4, the one at 12 ends the name, so the answer is
  // true.
  for (auto at = accountName.find(kuid); at != std::string_view::npos; at = accountName.find(kuid, at + 1)) {
    const bool digitBefore = at > 0 && isDigitAt(accountName, at - 1);
    if (!digitBefore && !isDigitAt(accountName, at + kuid.size())) return true;
  }
  return false;
}

void AccountCleanup::removeUserDefaults(const std::set<std::string>& kept) {
  auto& defaults = platform::UserDefaults::standard();
  for (const auto& [key, value] : defaults.dictionaryRepresentation()) {
    // The fixed names protect a key that merely contains them, while `kept` needs the whole key.
    if (!containsAny(key, kKeptDefaults) && !kept.contains(key)) defaults.removeObject(key);
  }
}

void AccountCleanup::deleteItemsForLogoutForUser(const std::string& kuid, SignOutReach reach) {
  const bool currentIdGoes = reach.currentIdWithAnyAccount || PVUserHandler::currentKUID() == kuid;
  deleteItems([&](const std::string& account) {
    // The spared names win over both reasons to delete, even when such an item's name holds the
    // id.
    return ((currentIdGoes && containsAny(account, kCurrentAccountIds)) || namesAccount(account, kuid)) &&
           !containsAny(account, kSpared);
  });
  // A relaunch would otherwise migrate the account back from the previous version's item.
  if (KVKeyChainWrapper::stringForKey(kLegacyAccountKey) == kuid)
    KVKeyChainWrapper::removeItemForKey(kLegacyAccountKey);
  if (reach.leavesTheList) deleteKUIDfromKeychainList(kuid);
}

void AccountCleanup::deleteKUIDfromKeychainList(const std::string& kuid) {
  auto list = PVUserHandler::signedInKUIDs();
  if (!list) return;
  // Takes out duplicates of the id too.
  std::erase(*list, kuid);
  if (list->empty()) removePasscodeAndAuthCodes();
  PVUserHandler::storeKUIDsList(*list);
}

void AccountCleanup::removePasscodeAndAuthCodes() {
  deleteItems([](const std::string& account) { return containsAny(account, kRemovedWithLastAccount); });
}

}  // namespace keyvant
