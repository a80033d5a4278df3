#pragma once

#include "platform/ui/ViewController.h"

namespace keyvant {

// The empty screen the window starts with, until start-up or a routed launch target replaces it.
class PVInitialViewController : public platform::ui::ViewController {};

}  // namespace keyvant
