/*
 * Resets the process-wide device profile, notification centre and UI environment before and after
 * each test, so that no test sees what another one left in them.
 */
#include "tests/platform/notifications/NotificationFixture.h"

#include "platform/device/DeviceProfile.h"
#include "platform/notifications/UserNotificationCenter.h"
#include "platform/ui/Environment.h"

namespace notificationstest {

NotificationFixture::NotificationFixture() { resetDevice(); }

NotificationFixture::~NotificationFixture() { resetDevice(); }

void NotificationFixture::resetDevice() {
  platform::device::DeviceProfile::reset();
  platform::notifications::UserNotificationCenter::current().reset();
  platform::ui::Environment::reset();
}

}  // namespace notificationstest
