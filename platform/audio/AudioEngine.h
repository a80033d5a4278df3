#pragma once

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/audio/AudioPCMBuffer.h"

namespace platform::audio {

// The microphone as an audio graph: a tap on the input node's bus 0 receives buffers on the
// engine's own thread while the engine runs.
class AudioEngine {
 public:
  using TapBlock = std::function<void(const AudioPCMBuffer&)>;

  AudioEngine() = default;
  ~AudioEngine();
  AudioEngine(const AudioEngine&) = delete;
  AudioEngine& operator=(const AudioEngine&) = delete;

  AudioFormat inputOutputFormat(int bus) const;
  // One tap per bus; a second install replaces the first.
  void installTap(int bus, std::uint32_t bufferSize, AudioFormat format, TapBlock block);
  void removeTap(int bus);
  void prepare() {}
  // False when the device gives no microphone audio (the microphone permission refused). With a tap
  // installed it returns once the tap has had its first buffer.
  bool start();
  void stop();
  bool isRunning() const;

 private:
  void deliverUntilStopped();

  mutable std::mutex mutex_;
  std::condition_variable wake_;
  // Told of each buffer handed to the tap, which start() waits for.
  std::condition_variable firstBuffer_;
  std::uint64_t buffersDelivered_ = 0;
  std::optional<TapBlock> tap_;
  std::uint32_t bufferSize_ = 0;
  AudioFormat format_;
  bool running_ = false;
  std::thread thread_;
};

}  // namespace platform::audio
