#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// The secret list as the server keeps it: per entry {"app_name", "app_secret", "label"}, the
// secret encrypted under the sync passphrase. Period, digits, algorithm and marks never travel.
class TPSecretList {
 public:
  using Secrets = std::vector<std::shared_ptr<PVAuthenticatorSecret>>;

  static constexpr const char* kIV = "qetuvbnmx";
  // More secrets than any person keeps: the phone holds no more than these. A list cut to it is
  // never written back, as that would delete the rest from the server.
  static constexpr std::size_t kMaximumEntries = 1000;

  enum class UndecryptableElement { Skip, Refuse };

  struct Fetched {
    // The entries other than the marker, one for each secret (the first element holding it) and
    // no more than kMaximumEntries, each made as a new entry with period 30, 6 digits and "SHA1",
    // marked changed.
    Secrets entries;
    bool hadElements = false;
    bool holdsMarker = false;
    // The reply held more distinct secrets than `entries` keeps.
    bool cut = false;
  };

  // The entries of a fetch reply's "tpsecret" array; absent when an element does not decrypt and
  // `undecryptable` refuses.
  static std::optional<Fetched> decrypt(const std::optional<nlohmann::json>& reply,
                                        const std::string& passphrase, UndecryptableElement undecryptable);
  // The passphrase check: the last element that decrypts with a plaintext holding the marker
  // secret must be followed by none that does not decrypt. False for no or an empty list.
  static bool passphraseOpens(const std::optional<nlohmann::json>& reply, const std::string& passphrase);
  // The upload's records; an entry without a secret is left out. Absent when one does not encrypt.
  static std::optional<nlohmann::json> encrypt(const Secrets& entries, const std::string& passphrase);
};

}  // namespace keyvant
