#pragma once

#include "tests/support/PlatformFixture.h"

namespace notificationstest {

// A fresh device with a fresh notification centre, device profile and application.
class NotificationFixture : public testsupport::PlatformFixture {
 protected:
  NotificationFixture();
  ~NotificationFixture() override;

 private:
  static void resetDevice();
};

}  // namespace notificationstest
