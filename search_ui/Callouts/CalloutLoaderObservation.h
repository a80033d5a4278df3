#pragma once

#include <functional>
#include <vector>

#include "platform/foundation/Notification.h"
#include "platform/foundation/NotificationToken.h"
#include "search_ui/Callouts/CalloutVCData.h"

namespace searchkit {

// What a callout screen does when its loader answers or fails, or the connection is lost.
struct CalloutLoaderHandlers {
  using Handler = std::function<void(const platform::Notification&)>;
  Handler reloaded;
  Handler failed;
  Handler noInternet;
};

// Hears one screen's own loader only, as another callout's late answer is none of its business
// (a screen without a loader hears no answer), and a lost connection from any sender. Posts come
// from the network thread too: every handler runs on a later main-queue turn. With
// `replayToldOutcome`, an outcome the loader told before anyone listened is handed on the same way.
// The registrations last as long as `tokens` keeps them.
void observeCalloutLoader(const CalloutVCData* loader, const CalloutLoaderHandlers& handlers,
                          bool replayToldOutcome, std::vector<platform::NotificationToken>& tokens);

}  // namespace searchkit
