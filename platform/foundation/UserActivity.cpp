/*
 * Holds one current activity for the whole process in a guarded shared pointer, keeping it alive
 * until another replaces it or it is reset.
 */
#include "platform/foundation/UserActivity.h"

#include "platform/foundation/Guarded.h"

namespace platform {
namespace {

Guarded<std::shared_ptr<UserActivity>>& currentActivity() {
  static Guarded<std::shared_ptr<UserActivity>> activity;
  return activity;
}

}  // namespace

// The activity must already be owned by a shared_ptr, or shared_from_this() throws.
void UserActivity::becomeCurrent() { currentActivity().set(shared_from_this()); }

std::shared_ptr<UserActivity> UserActivity::current() { return currentActivity().get(); }

void UserActivity::resetCurrent() { currentActivity().set(nullptr); }

}  // namespace platform
