/*
 * Keeps the session's category, mode and active flag behind one mutex, so they can be set and read
 * from different threads. The setters accept whatever they are given and report success. The
 * record permission is not session state: it is read from the device profile each time, so a reset
 * leaves it as it was.
 */
#include "platform/audio/AudioSession.h"

#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"

namespace platform::audio {

AudioSession& AudioSession::sharedInstance() {
  static AudioSession session;
  return session;
}

bool AudioSession::setCategory(std::string category) {
  std::lock_guard lock(mutex_);
  category_ = std::move(category);
  return true;
}

bool AudioSession::setMode(std::string mode) {
  std::lock_guard lock(mutex_);
  mode_ = std::move(mode);
  return true;
}

bool AudioSession::setActive(bool active, bool) {
  std::lock_guard lock(mutex_);
  active_ = active;
  return true;
}

std::string AudioSession::category() const {
  std::lock_guard lock(mutex_);
  return category_;
}

std::string AudioSession::mode() const {
  std::lock_guard lock(mutex_);
  return mode_;
}

bool AudioSession::isActive() const {
  std::lock_guard lock(mutex_);
  return active_;
}

RecordPermission AudioSession::recordPermission() const {
  switch (device::DeviceProfile::current().microphone.status) {
    case device::PermissionStatus::authorized:
      return RecordPermission::granted;
    case device::PermissionStatus::notDetermined:
      return RecordPermission::undetermined;
    // A status other than the two above reads as denied, so callers have three outcomes to handle.
    default:
      return RecordPermission::denied;
  }
}

void AudioSession::requestRecordPermission(std::function<void(bool granted)> completion) {
  const bool granted = device::DeviceProfile::requestPermission(&device::DeviceSettings::microphone) ==
                       device::PermissionStatus::authorized;
  // The permission has been requested by now even without a completion; calling an empty function
  // on the queue would throw.
  if (!completion) return;
  DispatchQueue::global()->async([completion = std::move(completion), granted] { completion(granted); });
}

void AudioSession::reset() {
  std::lock_guard lock(mutex_);
  category_.clear();
  mode_.clear();
  active_ = false;
}

}  // namespace platform::audio
