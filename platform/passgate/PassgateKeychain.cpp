/*
 * Reads, writes and removes the sign-on items kept as generic passwords in the keychain. locate
 * finds the service name they sit under from the stored client ID, and the object it returns uses
 * that service for its later lookups. Per-account items are named from the service, the KUID and a
 * suffix, or, for the data centre, from a fixed prefix, the KUID and a suffix. Nothing is cached:
 * each getter searches the keychain again. clearAll is static and works across services without
 * locate.
 */
#include "platform/passgate/PassgateKeychain.h"

#include <array>
#include <vector>

#include "platform/security/Keychain.h"

namespace platform::passgate {
namespace {

namespace sec = platform::security;

constexpr const char* kClientIDAccount = "client_id";
constexpr const char* kLastAccountAccount = "KUID";
constexpr const char* kRefreshTokenSuffix = "refresh_token";
constexpr const char* kClientSecretSuffix = "client_secret";
constexpr const char* kAccessTokenSuffix = "access_token_dictionary";
constexpr const char* kLocationPrefix = "KeyvantSSO_";
constexpr const char* kLocationSuffix = "_dcl_location";
constexpr const char* kMetaSuffix = "_dcl_meta";

sec::KeychainQuery genericPasswords() {
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::genericPassword;
  return query;
}

// A failed search looks the same as an empty one, so callers see any keychain error as a missing
// item.
std::vector<sec::KeychainItem> search(sec::KeychainQuery query) {
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess) return {};
  return found;
}

bool isFrameworkItem(const std::string& account, const std::string& service) {
  const auto endsWith = [&](const std::string& suffix) {
    return account.size() > suffix.size() && account.ends_with(suffix);
  };
  if (account == kClientIDAccount || account.starts_with(kLocationPrefix)) return true;
  // Mirrors accountKey: under service S, the name S_42_refresh_token is the framework's, while the
  // same name under service T is not. A new kind of item needs its suffix here, or clearAll leaves
  // it behind.
  return account.starts_with(service + "_") && (endsWith(std::string("_") + kRefreshTokenSuffix) ||
                                                endsWith(std::string("_") + kClientSecretSuffix) ||
                                                endsWith(std::string("_") + kAccessTokenSuffix));
}

}  // namespace

std::optional<PassgateKeychain> PassgateKeychain::locate(const std::string& clientID) {
  auto query = genericPasswords();
  query.account = kClientIDAccount;
  query.returnAttributes = true;
  query.returnData = true;
  query.matchLimit = sec::MatchLimit::all;
  std::optional<PassgateKeychain> located;
  for (const auto& item : search(query)) {
    if (!item.service || !item.valueData) continue;
    PassgateKeychain candidate(*item.service, stringFromData(*item.valueData));
    // An exact client ID wins at once. Otherwise the first item with both a service and data is
    // kept as the answer, so the result may hold a different client ID.
    if (candidate.clientID_ == clientID) return candidate;
    if (!located) located = std::move(candidate);
  }
  return located;
}

void PassgateKeychain::clearAll() {
  auto query = genericPasswords();
  query.returnAttributes = true;
  query.matchLimit = sec::MatchLimit::all;
  // No service is set, so the search is not limited to one, and the name test must keep unrelated
  // passwords from being removed.
  for (const auto& item : search(query)) {
    if (!item.account || !item.service || !isFrameworkItem(*item.account, *item.service)) continue;
    // The item's own attributes become the query, which narrows the removal to what was found.
    sec::KeychainQuery match(static_cast<const sec::KeychainAttributes&>(item));
    sec::Keychain::shared()->remove(match);
  }
}

std::string PassgateKeychain::accountKey(const std::string& kuid, const char* suffix) const {
  return service_ + "_" + kuid + "_" + suffix;
}

std::optional<Data> PassgateKeychain::data(const std::string& account) const {
  auto query = genericPasswords();
  query.service = service_;
  query.account = account;
  query.returnData = true;
  const auto found = search(query);
  if (found.empty()) return std::nullopt;
  return found.front().valueData;
}

std::optional<std::string> PassgateKeychain::text(const std::string& account) const {
  const auto bytes = data(account);
  if (!bytes) return std::nullopt;
  return stringFromData(*bytes);
}

std::optional<StoredAccessToken> PassgateKeychain::accessToken(const std::string& kuid) const {
  const auto archive = data(accountKey(kuid, kAccessTokenSuffix));
  if (!archive) return std::nullopt;
  return AccessTokenMap::decode(*archive);
}

void PassgateKeychain::storeAccessToken(const std::string& kuid, const StoredAccessToken& token) const {
  const auto archive = AccessTokenMap::encode(token);
  if (!archive) return;
  auto query = genericPasswords();
  query.service = service_;
  query.account = accountKey(kuid, kAccessTokenSuffix);
  sec::KeychainItem change;
  change.valueData = *archive;
  // Only a missing item leads on to add; any other outcome, success or failure, ends here. The
  // change names just the data, not the item's other attributes.
  if (sec::Keychain::shared()->update(query, change) != sec::errSecItemNotFound) return;
  sec::KeychainItem item;
  static_cast<sec::KeychainAttributes&>(item) = query;
  item.generic = dataFromString(*query.account);
  // Readable while the device is locked, once it has been unlocked after a restart.
  item.accessible = sec::Accessibility::afterFirstUnlock;
  item.valueData = *archive;
  sec::Keychain::shared()->add(item);
}

std::optional<std::string> PassgateKeychain::refreshToken(const std::string& kuid) const {
  return text(accountKey(kuid, kRefreshTokenSuffix));
}

std::optional<std::string> PassgateKeychain::clientSecret(const std::string& kuid) const {
  return text(accountKey(kuid, kClientSecretSuffix));
}

std::optional<DataCentre> PassgateKeychain::dataCentre(const std::string& kuid) const {
  const auto location = text(kLocationPrefix + kuid + kLocationSuffix);
  const auto meta = data(kLocationPrefix + kuid + kMetaSuffix);
  // Neither is of use alone, as the location is the key into the meta.
  if (!location || !meta) return std::nullopt;
  return DataCentre::make(*location, *meta);
}

std::optional<std::string> PassgateKeychain::location(const std::string& kuid) const {
  return text(kLocationPrefix + kuid + kLocationSuffix);
}

std::optional<std::string> PassgateKeychain::lastSignedInAccount() const { return text(kLastAccountAccount); }

void PassgateKeychain::dropAccount(const std::string& kuid) const {
  const std::array<std::string, 5> accounts = {
      accountKey(kuid, kRefreshTokenSuffix), accountKey(kuid, kClientSecretSuffix),
      accountKey(kuid, kAccessTokenSuffix), kLocationPrefix + kuid + kLocationSuffix,
      kLocationPrefix + kuid + kMetaSuffix};
  // Each result is ignored, so an item that does not exist does not stop the others from going.
  // The client ID and last-account items are not in the list.
  for (const auto& account : accounts) {
    auto query = genericPasswords();
    query.service = service_;
    query.account = account;
    sec::Keychain::shared()->remove(query);
  }
}

}  // namespace platform::passgate
