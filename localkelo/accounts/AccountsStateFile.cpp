#include "localkelo/accounts/AccountsStateFile.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "localkelo/UnreadableState.h"
#include "localkelo/accounts/AccountsService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/BoundedJSON.h"

namespace localkelo {
namespace {

using nlohmann::json;

constexpr int kFormat = 1;

// One account with everything the server holds for it.
struct SavedAccount {
  AccountSeed seed;
  std::optional<StoredPassphrase> passphrase;
  std::vector<RefreshTokenSeed> refreshTokens;
  std::vector<GrantedAccessToken> accessTokens;
  std::vector<RegisteredDevice> devices;
};

// An integer field holds an integer value of its range: converting a float past it is undefined.
template <class Integer>
Integer integer(const json& value) {
  const auto checked = [](auto number) {
    if (!std::in_range<Integer>(number)) throw std::invalid_argument("an integer field is out of its range");
    return static_cast<Integer>(number);
  };
  if (value.is_number_unsigned()) return checked(value.get<std::uint64_t>());
  if (value.is_number_integer()) return checked(value.get<std::int64_t>());
  throw std::invalid_argument("an integer field holds another value");
}

std::optional<std::int64_t> optionalInteger(const json& value) {
  if (value.is_null()) return std::nullopt;
  return integer<std::int64_t>(value);
}

std::string base64(const platform::Data& bytes) { return platform::Base64::encode(bytes); }

platform::Data bytes(const json& text) {
  auto decoded = platform::Base64::decode(text.get<std::string>());
  if (!decoded) throw std::invalid_argument("a value is not Base64");
  return std::move(*decoded);
}

json encodeProfile(const AccountProfile& profile) {
  return {{"firstName", profile.firstName},     {"lastName", profile.lastName},
          {"displayName", profile.displayName}, {"gender", profile.gender ? json(*profile.gender) : json()},
          {"country", profile.country},         {"language", profile.language},
          {"timeZone", profile.timeZone}};
}

AccountProfile decodeProfile(const json& profile) {
  return {profile.at("firstName").get<std::string>(),   profile.at("lastName").get<std::string>(),
          profile.at("displayName").get<std::string>(), optionalInteger(profile.at("gender")),
          profile.at("country").get<std::string>(),     profile.at("language").get<std::string>(),
          profile.at("timeZone").get<std::string>()};
}

json encodeDescription(const DeviceDescription& description) {
  json encoded = {{"deviceName", description.deviceName}, {"deviceInfo", description.deviceInfo},
                  {"osVersion", description.osVersion},   {"appVersion", description.appVersion},
                  {"appId", description.appId},           {"apnsMode", description.apnsMode},
                  {"deviceType", description.deviceType}};
  if (description.oldDeviceToken) encoded["oldDeviceToken"] = *description.oldDeviceToken;
  return encoded;
}

DeviceDescription decodeDescription(const json& description) {
  DeviceDescription decoded{
      description.at("deviceName").get<std::string>(), description.at("deviceInfo").get<std::string>(),
      description.at("osVersion").get<std::string>(),  description.at("appVersion").get<std::string>(),
      description.at("appId").get<std::string>(),      description.at("apnsMode").get<std::string>(),
      description.at("deviceType").get<std::string>(), std::nullopt};
  if (description.contains("oldDeviceToken"))
    decoded.oldDeviceToken = description.at("oldDeviceToken").get<std::string>();
  return decoded;
}

json encodeAccount(const SavedAccount& account) {
  json encoded = {{"kuid", account.seed.kuid},
                  {"email", account.seed.email},
                  {"profile", encodeProfile(account.seed.profile)},
                  {"backupCodes", account.seed.backupCodes},
                  {"refreshTokens", json::array()},
                  {"accessTokens", json::array()},
                  {"devices", json::array()}};
  if (account.seed.photo) encoded["photo"] = base64(*account.seed.photo);
  if (account.passphrase) {
    encoded["passphrase"] = {{"hash", account.passphrase->hash},
                             {"setAt", account.passphrase->setAtMilliseconds}};
  }
  for (const auto& token : account.refreshTokens) {
    encoded["refreshTokens"].push_back(
        {{"token", token.refreshToken}, {"clientId", token.clientId}, {"clientSecret", token.clientSecret}});
  }
  for (const auto& token : account.accessTokens) {
    encoded["accessTokens"].push_back(
        {{"token", token.accessToken}, {"expiresAt", token.expiresAtMilliseconds}, {"scopes", token.scopes}});
  }
  for (const auto& device : account.devices) {
    encoded["devices"].push_back({{"deviceToken", device.deviceToken},
                                  {"pushToken", device.pushToken},
                                  {"publicKey", base64(device.publicKeyPkcs1)},
                                  {"description", encodeDescription(device.description)},
                                  {"isPrimary", device.isPrimary},
                                  {"createdTime", device.createdTimeMilliseconds}});
  }
  return encoded;
}

// Throws for anything missing or of another type.
SavedAccount decodeAccount(const json& account) {
  SavedAccount decoded;
  const auto kuid = account.at("kuid").get<std::string>();
  decoded.seed = {kuid, account.at("email").get<std::string>(), decodeProfile(account.at("profile")),
                  account.at("backupCodes").get<std::vector<std::string>>(), std::nullopt};
  if (account.contains("photo")) decoded.seed.photo = bytes(account.at("photo"));
  if (account.contains("passphrase")) {
    const auto& passphrase = account.at("passphrase");
    decoded.passphrase = StoredPassphrase{passphrase.at("hash").get<std::string>(),
                                          integer<std::int64_t>(passphrase.at("setAt"))};
  }
  for (const auto& token : account.at("refreshTokens")) {
    decoded.refreshTokens.push_back({kuid, token.at("token").get<std::string>(),
                                     token.at("clientId").get<std::string>(),
                                     token.at("clientSecret").get<std::string>()});
  }
  for (const auto& token : account.at("accessTokens")) {
    decoded.accessTokens.push_back({kuid, token.at("token").get<std::string>(),
                                    integer<std::int64_t>(token.at("expiresAt")),
                                    token.at("scopes").get<std::vector<std::string>>()});
  }
  for (const auto& device : account.at("devices")) {
    decoded.devices.push_back(
        {kuid, device.at("deviceToken").get<std::string>(), device.at("pushToken").get<std::string>(),
         bytes(device.at("publicKey")), decodeDescription(device.at("description")),
         device.at("isPrimary").get<bool>(), integer<std::int64_t>(device.at("createdTime"))});
  }
  return decoded;
}

std::vector<SavedAccount> decode(const std::string& text) {
  const auto state = platform::BoundedJSON::parse(text);
  if (state.is_discarded()) throw std::invalid_argument("it is not JSON of the expected depth");
  if (integer<int>(state.at("format")) != kFormat) throw std::invalid_argument("an unknown format");
  std::vector<SavedAccount> accounts;
  for (const auto& account : state.at("accounts")) accounts.push_back(decodeAccount(account));
  return accounts;
}

}  // namespace

bool AccountsStateFile::restore(AccountsService& service) const {
  std::error_code missing;
  if (!std::filesystem::exists(file_, missing)) return true;
  std::vector<SavedAccount> accounts;
  try {
    const auto text = platform::AtomicFile::read(file_);
    if (!text) throw std::runtime_error("it cannot be opened");
    accounts = decode(*text);
  } catch (const std::exception& problem) {
    UnreadableState::setAside(file_, "Kelo accounts server", problem.what());
    return false;
  }
  for (auto& account : accounts) {
    service.accounts().add(account.seed);
    if (account.passphrase) service.accounts().setPassphrase(account.seed.kuid, *account.passphrase);
    for (auto& token : account.refreshTokens) service.tokens().addRefreshToken(std::move(token));
    for (auto& token : account.accessTokens) {
      service.tokens().addAccessToken(
          {token.kuid, token.accessToken, token.expiresAtMilliseconds, std::move(token.scopes)});
    }
    for (const auto& device : account.devices) service.restoreDevice(device);
  }
  return true;
}

std::string AccountsStateFile::snapshot(AccountsService& service) {
  json accounts = json::array();
  for (const auto& kuid : service.accounts().kuids()) {
    auto seed = service.accounts().account(kuid);
    if (!seed) continue;
    accounts.push_back(encodeAccount(
        {std::move(*seed), service.accounts().passphrase(kuid), service.tokens().refreshTokensOf(kuid),
         service.tokens().accessTokensOf(kuid), service.devices().devicesOf(kuid)}));
  }
  return json{{"format", kFormat}, {"accounts", accounts}}.dump(2);
}

bool AccountsStateFile::save(AccountsService& service) const {
  std::error_code ignored;
  std::filesystem::create_directories(file_.parent_path(), ignored);
  return platform::AtomicFile::write(file_, snapshot(service));
}

}  // namespace localkelo
