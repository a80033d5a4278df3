#pragma once

#include <functional>
#include <mutex>
#include <string>

#include "platform/device/DeviceSettings.h"

namespace platform::audio {

enum class RecordPermission { undetermined, denied, granted };

// The app's audio session: what it records for and whether it is active.
class AudioSession {
 public:
  static AudioSession& sharedInstance();

  bool setCategory(std::string category);
  bool setMode(std::string mode);
  bool setActive(bool active, bool notifyOthersOnDeactivation);
  std::string category() const;
  std::string mode() const;
  bool isActive() const;

  RecordPermission recordPermission() const;
  // The answer comes on a background queue.
  void requestRecordPermission(std::function<void(bool granted)> completion);

  // Back to a fresh session, for tests.
  void reset();

 private:
  mutable std::mutex mutex_;
  std::string category_;
  std::string mode_;
  bool active_ = false;
};

}  // namespace platform::audio
