#pragma once

#include <memory>
#include <string>

namespace platform::ui {
class Button;
}

namespace keyvant {

// The pop-up card's interface file, phone and pad layouts, built in code.
class PVPopUpAlertNib {
 public:
  // Registers "PVPopUpAlertController" and "PVPopUpAlertController~ipad".
  static void registerNibs();
  // A button of the app's cards: the accent colour for the primary one, grey for the other.
  static std::shared_ptr<platform::ui::Button> cardButton(const std::string& identifier, bool primary);
};

}  // namespace keyvant
