/*
 * Counts the audio buffers given to a recognition request until it ends; one mutex guards the
 * count and the flag.
 */
#include "platform/speech/SpeechRecognitionRequest.h"

namespace platform::speech {

void SpeechAudioBufferRecognitionRequest::append(const audio::AudioPCMBuffer&) {
  std::lock_guard lock(mutex_);
  // Buffers that arrive after endAudio are silently ignored.
  if (!ended_) ++buffers_;
}

void SpeechAudioBufferRecognitionRequest::endAudio() {
  std::lock_guard lock(mutex_);
  ended_ = true;
}

bool SpeechAudioBufferRecognitionRequest::isEnded() const {
  std::lock_guard lock(mutex_);
  return ended_;
}

std::size_t SpeechAudioBufferRecognitionRequest::buffersAppended() const {
  std::lock_guard lock(mutex_);
  return buffers_;
}

}  // namespace platform::speech
