/*
 * Writes everything the accounts server holds to one JSON file and puts it back on the next run.
 * save() has snapshot() gather each account's parts from the service's stores into a SavedAccount,
 * which the encode functions turn into JSON. restore() goes the other way: decode() builds a
 * complete SavedState first, and only then does restoreAccount() hand it to the service, so a file
 * that fails halfway changes nothing. Each encode function has a decode partner that must agree
 * with it on keys and types. Keys added later are read as optional, so older files still load.
 */
#include "localkelo/accounts/AccountsStateFile.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "localkelo/UnreadableState.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/LaunchSyncEndpoint.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/BoundedJSON.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/PrivateFolder.h"

namespace localkelo {
namespace {

using nlohmann::json;

// decode() refuses any other number, so raising it makes every existing file unreadable. A new key
// that is read as optional needs no new number.
constexpr int kFormat = 1;
constexpr const char* kAccountsServerName = "Kelo accounts server";

// A recovery number with the guesses at its pending code.
struct SavedNumber {
  RecoveryNumber number;
  // None when no guesses are known for the number; addRecoveryNumber() then counts its code as
  // sent at the moment of the restore.
  std::optional<RecoveryNumbers::CodeGuesses> guesses;
};

// One account with everything the server holds for it. A file of an earlier version holds only
// the first five; what it lacks is empty.
struct SavedAccount {
  // snapshot() fills this struct by position, so a new member has to take the same place there.
  AccountSeed seed;
  std::optional<StoredPassphrase> passphrase;
  std::vector<RefreshTokenSeed> refreshTokens;
  std::vector<GrantedAccessToken> accessTokens;
  std::vector<RegisteredDevice> devices;
  std::optional<std::string> password;
  std::optional<PasswordChange> lastPasswordChange;
  std::optional<AccountSecurity> security;
  // No list and an empty list are different states: only a list that is present, even an empty
  // one, is handed to replaceList().
  std::optional<std::vector<TPSecretRecord>> secrets;
  std::optional<bool> secretSync;
  std::vector<SavedNumber> recoveryNumbers;
  std::vector<ActiveSession> sessions;
};

// What the server holds beyond its accounts.
struct SavedState {
  // Filled completely by decode() before any of it reaches the service.
  std::vector<SavedAccount> accounts;
  std::vector<std::string> revokedAccessTokens;
  std::vector<TextMessage> texts;
};

// An integer field holds an integer value of its range: converting a float past it is undefined.
template <class Integer>
Integer integer(const json& value) {
  // The check comes before the cast, since a cast alone would quietly change the value: 3000000000
  // read as a 32-bit int is refused here instead of turning negative.
  const auto checked = [](auto number) {
    if (!std::in_range<Integer>(number)) throw std::invalid_argument("an integer field is out of its range");
    return static_cast<Integer>(number);
  };
  // Unsigned has to be asked first, because is_number_integer() is true for unsigned values too.
  // Read as int64, 9223372036854775808 would come out negative; read as uint64, it is seen to be
  // out of an int64 field's range. Floats such as 1.0, booleans and strings reach the throw.
  if (value.is_number_unsigned()) return checked(value.get<std::uint64_t>());
  if (value.is_number_integer()) return checked(value.get<std::int64_t>());
  throw std::invalid_argument("an integer field holds another value");
}

// Only null means no value; anything else has to be an integer, or this throws.
std::optional<std::int64_t> optionalInteger(const json& value) {
  if (value.is_null()) return std::nullopt;
  return integer<std::int64_t>(value);
}

std::string base64(const platform::Data& bytes) { return platform::Base64::encode(bytes); }

// Throws for text that does not decode, and get() throws for a value that is not a string, so
// either way the whole file counts as unreadable.
platform::Data bytes(const json& text) {
  auto decoded = platform::Base64::decode(text.get<std::string>());
  if (!decoded) throw std::invalid_argument("a value is not Base64");
  return std::move(*decoded);
}

// An optional key's value; none when it is missing.
std::optional<json> optionalField(const json& object, const char* key) {
  // A key that is present but null comes back as a JSON null, not as nullopt; whether null is
  // allowed is up to the caller.
  if (!object.contains(key)) return std::nullopt;
  return object.at(key);
}

// The array under an optional key; empty when it is missing.
json listField(const json& object, const char* key) {
  // A missing key gives an empty array, but a null one is refused like any other value that is not
  // an array.
  const auto value = optionalField(object, key).value_or(json::array());
  if (!value.is_array()) throw std::invalid_argument("a list field holds another value");
  return value;
}

// The condition tests whether the key is there, not what it holds. A null under the key therefore
// throws in get() and does not count as missing.
std::optional<std::string> optionalText(const json& object, const char* key) {
  if (const auto value = optionalField(object, key)) return value->get<std::string>();
  return std::nullopt;
}

// Unlike optionalText(), treats a missing key and a null one alike: the default is a JSON null,
// which optionalInteger() reads as none.
std::optional<std::int64_t> optionalIntegerField(const json& object, const char* key) {
  return optionalInteger(optionalField(object, key).value_or(json()));
}

// An unset gender is written as null and the key is not left out, because decodeProfile() requires
// every key.
json encodeProfile(const AccountProfile& profile) {
  return {{"firstName", profile.firstName},     {"lastName", profile.lastName},
          {"displayName", profile.displayName}, {"gender", profile.gender ? json(*profile.gender) : json()},
          {"country", profile.country},         {"language", profile.language},
          {"timeZone", profile.timeZone}};
}

// The values fill AccountProfile by position. Neighbouring members are strings, so two swapped
// lines would still compile and exchange, say, country and language.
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
  // Left out when there is none; the decoder tests for the key and would throw on a null.
  if (description.oldDeviceToken) encoded["oldDeviceToken"] = *description.oldDeviceToken;
  return encoded;
}

DeviceDescription decodeDescription(const json& description) {
  DeviceDescription decoded{
      description.at("deviceName").get<std::string>(), description.at("deviceInfo").get<std::string>(),
      description.at("osVersion").get<std::string>(),  description.at("appVersion").get<std::string>(),
      description.at("appId").get<std::string>(),      description.at("apnsMode").get<std::string>(),
      description.at("deviceType").get<std::string>(), std::nullopt};
  // Absent leaves the nullopt set above; present, it has to be a string.
  if (description.contains("oldDeviceToken"))
    decoded.oldDeviceToken = description.at("oldDeviceToken").get<std::string>();
  return decoded;
}

json encodeSecurity(const AccountSecurity& security) {
  json encoded = {{"mode", security.mode},
                  {"modePref", security.modePref},
                  {"bioType", security.bioType},
                  {"setupCompleted", security.setupCompleted},
                  {"tpSecretSync", security.tpSecretSync},
                  {"hasBackupNumber", security.hasBackupNumber},
                  {"restrictSignin", security.restrictSignin}};
  // The policies are JSON documents kept as text, so they go into the file as strings and not as
  // nested objects.
  if (security.passwordPolicy) encoded["passwordPolicy"] = *security.passwordPolicy;
  if (security.mfaPolicy) encoded["mfaPolicy"] = *security.mfaPolicy;
  return encoded;
}

// A kept policy the launch sync could not send (an earlier version kept any text) is left out, as
// setting it now would be refused; the account keeps the rest.
std::optional<std::string> servablePolicy(const std::string& kuid, const json& security, const char* key) {
  // A policy that is not a string still throws here and fails the whole file; only a string that
  // cannot be served is dropped.
  auto text = optionalText(security, key);
  if (!text) return std::nullopt;
  const auto why = LaunchSyncEndpoint::whyNotServable(platform::BoundedJSON::parse(*text));
  if (!why) return text;
  platform::Console::log(std::string(kAccountsServerName) + ": the kept " + key + " of " + kuid +
                         " cannot be sent (" + *why + "); it is left out");
  return std::nullopt;
}

// Takes the KUID only for the message servablePolicy() logs. The other fields are all required, so
// one that is missing or of another type makes the file unreadable.
AccountSecurity decodeSecurity(const std::string& kuid, const json& security) {
  return {integer<std::int64_t>(security.at("mode")),    integer<std::int64_t>(security.at("modePref")),
          integer<std::int64_t>(security.at("bioType")), security.at("setupCompleted").get<bool>(),
          security.at("tpSecretSync").get<bool>(),       security.at("hasBackupNumber").get<bool>(),
          security.at("restrictSignin").get<bool>(),     servablePolicy(kuid, security, "passwordPolicy"),
          servablePolicy(kuid, security, "mfaPolicy")};
}

// Only the secret itself is always written. The other fields are left out when unset, and
// decodeSecret() reads a missing key back as unset.
json encodeSecret(const TPSecretRecord& secret) {
  json encoded = {{"appSecret", secret.appSecret}};
  if (secret.appName) encoded["appName"] = *secret.appName;
  if (secret.label) encoded["label"] = *secret.label;
  if (secret.period) encoded["period"] = *secret.period;
  if (secret.digits) encoded["digits"] = *secret.digits;
  if (secret.algorithm) encoded["algorithm"] = *secret.algorithm;
  return encoded;
}

TPSecretRecord decodeSecret(const json& secret) {
  return {secret.at("appSecret").get<std::string>(), optionalText(secret, "appName"), optionalText(secret, "label"),
          optionalIntegerField(secret, "period"), optionalIntegerField(secret, "digits"),
          optionalText(secret, "algorithm")};
}

json encodeNumber(const SavedNumber& saved) {
  const auto& number = saved.number;
  json encoded = {{"mobile", number.mobile},   {"countryCode", number.countryCode},
                  {"encryptedMobile", number.encryptedMobile}, {"digest", number.digest},
                  {"sentCode", number.sentCode}, {"verified", number.verified}};
  // The two keys are written together or not at all: decodeNumber() looks for "codeSentAt" alone
  // and then requires "wrongCodes".
  if (saved.guesses) {
    encoded["codeSentAt"] = saved.guesses->sentAtMilliseconds;
    encoded["wrongCodes"] = saved.guesses->wrongCodes;
  }
  return encoded;
}

// The number's KUID is not in its JSON; it comes from the account the number is listed under.
// Tokens, devices and sessions get theirs the same way.
SavedNumber decodeNumber(const std::string& kuid, const json& number) {
  SavedNumber decoded{{kuid, number.at("mobile").get<std::string>(), number.at("countryCode").get<std::string>(),
                       number.at("encryptedMobile").get<std::string>(), number.at("digest").get<std::string>(),
                       number.at("sentCode").get<std::string>(), number.at("verified").get<bool>()},
                      std::nullopt};
  if (number.contains("codeSentAt")) {
    decoded.guesses = RecoveryNumbers::CodeGuesses{integer<std::int64_t>(number.at("codeSentAt")),
                                                   integer<int>(number.at("wrongCodes"))};
  }
  return decoded;
}

// The names are part of the file format: with one renamed, files that hold the old name fail as an
// unknown session kind. Every kind needs its row, as encodeSession() takes the name from the row
// it finds.
constexpr std::pair<ActiveSession::Kind, const char*> kSessionKindNames[] = {
    {ActiveSession::Kind::web, "web"},
    {ActiveSession::Kind::connectedApp, "connectedApp"},
    {ActiveSession::Kind::mobileApp, "mobileApp"}};

json encodeSession(const ActiveSession& session) {
  const auto* kind = std::ranges::find(kSessionKindNames, session.kind, &std::pair<ActiveSession::Kind, const char*>::first);
  return {{"kind", kind->second},           {"sessionId", session.sessionId},
          {"clientId", session.clientId},   {"appName", session.appName},
          {"deviceToken", session.deviceToken}, {"details", session.details}};
}

ActiveSession decodeSession(const std::string& kuid, const json& session) {
  const auto kindName = session.at("kind").get<std::string>();
  const auto* kind = std::ranges::find(kSessionKindNames, kindName, &std::pair<ActiveSession::Kind, const char*>::second);
  // Going on without a kind is not possible, so an unknown name fails the whole file, whereas
  // unusable details below are only replaced.
  if (kind == std::end(kSessionKindNames)) throw std::invalid_argument("an unknown session kind");
  auto details = session.at("details").get<std::string>();
  // The session list shows the members of an object and nothing of anything else; it reads them
  // without a depth bound, so only details within it are kept.
  if (!platform::BoundedJSON::parse(details).is_object()) details = "{}";
  return {kuid,
          kind->first,
          session.at("sessionId").get<std::string>(),
          session.at("clientId").get<std::string>(),
          session.at("appName").get<std::string>(),
          session.at("deviceToken").get<std::string>(),
          std::move(details)};
}

// The first seven keys are written for every account, lists included when empty, because
// decodeAccount() requires them. Optional values are written only when set, so that a missing key
// reads back as unset.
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
  // The public key is binary, so it is stored as Base64, as the photo is; bytes() reverses both.
  for (const auto& device : account.devices) {
    json encodedDevice = {{"deviceToken", device.deviceToken},
                          {"pushToken", device.pushToken},
                          {"publicKey", base64(device.publicKeyPkcs1)},
                          {"description", encodeDescription(device.description)},
                          {"isPrimary", device.isPrimary},
                          {"createdTime", device.createdTimeMilliseconds},
                          {"mode", device.mode}};
    encodedDevice["totpSecret"] = device.totpSecret;
    encoded["devices"].push_back(std::move(encodedDevice));
  }
  if (account.password) encoded["password"] = *account.password;
  if (account.lastPasswordChange) {
    encoded["lastPasswordChange"] = {{"removeWebSessions", account.lastPasswordChange->removeWebSessions},
                                     {"removeAppSessions", account.lastPasswordChange->removeAppSessions}};
  }
  if (account.security) encoded["security"] = encodeSecurity(*account.security);
  if (account.secrets) {
    // Set before the loop so that an empty list is written as [] and does not vanish, which would
    // read back as no list at all.
    encoded["secrets"] = json::array();
    for (const auto& secret : *account.secrets) encoded["secrets"].push_back(encodeSecret(secret));
  }
  if (account.secretSync) encoded["secretSync"] = *account.secretSync;
  encoded["recoveryNumbers"] = json::array();
  for (const auto& number : account.recoveryNumbers) encoded["recoveryNumbers"].push_back(encodeNumber(number));
  encoded["sessions"] = json::array();
  for (const auto& session : account.sessions) encoded["sessions"].push_back(encodeSession(session));
  return encoded;
}

