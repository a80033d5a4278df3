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

// Calls `call` with the host's listener in `slot`, when there is one.
template <typename Listener, typename Call>
void tellHostListener(std::shared_ptr<Listener> (SearchKitEventListeners::*slot)() const, Call call) {
  if (const auto listener = hostListener(slot)) call(*listener);
}

}  // namespace searchkit
