#pragma once

#include <memory>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// The one keychain item that holds every authenticator entry of the device, in the configuration's
// service and the group shared with the extension. Every access reads or writes it whole.
class AuthenticatorSecretsItem {
 public:
  using Records = std::vector<std::shared_ptr<PVAuthenticatorSecret>>;

  enum class State { Missing, Undecodable, Readable };
  struct Contents {
    State state = State::Missing;
    Records records;
  };

  static constexpr const char* kKey = "PVAuthenticatorSecrets_key";

  static Contents read();
  // True only when the list was encoded and the keychain took it.
  static bool write(const Records& records);
};

}  // namespace keyvant