// Throws for anything missing or of another type.
SavedAccount decodeAccount(const json& account) {
  // Values under at() are required; those read through the optional helpers or behind contains()
  // may be missing, as in older files.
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
  // An earlier version kept one TOTP secret for all the account's devices, or none: each device it
  // kept goes on with that one as its own (or, with none, with a new one of the registry's).
  const auto accountSecret =
      account.contains("security") ? optionalText(account.at("security"), "totpSecret") : std::nullopt;
  for (const auto& device : account.at("devices")) {
    decoded.devices.push_back(
        {kuid, device.at("deviceToken").get<std::string>(), device.at("pushToken").get<std::string>(),
         bytes(device.at("publicKey")), decodeDescription(device.at("description")),
         device.at("isPrimary").get<bool>(), integer<std::int64_t>(device.at("createdTime"))});
    // The rest is set on the element already in the list, as older files may lack these two keys.
    // Without "mode" the device keeps the default of RegisteredDevice. For the secret, the
    // device's own comes first, then the account's; with neither, the field is left as it is.
    auto& decodedDevice = decoded.devices.back();
    if (const auto mode = optionalField(device, "mode")) decodedDevice.mode = integer<std::int64_t>(*mode);
    if (auto secret = optionalText(device, "totpSecret")) {
      decodedDevice.totpSecret = std::move(*secret);
    } else if (accountSecret) {
      decodedDevice.totpSecret = *accountSecret;
    }
  }
  decoded.password = optionalText(account, "password");
  if (const auto change = optionalField(account, "lastPasswordChange")) {
    decoded.lastPasswordChange =
        PasswordChange{change->at("removeWebSessions").get<bool>(), change->at("removeAppSessions").get<bool>()};
  }
  if (const auto security = optionalField(account, "security"))
    decoded.security = decodeSecurity(kuid, *security);
  if (account.contains("secrets")) {
    // Makes the list present before anything is added, so "secrets": [] comes back as an empty
    // list and a missing key as none.
    decoded.secrets.emplace();
    for (const auto& secret : listField(account, "secrets")) decoded.secrets->push_back(decodeSecret(secret));
  }
  // Tests for the key, not the value, so a stored false is restored as false and not taken for
  // unset.
  if (const auto sync = optionalField(account, "secretSync")) decoded.secretSync = sync->get<bool>();
  for (const auto& number : listField(account, "recoveryNumbers"))
    decoded.recoveryNumbers.push_back(decodeNumber(kuid, number));
  for (const auto& session : listField(account, "sessions")) decoded.sessions.push_back(decodeSession(kuid, session));
  return decoded;
}

