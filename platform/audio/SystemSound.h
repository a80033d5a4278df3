#pragma once

#include <cstdint>
#include <vector>

namespace platform::audio {

using SystemSoundID = std::uint32_t;

// Plays one of the system's short sounds (on a phone with a haptic engine some are taps); the
// stand-in records it in the SystemSoundLog. Main thread.
void AudioServicesPlaySystemSound(SystemSoundID soundID);

// Every system sound played, in order, for tests to read. Main thread only.
class SystemSoundLog {
 public:
  static SystemSoundLog& shared();

  void record(SystemSoundID soundID) { records_.push_back(soundID); }
  const std::vector<SystemSoundID>& records() const { return records_; }
  void clear() { records_.clear(); }

 private:
  std::vector<SystemSoundID> records_;
};

}  // namespace platform::audio
