#pragma once

#include <filesystem>

namespace kanalyticstest {

// A host app named "Pad" on the given device and the SDK's process-wide state as a new process has
// it; the record queues are drained and dropped at the end, and the internet route and the device's facts are back.
class SdkProcessState {
 public:
  explicit SdkProcessState(const std::filesystem::path& device);
  ~SdkProcessState();
  SdkProcessState(const SdkProcessState&) = delete;
  SdkProcessState& operator=(const SdkProcessState&) = delete;

  // Starts over as a second process on the same device would.
  static void restart();

  const std::filesystem::path appBundle;
};

}  // namespace kanalyticstest
