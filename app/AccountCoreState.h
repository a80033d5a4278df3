#pragma once

namespace keyvant {

// What the account core keeps in the process besides the phone's stores: the shared clients, the
// account cache, the environment and the sign-on framework's session.
class AccountCoreState {
 public:
  // Lets all of it go; the app and the extension each build theirs afresh.
  static void forget();
};

}  // namespace keyvant
