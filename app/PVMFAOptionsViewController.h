#pragma once

#include <functional>

#include "app/RoutingQuery.h"
#include "platform/ui/ViewController.h"

namespace keyvant {

// Lets the user allow a sign-in by another option (QR scan or one-time code).
class PVMFAOptionsViewController : public platform::ui::ViewController {
 public:
  // The request parsed from a push; "category" tells the option.
  RoutingQuery::RequestDictionary pushInfo;
  // Runs when the screen is done.
  std::function<void()> onComplete;
};

}  // namespace keyvant
