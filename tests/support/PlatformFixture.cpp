#include "tests/support/PlatformFixture.h"

#include "platform/foundation/IdleCondition.h"
#include "platform/foundation/Locale.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/support/ControlAudit.h"

namespace testsupport {

PlatformFixture::PlatformFixture()
    : clock(std::make_shared<platform::ManualClock>()), driverActionsBefore_(platform::ui::ScreenDriver::actionsTaken()) {
  platform::RunLoop::main().discardPending();
  platform::Clock::setCurrent(clock);
}

PlatformFixture::~PlatformFixture() {
  platform::RunLoop::main().discardPending();
  platform::Clock::setCurrent(nullptr);
  platform::Locale::reset();
}

void PlatformFixture::TearDown() {
  if (!checksScreenLeft_ || platform::ui::ScreenDriver::actionsTaken() == driverActionsBefore_) return;
  // The screen as the test's last step leaves it once its work has ended: a reply still on its way
  // would change it after the check, sooner or later by the machine's load.
  if (waitUntilIdle()) ControlAudit::failOnUnexplained("the screen the test left showing");
}

bool PlatformFixture::pumpUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const bool held = platform::RunLoop::main().runUntil(condition, limit);
  EXPECT_TRUE(held) << "condition did not hold within " << limit.count() << " ms";
  return held;
}

bool PlatformFixture::waitUntilIdle(std::chrono::milliseconds limit) {
  const bool idle = platform::IdleCondition::await(limit);
  EXPECT_TRUE(idle) << "work was still under way after " << limit.count() << " ms";
  return idle;
}

void PlatformFixture::drainMain() { platform::RunLoop::main().drain(); }

void PlatformFixture::advance(std::chrono::milliseconds by) {
  clock->advance(by);
  drainMain();
}

}  // namespace testsupport
