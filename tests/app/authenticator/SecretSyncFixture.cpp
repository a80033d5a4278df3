/*
 * Sets up and reads back both ends of a secret sync: the phone's entries, account record and
 * preferred account, and the list the local server keeps. A test signs an account in, seeds either
 * side, runs sync() or verifyPassphrase() and compares what serverEntries() decrypts. Seeding and
 * reading use the same cipher constants, so a seeded entry reads back unchanged under the same
 * passphrase. The store's calls are asynchronous and become plain return values by waiting on the
 * main queue.
 */
#include "tests/app/authenticator/SecretSyncFixture.h"

#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/SecretCipher.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/app/services/CompletionProbe.h"

namespace authenticatortest {

using keyvant::SecretCipher;

void SecretSyncFixture::signInSyncAccount(const std::string& kuid,
                                          const std::optional<std::string>& passphrase) {
  signIn(kuid);
  setPassphrase(kuid, passphrase);
  platform::UserDefaults::standard().set(kuid, "PreferredSyncAccountKUID");
}

void SecretSyncFixture::setPassphrase(const std::string& kuid, const std::optional<std::string>& passphrase) {
  const auto user = keyvant::PVUserHandler::shared()->getUser(kuid);
  // A failed assertion leaves just this function; the caller goes on.
  ASSERT_TRUE(user);
  user->passPhrase = passphrase;
  user->save();
}

std::pair<SecretSyncFixture::Reply, SecretSyncFixture::Failure> SecretSyncFixture::sync() {
  servicestest::CompletionProbe<Reply, Failure> probe;
  store().syncAuthenticatorCodesWithServer(probe.callback());
  awaitOnMain(probe);
  return {probe.value<0>(), probe.value<1>()};
}

std::pair<bool, SecretSyncFixture::Failure> SecretSyncFixture::verifyPassphrase(
    const std::string& passphrase) {
  servicestest::CompletionProbe<bool, Failure> probe;
  store().verifyPassphrase(passphrase, probe.callback());
  awaitOnMain(probe);
  return {probe.value<0>(), probe.value<1>()};
}

// Entries need a secret, as value() throws on an absent one. The records carry no period, digits
// or algorithm, and they replace the whole list in the given order.
void SecretSyncFixture::seedServer(const std::string& kuid, const std::vector<ServerEntry>& entries,
                                   const std::string& passphrase) {
  std::vector<localkelo::TPSecretRecord> records;
  for (const auto& serverEntry : entries) {
    const auto ciphertext = SecretCipher::aesEncrypt(serverEntry.secret.value(), passphrase, "qetuvbnmx", 1);
    records.push_back({ciphertext.value(), serverEntry.issuer, serverEntry.label});
  }
  server().tpSecrets().replaceList(kuid, records);
}

std::optional<std::vector<ServerEntry>> SecretSyncFixture::serverEntries(const std::string& kuid,
                                                                         const std::string& passphrase) {
  const auto records = server().tpSecrets().list(kuid);
  // No list at all stays apart from an empty list, which gives an empty vector.
  if (!records) return std::nullopt;
  std::vector<ServerEntry> entries;
  for (const auto& record : *records) {
    // The record holds the secret first and ServerEntry the issuer first, so the fields change
    // places here.
    entries.push_back({record.appName, SecretCipher::aesDecrypt(record.appSecret, passphrase, "qetuvbnmx", 1),
                       record.label});
  }
  return entries;
}

std::shared_ptr<keyvant::PVAuthenticatorSecret> SecretSyncFixture::entry(const std::string& issuer,
                                                                         const std::string& secret,
                                                                         const std::string& label,
                                                                         bool changed, bool deleted) {
  auto record = keyvant::AuthenticatorDataHandler::shared()->createAuthenticatorObject(issuer, secret, label,
                                                                                       30, "SHA1", 6);
  record->didChange = changed;
  record->didDelete = deleted;
  return record;
}

ServerEntry SecretSyncFixture::marker() {
  return {std::string(keyvant::AuthenticatorSyncMarker::kUnit),
          std::string(keyvant::AuthenticatorSyncMarker::kSecret),
          std::string(keyvant::AuthenticatorSyncMarker::kLabel)};
}

std::vector<ServerEntry> SecretSyncFixture::numberedEntries(std::size_t count) {
  std::vector<ServerEntry> entries;
  for (std::size_t index = 0; index < count; ++index) {
    std::string secret = "JBSWY3DP";
    // Writes the index in base 26, lowest digit first, as four letters: 27 gives BBAA and the
    // secret JBSWY3DPBBAA. Secrets stay distinct below 26^4 = 456976 entries, and A to Z all
    // belong to the Base32 alphabet.
    for (auto rest = index, digit = std::size_t{0}; digit < 4; ++digit, rest /= 26)
      secret += static_cast<char>('A' + rest % 26);
    entries.push_back({"Service", secret, "me" + std::to_string(index) + "@service.test"});
  }
  return entries;
}

void SecretSyncFixture::storeText(const std::optional<std::string>& text) {
  std::optional<platform::Data> data;
  if (text) data = platform::dataFromString(*text);
  // Goes past the store, so the item can hold text the store itself would not write.
  keyvant::KVKeyChainWrapper::setData(data, "PVAuthenticatorSecrets_key", servicestest::kConfiguration.bundleService(),
                                      servicestest::kConfiguration.extnGroup());
}

}  // namespace authenticatortest