// Throws std::exception types only, from the checks here or from the JSON library, and restore()
// relies on that to catch them all.
SavedState decode(const std::string& text) {
  const auto state = platform::BoundedJSON::parse(text);
  if (state.is_discarded()) throw std::invalid_argument("it is not JSON of the expected depth");
  // Checked before anything else is read, so a file of another format is reported as such and not
  // as a missing key.
  if (integer<int>(state.at("format")) != kFormat) throw std::invalid_argument("an unknown format");
  SavedState decoded;
  for (const auto& account : state.at("accounts")) decoded.accounts.push_back(decodeAccount(account));
  // Optional like "texts", and empty when missing, while "accounts" has to be there.
  decoded.revokedAccessTokens = listField(state, "revokedAccessTokens").get<std::vector<std::string>>();
  for (const auto& text : listField(state, "texts")) {
    decoded.texts.push_back({text.at("number").get<std::string>(), text.at("text").get<std::string>()});
  }
  return decoded;
}

// Moves parts out of `account`, which is not to be used afterwards.
void restoreAccount(AccountsService& service, SavedAccount& account) {
  const auto& kuid = account.seed.kuid;
  // First, because the setters below do nothing for an unknown KUID and adding an account clears
  // what they set. The seed is copied, not moved, since `kuid` refers into it and is needed to the
  // end.
  service.accounts().add(account.seed);
  if (account.passphrase) service.accounts().setPassphrase(kuid, *account.passphrase);
  if (account.password) service.accounts().setPassword(kuid, *account.password);
  if (account.lastPasswordChange) service.accounts().setLastPasswordChange(kuid, *account.lastPasswordChange);
  for (auto& token : account.refreshTokens) service.tokens().addRefreshToken(std::move(token));
  for (auto& token : account.accessTokens) {
    service.tokens().addAccessToken(
        {token.kuid, token.accessToken, token.expiresAtMilliseconds, std::move(token.scopes)});
  }
  // Also opens the device's paths on the server, as the calls for numbers and sessions below do
  // for theirs.
  for (const auto& device : account.devices) service.restoreDevice(device);
  // Before the numbers, which note on it that the account has one.
  if (account.security) service.deviceState().setSecurity(kuid, *account.security);
  // Skipped when the file had no list; an empty list is still passed on.
  if (account.secrets) service.tpSecrets().replaceList(kuid, std::move(*account.secrets));
  if (account.secretSync) service.tpSecrets().setSyncEnabled(kuid, *account.secretSync);
  // The saved guesses carry the time the code went out and the wrong tries so far, so a restart
  // gives a pending code neither a new start time nor a fresh count.
  for (auto& saved : account.recoveryNumbers) service.addRecoveryNumber(std::move(saved.number), saved.guesses);
  for (auto& session : account.sessions) service.addSession(std::move(session));
}

