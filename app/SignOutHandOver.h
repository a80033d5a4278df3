#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/LeavingAccount.h"
#include "platform/foundation/PropertyValue.h"

namespace keyvant {

// A sign-out that a process of the app's other than the app made (the notification extension,
// when it meets a session the server ended or a phone removed from the account): that process
// reaches neither all the app keeps of the account nor the person, so it leaves the sign-out for
// the app to finish and tell. Kept in the app group's suite, one key an account, so that neither
// process's write loses the other's. What the app reads there is outside input: a key counts only
// for an account the phone still lists and whose sign-in is gone (its refresh token removed).
class SignOutHandOver {
 public:
  // Posted on the phone-wide centre once a sign-out was left.
  static constexpr const char* kLeftNotification = "com.kelo.keyvant.signOutLeftForTheApp";
  // The most keys that count for nothing one reading drops; those past it wait for the next.
  static constexpr std::size_t kMostDroppedAtOnce = 32;

  // Left once the account's items have gone, so that a reader finds its sign-in gone.
  static void leave(const LeavingAccount& account);
  // Those left and not yet taken. Every other key is dropped without a word, at most
  // kMostDroppedAtOnce a call.
  static std::vector<LeavingAccount> left();
  static void taken(const std::string& kuid);
  // A new installation has none of the accounts they name.
  static void forgetAll();

  // Whether a key of the app group's suite is one of these (the suite holds others too).
  static bool isHandOverKey(std::string_view key);
  // What one such key and its entry say: the account it names, when that is one of `listed`, and
  // what was left of it; absent for any other key.
  static std::optional<LeavingAccount> entryFor(std::string_view key, const platform::PropertyValue& entry,
                                                const std::vector<std::string>& listed);
};

}  // namespace keyvant
