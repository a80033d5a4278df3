/*
 * Puts one account in place on both sides of a sign-in: in this device's key chain and account
 * record, and at the local accounts server. The two sides agree because both are filled from the
 * same values: the kuid, the tokens, the client secret, and a refresh token spelled "rt-" plus the
 * kuid. The device side is written first, so a refusal by the account store ends the sign-in
 * before the server hears of the account.
 */
#include "tests/app/support/SignedInAccount.h"

#include <nlohmann/json.hpp>

#include "app/DeviceKeyPair.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/PVUtil.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/KeyPairViewController.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/passgate/KPassgate.h"

namespace apptest {
namespace {

constexpr const char* kAccountsURL = "https://accounts.kelo.test";

// The access-token map of the sign-in: the configuration's scopes -> [token, expiry].
platform::Data accessTokenMap(const keyvant::PVConfiguration& config, const std::string& token,
                              std::int64_t expiresAt) {
  // The scopes are joined with commas, in the configuration's order, into the map's single key:
  // scopes a and b give "a,b".
  std::string scopes;
  for (const auto& scope : config.scopes()) scopes += (scopes.empty() ? "" : ",") + scope;
  platform::PropertyValue::Dictionary map;
  map.emplace(scopes, platform::PropertyValue::Array{token, std::to_string(expiresAt)});
  return platform::KeyedArchiver::archivedData(platform::PropertyValue(std::move(map))).value();
}

}  // namespace

bool signInAccount(localkelo::AccountsService& server, const keyvant::PVConfiguration& config,
                   const SignedInAccount& account) {
  const auto handler = keyvant::PVUserHandler::shared();
  // Read before the account store is written, so that the branch below can put back the user who
  // was current beforehand.
  const auto current = handler->getCurrentUser();
  const auto& kuid = account.kuid;

  keyvant::StorageHelper details;
  details.kuid = kuid;
  details.clientSecret = account.clientSecret;
  details.refreshToken = "rt-" + kuid;
  details.baseURL = kAccountsURL;
  details.displayName = "User " + kuid;
  details.userEmail = kuid + "@kelo.test";
  details.dclLocation = "us";
  details.xLocationMeta = platform::dataFromString(locationMeta());
  if (!handler->setUserDataInKeyChain(
          details, accessTokenMap(config, account.accessToken, account.expiresAtMilliseconds))) {
    return false;
  }

  keyvant::PVUser user(kuid);
  user.baseURL = details.baseURL;
  user.userEmail = details.userEmail;
  user.APNSToken = account.pushToken;
  user.isBiometric = account.biometric;
  user.device = std::make_shared<keyvant::PVDevice>();
  user.device->deviceToken = account.deviceToken;
  user.save();
  if (account.makeCurrent) {
    handler->setCurrentUserKuid(kuid);
  } else if (current) {
    handler->setCurrentUserKuid(current->kuid);
  } else {
    // Nobody was current before, so there is no kuid to put back; the item is removed instead.
    keyvant::KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", config.bundleService(), config.appGroup());
  }

  localkelo::AccountSeed seed;
  seed.kuid = kuid;
  seed.email = *details.userEmail;
  seed.profile = {"First" + kuid, "Last" + kuid, "user" + kuid, 1, "IN", "en", "Asia/Kolkata"};
  server.accounts().add(seed);
  // The refresh token and client secret must match those in `details`, or the grant kept on the
  // device would be unknown to the server.
  server.tokens().addRefreshToken({kuid, "rt-" + kuid, config.oauthClientID(), account.clientSecret});
  server.tokens().addAccessToken({kuid, account.accessToken, account.expiresAtMilliseconds, config.scopes()});
  server.registerDevice({kuid, account.deviceToken, account.pushToken, publicKeyOfThisDevice(config)});
  return true;
}

std::string locationMeta(const std::string& photoHost) {
  nlohmann::json hosts = nlohmann::json::object();
  // Without a photo host the "hosts" object is still written, but empty.
  if (!photoHost.empty()) hosts["accounts.kelo.test"] = photoHost;
  return nlohmann::json{{"us", {{"accounts", kAccountsURL}, {"hosts", hosts}}}}.dump();
}

std::optional<platform::PropertyValue::Array> userDetailsOf(const keyvant::PVConfiguration& config,
                                                            const std::string& kuid) {
  const auto data = keyvant::KVKeyChainWrapper::dataForKey("KKeyvant_USERDETAILS", config.bundleService(),
                                                           config.appGroup());
  const auto details =
      data ? platform::KeyedUnarchiver::unarchive(*data, platform::PropertyValue::Type::dictionary)
           : std::nullopt;
  if (!details) return std::nullopt;
  const auto entry = details->dictionaryValue()->find(kuid);
  // An entry that is not an array counts as missing, so the dereference below has a value.
  if (entry == details->dictionaryValue()->end() || !entry->second.arrayValue()) return std::nullopt;
  return *entry->second.arrayValue();
}

std::string publicKeyOfThisDevice(const keyvant::PVConfiguration& config) {
  auto keyPair = keyvant::DeviceKeyPair::configured(config);
  // A pair is made only when no public key can be read, so later calls return the key already
  // registered.
  if (!keyPair.getPublicKeyAsBase64ForJavaServer()) keyPair.generateKeyPairRSA();
  return keyPair.getPublicKeyAsBase64ForJavaServer().value();
}

}  // namespace apptest