// A token past its time is refused everywhere and never comes back: a previous version kept each
// one, 3.9 KB a token, until its state could no longer be read.
std::vector<GrantedAccessToken> liveAccessTokens(AccountsService& service, const std::string& kuid) {
  // A copy of the list: the erase below shortens what is saved and leaves the token store alone.
  auto tokens = service.tokens().accessTokensOf(kuid);
  const auto now = platform::Clock::current()->nowMilliseconds();
  // A token that expires exactly now counts as expired: with now at 5000, one expiring at 5000 is
  // dropped and one at 5001 kept.
  std::erase_if(tokens, [now](const auto& token) { return token.expiresAtMilliseconds <= now; });
  return tokens;
}

}  // namespace

// True when the service may go on, with the saved state or, without a file, with none. False when
// the file could not be used; the service is then unchanged, and `unreadable`, if given, receives
// the message.
bool AccountsStateFile::restore(AccountsService& service, std::string* unreadable) const {
  std::error_code missing;
  // On a first run there is no file, which is no failure. The error_code overload reports a
  // problem without throwing.
  if (!std::filesystem::exists(file_, missing)) return true;
  SavedState state;
  std::string said;
  // `said` gathers the message from either step, the reading here or the decoding below, and the
  // test after the try looks at it alone.
  const auto text = UnreadableState::read(file_, kAccountsServerName, stateBytes_, said);
  try {
    // `state` is assigned only when decode() returns, so a throw leaves it empty.
    if (text) state = decode(*text);
  } catch (const std::exception& problem) {
    said = UnreadableState::setAside(file_, kAccountsServerName, problem.what());
  }
  if (!said.empty()) {
    if (unreadable) *unreadable = std::move(said);
    return false;
  }
  // Outside the try on purpose of scope: a problem from here on is not one of reading the file, so
  // it does not set the file aside.
  for (auto& account : state.accounts) restoreAccount(service, account);
  service.tokens().restoreRevoked(state.revokedAccessTokens);
  service.restoreTexts(std::move(state.texts));
  return true;
}

