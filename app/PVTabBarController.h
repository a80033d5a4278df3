#pragma once

#include "platform/ui/TabBarController.h"

namespace keyvant {

// The tab shell of a signed-in account.
class PVTabBarController : public platform::ui::TabBarController {
 public:
  // Open on the alerts tab, or on the settings tab; set before the shell becomes the root.
  bool showNotificationsScreen = false;
  bool showSettingsScreen = false;
};

}  // namespace keyvant
