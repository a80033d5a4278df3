#include "platform/audio/AudioEngine.h"

#include <chrono>

#include "platform/device/DeviceProfile.h"

namespace platform::audio {
namespace {

constexpr auto kBufferPeriod = std::chrono::milliseconds(20);

}  // namespace

AudioEngine::~AudioEngine() { stop(); }

AudioFormat AudioEngine::inputOutputFormat(int) const { return {}; }

void AudioEngine::installTap(int bus, std::uint32_t bufferSize, AudioFormat format, TapBlock block) {
  if (bus != 0) return;
  std::lock_guard lock(mutex_);
  tap_ = std::move(block);
  bufferSize_ = bufferSize;
  format_ = format;
}

void AudioEngine::removeTap(int bus) {
  if (bus != 0) return;
  std::lock_guard lock(mutex_);
  tap_.reset();
}

bool AudioEngine::start() {
  if (device::DeviceProfile::current().microphone.status == device::PermissionStatus::denied) return false;
  std::unique_lock lock(mutex_);
  if (running_) return true;
  running_ = true;
  const auto before = buffersDelivered_;
  thread_ = std::thread([this] { deliverUntilStopped(); });
  // Sound flows once the engine has started: whoever listens to the tap hears from then on, not
  // whenever the delivering thread first gets to run.
  if (tap_) firstBuffer_.wait(lock, [&] { return buffersDelivered_ != before || !running_ || !tap_; });
  return true;
}

void AudioEngine::stop() {
  {
    std::lock_guard lock(mutex_);
    if (!running_) return;
    running_ = false;
  }
  wake_.notify_all();
  if (thread_.joinable()) thread_.join();
}

bool AudioEngine::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

void AudioEngine::deliverUntilStopped() {
  std::unique_lock lock(mutex_);
  while (running_) {
    if (tap_) {
      // The block runs unlocked so that it may take its own locks; a copy survives a removal.
      auto block = *tap_;
      const AudioPCMBuffer buffer{format_, bufferSize_};
      lock.unlock();
      block(buffer);
      lock.lock();
      ++buffersDelivered_;
      firstBuffer_.notify_all();
    }
    wake_.wait_for(lock, kBufferPeriod, [this] { return !running_; });
  }
}

}  // namespace platform::audio