// Asks each store in turn, not under one common lock, so a request served meanwhile may show in
// one part and not in another.
std::string AccountsStateFile::snapshot(AccountsService& service) {
  json accounts = json::array();
  const auto& numbers = service.recoveryNumbers();
  for (const auto& kuid : service.accounts().kuids()) {
    // The list of KUIDs and this lookup lock the store separately, so the answer is tested before
    // it is used.
    auto seed = service.accounts().account(kuid);
    if (!seed) continue;
    std::vector<SavedNumber> savedNumbers;
    for (auto& number : numbers.numbersOf(kuid)) {
      // Looked up before the push below moves the number, and its encryptedMobile with it.
      const auto guesses = numbers.guesses(number.encryptedMobile);
      savedNumbers.push_back({std::move(number), guesses});
    }
    // The values follow the member order of SavedAccount. Access tokens go through
    // liveAccessTokens(), so expired ones stay out of the file.
    accounts.push_back(
        encodeAccount({std::move(*seed), service.accounts().passphrase(kuid),
                       service.tokens().refreshTokensOf(kuid), liveAccessTokens(service, kuid),
                       service.devices().devicesOf(kuid), service.accounts().password(kuid),
                       service.accounts().lastPasswordChange(kuid), service.deviceState().ownSecurity(kuid),
                       service.tpSecrets().list(kuid), service.tpSecrets().syncEnabled(kuid),
                       std::move(savedNumbers), service.sessions().sessionsOf(kuid)}));
  }
  // The texts belong to the server and not to an account, so they are kept once, beside the
  // accounts, as the revoked tokens are.
  json texts = json::array();
  for (const auto& text : numbers.outbox()) texts.push_back({{"number", text.number}, {"text", text.text}});
  const json state = {{"format", kFormat},
                      {"accounts", accounts},
                      {"revokedAccessTokens", service.tokens().revokedAccessTokens()},
                      {"texts", texts}};
  return platform::JSONText::of(state, 2);
}

// True when the file was written; a false leaves it to the caller to react.
bool AccountsStateFile::save(AccountsService& service) const {
  std::error_code ignored;
  // The error is not looked at here: without the folder the write below fails, and its result is
  // what the caller gets.
  platform::PrivateFolder::create(file_.parent_path(), ignored);
  return platform::AtomicFile::write(file_, snapshot(service));
}

}  // namespace localkelo
