#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// The one keychain item that holds every authenticator entry of the device, in the configuration's
// service and the group shared with the extension. Every access reads or writes it whole.
class AuthenticatorSecretsItem {
 public:
  using Records = std::vector<std::shared_ptr<PVAuthenticatorSecret>>;

  // OutOfReach: the item is there but cannot be read now (no descriptor left, a lock); only read()
  // answers it.
  enum class State { Missing, Undecodable, Readable, OutOfReach };
  struct Contents {
    State state = State::Missing;
    Records records;
  };

  static constexpr const char* kKey = "PVAuthenticatorSecrets_key";

  static Contents read();
  // True only when the list was encoded and the keychain took it.
  static bool write(const Records& records);
  // What a change of the list makes of the stored contents: the records to write, or absent to
  // leave the item as it is.
  using Change = std::function<std::optional<Records>(Contents stored)>;
  // Reads the list and writes what `change` makes of it, as one step that no other writer of the
  // item, in this process or the other, comes between: two writers never lose each other's
  // entries. `change` runs inside that step and must not use the keychain. True only when its
  // answer was encoded and written.
  static bool modify(const Change& change);
};

}  // namespace keyvant
