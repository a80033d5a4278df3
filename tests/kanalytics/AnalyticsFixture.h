#pragma once

#include <filesystem>
#include <memory>

#include "tests/support/PlatformFixture.h"

namespace kanalytics {
class KAGlobalQueue;
}

namespace kanalyticstest {

// A fresh device with a host app named "Pad" and the SDK's process-wide state as a new process
// has it; the record queues are drained and dropped afterwards.
class AnalyticsFixture : public testsupport::PlatformFixture {
 protected:
  AnalyticsFixture();
  ~AnalyticsFixture() override;

  static std::shared_ptr<kanalytics::KAGlobalQueue> queue();
  // Waits until the record and network queues have run what was asked of them.
  static void settle();
  // Starts over as a second process on the same device would.
  static void restartProcess();

  std::filesystem::path appBundle;
};

}  // namespace kanalyticstest
