#pragma once

namespace keyvant {

// The sign-out card's interface file, built in code.
class PVLogoutPopUpNib {
 public:
  // Registers "PVLogoutPopUpController".
  static void registerNibs();
};

}  // namespace keyvant
