#pragma once

#include <memory>

#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"

namespace searchkit {

// The host's listener in one slot of the registry the facade holds now; none when either is
// empty. The strong reference keeps the listener alive through the call even if the host
// replaces it meanwhile.
template <typename Listener>
std::shared_ptr<Listener> hostListener(std::shared_ptr<Listener> (SearchKitEventListeners::*slot)() const) {
  const auto listeners = KeloSearchKit::sharedInstance()->searchKitEventListeners();
  return listeners ? ((*listeners).*slot)() : nullptr;
}

}  // namespace searchkit
