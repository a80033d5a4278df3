/*
 * Moves the cancel callback out of the token before running it, so repeated or nested calls find
 * nothing left.
 */
#include "platform/foundation/NotificationToken.h"

#include <utility>

namespace platform {

NotificationToken::~NotificationToken() { invalidate(); }

NotificationToken::NotificationToken(NotificationToken&& other) noexcept
    : cancel_(std::exchange(other.cancel_, {})) {}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
  if (this != &other) {
    // Ends the observation held here before the other's replaces it.
    invalidate();
    cancel_ = std::exchange(other.cancel_, {});
  }
  return *this;
}

void NotificationToken::invalidate() {
  if (auto cancel = std::exchange(cancel_, {})) cancel();
}

}  // namespace platform
