#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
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
  // The screen a test drove with a screen driver and left showing is looked at as a person meets
  // it, once what the test set off has ended: every control on it can be seen, reached and used
  // (see ControlAudit).
  void TearDown() override;
  // For tests whose screens hold faulty controls on purpose, having named them.
  void leaveScreenUnchecked() { checksScreenLeft_ = false; }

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

 private:
  bool checksScreenLeft_ = true;
  std::uint64_t driverActionsBefore_;
};

}  // namespace testsupport
