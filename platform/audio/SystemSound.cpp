/*
 * Passes each played sound to one process-wide log, created on first use.
 */
#include "platform/audio/SystemSound.h"

namespace platform::audio {

void AudioServicesPlaySystemSound(SystemSoundID soundID) { SystemSoundLog::shared().record(soundID); }

SystemSoundLog& SystemSoundLog::shared() {
  static SystemSoundLog log;
  return log;
}

}  // namespace platform::audio
