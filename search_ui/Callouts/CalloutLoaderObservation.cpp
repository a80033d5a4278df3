/*
 * Connects a callout screen's handlers to its loader's notifications. Posts arrive on whatever
 * thread sent them and are wrapped so that the handler runs through the main queue. Observers are
 * registered first and the loader's last outcome is read afterwards, so an outcome told before
 * registration can still be handed on.
 */
#include "search_ui/Callouts/CalloutLoaderObservation.h"

#include "platform/foundation/NotificationCenter.h"
#include "search_ui/Callouts/CalloutNotificationNames.h"
#include "search_ui/Utils/DispatchHelpers.h"

namespace searchkit {
namespace {

// Handler and notification are captured by copy, because the block runs after the post, and
// perhaps the registration, is over. An empty handler would throw when called, so each one that
// can be reached must be set.
void handOnMain(const CalloutLoaderHandlers::Handler& handler, const platform::Notification& notification) {
  performUIUpdatesOnMain([handler, notification] { handler(notification); });
}

}  // namespace

void observeCalloutLoader(const CalloutVCData* loader, const CalloutLoaderHandlers& handlers,
                          bool replayToldOutcome, std::vector<platform::NotificationToken>& tokens) {
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto onMain = [](const CalloutLoaderHandlers::Handler& handler) {
    return [handler](const platform::Notification& notification) { handOnMain(handler, notification); };
  };
  // Guards the registrations because a null sender means any sender: without it a screen lacking a
  // loader would hear other callouts' answers.
  if (loader) {
    tokens.push_back(
        center.addObserver(CalloutNotificationNames::reloadCalloutVC, loader, onMain(handlers.reloaded)));
    tokens.push_back(
        center.addObserver(CalloutNotificationNames::unknownError, loader, onMain(handlers.failed)));
  }
  tokens.push_back(
      center.addObserver(CalloutNotificationNames::noInterNetError, nullptr, onMain(handlers.noInternet)));
  if (!loader || !replayToldOutcome) return;
  switch (loader->lastOutcome()) {
    case CalloutVCData::Outcome::reloaded:
      return handOnMain(handlers.reloaded, {CalloutNotificationNames::reloadCalloutVC, loader, nullptr});
    case CalloutVCData::Outcome::failed:
      return handOnMain(handlers.failed, {CalloutNotificationNames::unknownError, loader, nullptr});
    case CalloutVCData::Outcome::none:
      return;
  }
}

}  // namespace searchkit
