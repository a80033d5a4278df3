#pragma once

#include <functional>
#include <utility>

#include "platform/security/Keychain.h"

namespace keyvanttest {

// While it lives, this process's keychain answers every search for the items `unreadable` picks as
// one that cannot be opened now (no descriptor left, a lock), and the other items as usual: a flood
// that ends between two reads. Process-wide.
class UnreadableKeychainItems {
 public:
  using Pick = std::function<bool(const platform::security::KeychainAttributes& query)>;

  explicit UnreadableKeychainItems(Pick unreadable) {
    platform::security::Keychain::setReadFault(
        [unreadable = std::move(unreadable)](const platform::security::KeychainAttributes& query) {
          return unreadable(query) ? platform::security::errSecIO : platform::security::errSecSuccess;
        });
  }
  ~UnreadableKeychainItems() { platform::security::Keychain::setReadFault({}); }
  UnreadableKeychainItems(const UnreadableKeychainItems&) = delete;
  UnreadableKeychainItems& operator=(const UnreadableKeychainItems&) = delete;
};

}  // namespace keyvanttest
