#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// The secret list as the server keeps it: per entry {"app_name", "app_secret", "label", "period",
// "digits", "algorithm"}, the secret encrypted under the sync passphrase; the marks never travel.
// The code rules are optional members: phones that came before them neither wrote nor read them.
class TPSecretList {
 public:
  using Secrets = std::vector<std::shared_ptr<PVAuthenticatorSecret>>;

  static constexpr const char* kIV = "qetuvbnmx";
  // More secrets than any person keeps: the phone holds no more than these from a fetch, and
  // uploads no list that a fetch would cut. A list cut to it is never written back, as that would
  // delete the rest from the server. A secret kept under several names counts once.
  static constexpr std::size_t kMaximumEntries = 1000;

  enum class UndecryptableElement { Skip, Refuse };

  struct Fetched {
    // The entries other than the marker, one for each secret, names and code rules (the first
    // element holding them, the secret's letter case ignored) and of no more than kMaximumEntries
    // secrets, each made as a new entry marked changed. An element that says nothing of its code
    // rules, as older phones wrote them all, gives an entry without them: it stands for every entry
    // of its secret and names (SecretSyncMerge).
    Secrets entries;
    // The positions in the reply's array of the elements that hold no text this passphrase opens,
    // or code rules no row can follow: written back as they came, since the upload replaces the
    // whole list.
    std::vector<std::size_t> unreadable;
    // An element of code rules no row can follow, among the unreadable ones: what it says (its
    // secret, names and rules, as an entry's record would) is the phone's entry that says the same,
    // sent once, and it goes up under the upload's passphrase.
    struct SetAside {
      std::size_t position;
      std::string secret;
      // Its names and rules with the secret, as compact JSON.
      std::string saying;
    };
    std::vector<SetAside> setAside;
    bool hadElements = false;
    bool holdsMarker = false;
    // The reply held more secrets than `entries` keeps.
    bool cut = false;
  };

  // The entries of a fetch reply's "tpsecret" array; absent when an element does not decrypt and
  // `undecryptable` refuses.
  static std::optional<Fetched> decrypt(const std::optional<nlohmann::json>& reply,
                                        const std::string& passphrase, UndecryptableElement undecryptable);
  // The passphrase check: the last element that decrypts with a plaintext holding the marker
  // secret must be followed by none that does not decrypt. False for no or an empty list.
  static bool passphraseOpens(const std::optional<nlohmann::json>& reply, const std::string& passphrase);
  // Whether a fetch of these entries, once uploaded, would keep them all: they hold no more than
  // kMaximumEntries secrets other than the marker's.
  static bool withinBound(const Secrets& entries);
  // The upload's records: the reply's unreadable elements as they came (a set-aside one encrypted
  // under `passphrase`), then the entries with their
  // code rules (an absent one as the default; the marker's without); an entry without a secret is
  // left out, and so is one whose secret, names and code rules an earlier entry or a set-aside
  // element sends. Absent when one does not encrypt.
  static std::optional<nlohmann::json> encrypt(const Secrets& entries, const std::string& passphrase,
                                               const std::optional<nlohmann::json>& reply,
                                               const Fetched& fetched);
};

}  // namespace keyvant
