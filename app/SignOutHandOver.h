#pragma once

#include <string>
#include <vector>

#include "app/LeavingAccount.h"

namespace keyvant {

// A sign-out that a process of the app's other than the app made (the notification extension,
// when it meets a session the server ended): that process reaches neither all the app keeps of the
// account nor the person, so it leaves the sign-out for the app to finish and tell. Kept in the
// app group's suite, one key an account, so that neither process's write loses the other's.
class SignOutHandOver {
 public:
  // Posted on the phone-wide centre once a sign-out was left.
  static constexpr const char* kLeftNotification = "com.kelo.keyvant.signOutLeftForTheApp";

  static void leave(const LeavingAccount& account);
  // Those left and not yet taken.
  static std::vector<LeavingAccount> left();
  static void taken(const std::string& kuid);
  // A new installation has none of the accounts they name.
  static void forgetAll();
};

}  // namespace keyvant
