#pragma once

#include <cstddef>
#include <mutex>

#include "platform/audio/AudioPCMBuffer.h"

namespace platform::speech {

enum class TaskHint { unspecified, dictation, search, confirmation };

// Audio for one recognition, fed buffer by buffer from the audio thread until its end.
class SpeechAudioBufferRecognitionRequest {
 public:
  TaskHint taskHint = TaskHint::unspecified;

  // Ignored once the audio has ended.
  void append(const audio::AudioPCMBuffer& buffer);
  void endAudio();
  bool isEnded() const;
  std::size_t buffersAppended() const;

 private:
  mutable std::mutex mutex_;
  bool ended_ = false;
  std::size_t buffers_ = 0;
};

}  // namespace platform::speech
