#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "platform/foundation/Clock.h"
#include "platform/foundation/DeviceDirectory.h"

namespace testsupport {

// A fresh device directory and a manual clock for each test; the main run loop starts empty and
// is emptied again afterwards.
class PlatformFixture : public ::testing::Test {
 protected:
  PlatformFixture();
  ~PlatformFixture() override;

  // Pumps the main run loop until `condition` holds; fails the test after `limit` of real time.
  bool pumpUntil(const std::function<bool()>& condition,
                 std::chrono::milliseconds limit = std::chrono::seconds(60));
  // Pumps the main run loop until what the test set off has ended on every thread (see
  // platform::IdleCondition), so that none of it lands in the next test of the process; fails the
  // test after `limit` of real time.
  static bool waitUntilIdle(std::chrono::milliseconds limit = std::chrono::seconds(60));
  void drainMain();
  // Advances the manual clock and runs what became due.
  void advance(std::chrono::milliseconds by);

  platform::TemporaryDeviceDirectory device;
  std::shared_ptr<platform::ManualClock> clock;
};

}  // namespace testsupport
