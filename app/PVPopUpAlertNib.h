#pragma once

namespace keyvant {

// The pop-up card's interface file, phone and pad layouts, built in code.
class PVPopUpAlertNib {
 public:
  // Registers "PVPopUpAlertController" and "PVPopUpAlertController~ipad".
  static void registerNibs();
};

}  // namespace keyvant
