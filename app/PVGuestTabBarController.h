#pragma once

#include <cstddef>

#include "platform/ui/TabBarController.h"

namespace keyvant {

// The tab shell of the guest mode; it opens on the authenticator tab.
class PVGuestTabBarController : public platform::ui::TabBarController {
 public:
  static constexpr std::size_t kAuthenticatorTab = 1;

  void viewDidLoad() override;
};

}  // namespace keyvant
