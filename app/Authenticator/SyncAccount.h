#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>

#include "platform/foundation/Error.h"

namespace keyvant {

// The account whose server store holds the device's secrets, as a request to that store needs it:
// its token's KUID, its own accounts server (the token and signature go nowhere else, whichever
// account is current), the token of its own device record (each request is signed for the account
// whose token it carries), the passphrase kept on its record and the server's time of the
// account's passphrase as the record last heard it.
struct SyncAccount {
  std::string kuid;
  std::string baseURL;
  std::string deviceToken;
  std::optional<std::string> passPhrase;
  std::optional<std::int64_t> passphraseTime;

  enum class Fallback {
    // Only the preferred sync account.
    None,
    // The current account when none is preferred.
    CurrentAccount,
    // The same, and the current account becomes the preferred one.
    CurrentAccountStored,
  };

  // The account of "PreferredSyncAccountKUID" (or the fallback), or the error of the app's own
  // that ends a call which cannot be sent.
  static std::variant<SyncAccount, platform::Error> resolve(Fallback fallback);
  // The signed-in account of that KUID, or the same error.
  static std::variant<SyncAccount, platform::Error> of(const std::string& kuid);

  // Whether the account is still signed in on the phone as it was when it was read: its record
  // holds the device registration its requests are signed with. A sign-out takes the record, and
  // signing in again registers the phone anew, so an answer to a request of the account's earlier
  // sign-in is no answer for this one.
  bool stillSignedIn() const;
};

}  // namespace keyvant
