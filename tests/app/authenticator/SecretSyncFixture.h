#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "tests/app/services/ServicesFixture.h"

namespace authenticatortest {

inline const std::string kPassphrase = "correct horse";
inline const std::string kTPSecretPath = "/api/v1/account/self/user/self/tpsecret";

// A server record read back with a passphrase; `secret` is absent where it does not decrypt.
struct ServerEntry {
  std::optional<std::string> issuer;
  std::optional<std::string> secret;
  std::optional<std::string> label;
  bool operator==(const ServerEntry&) const = default;
};

inline void PrintTo(const ServerEntry& entry, std::ostream* out) {
  *out << "{" << entry.issuer.value_or("-") << ", " << entry.secret.value_or("-") << ", "
       << entry.label.value_or("-") << "}";
}

// The app beside the local accounts server, with the secret store and its sync.
class SecretSyncFixture : public servicestest::ServicesFixture {
 protected:
  using Reply = std::optional<nlohmann::json>;
  using Failure = std::optional<platform::Error>;

  keyvant::AuthenticatorDataHandler& store() { return *keyvant::AuthenticatorDataHandler::shared(); }

  // Signs the account in, keeps the passphrase on its record and makes it the preferred sync account.
  void signInSyncAccount(const std::string& kuid, const std::optional<std::string>& passphrase = kPassphrase);
  static void setPassphrase(const std::string& kuid, const std::optional<std::string>& passphrase);

  // Runs a sync to its completion, which must come once on the main queue.
  std::pair<Reply, Failure> sync();
  std::pair<bool, Failure> verifyPassphrase(const std::string& passphrase);

  void seedServer(const std::string& kuid, const std::vector<ServerEntry>& entries,
                  const std::string& passphrase = kPassphrase);
  std::optional<std::vector<ServerEntry>> serverEntries(const std::string& kuid,
                                                        const std::string& passphrase = kPassphrase);

  static std::shared_ptr<keyvant::PVAuthenticatorSecret> entry(const std::string& issuer,
                                                               const std::string& secret,
                                                               const std::string& label, bool changed = false,
                                                               bool deleted = false);
  static ServerEntry marker();
  // That many entries of one service, each with a Base32 secret of its own.
  static std::vector<ServerEntry> numberedEntries(std::size_t count);
  // Stores the text as the secret list's item, as it stands; none removes the item.
  static void storeText(const std::optional<std::string>& text);
  std::vector<localkelo::RecordedRequest> tpsecretRequests() { return requestsTo(kTPSecretPath); }
};

}  // namespace authenticatortest
