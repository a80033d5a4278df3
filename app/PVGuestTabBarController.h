#pragma once

#include "platform/ui/TabBarController.h"

namespace keyvant {

// The tab shell of the guest mode.
class PVGuestTabBarController : public platform::ui::TabBarController {};

}  // namespace keyvant
