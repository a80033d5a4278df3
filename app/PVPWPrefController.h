#pragma once

#include "platform/ui/ViewController.h"

namespace keyvant {

// The offer to set up passwordless sign-in, shown to an account without an MFA mode.
class PVPWPrefController : public platform::ui::ViewController {};

}  // namespace keyvant
