/*
 * Gives tests of the SDK's screens a fresh UI environment before and after each run, and lets them
 * choose the system version or a pad.
 */
#include "tests/kanalytics/SdkScreenFixture.h"

#include "platform/ui/Application.h"
#include "platform/ui/Environment.h"

namespace kanalyticstest {

SdkScreenFixture::SdkScreenFixture() { platform::ui::Environment::reset(); }

SdkScreenFixture::~SdkScreenFixture() {
  // Queued main work runs while its environment still exists.
  drainMain();
  platform::ui::Environment::reset();
}

void SdkScreenFixture::setSystemVersion(const char* version) {
  // Edits a copy, which takes effect once set back.
  auto device = platform::ui::Application::shared().device();
  device.systemVersion = version;
  platform::ui::Application::shared().setDevice(device);
}

void SdkScreenFixture::setPad() {
  auto device = platform::ui::Application::shared().device();
  device.idiom = platform::ui::UserInterfaceIdiom::pad;
  platform::ui::Application::shared().setDevice(device);
}

}  // namespace kanalyticstest
