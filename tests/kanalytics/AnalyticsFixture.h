#pragma once

#include <memory>

#include "tests/kanalytics/SdkProcessState.h"
#include "tests/support/PlatformFixture.h"

namespace kanalytics {
class KAGlobalQueue;
}

namespace kanalyticstest {

// A fresh device and SDK, without a server.
class AnalyticsFixture : public testsupport::PlatformFixture {
 protected:
  static std::shared_ptr<kanalytics::KAGlobalQueue> queue();
  // Waits until the record and network queues have run what was asked of them.
  static void settle();
  static void restartProcess() { SdkProcessState::restart(); }

  SdkProcessState sdk{device.path()};
};

}  // namespace kanalyticstest
