#pragma once

#include "platform/ui/ViewController.h"

namespace keyvant {

// The placeholder screen of the help-desk integration.
class PVHelpaUtilController : public platform::ui::ViewController {};

}  // namespace keyvant
