#pragma once

#include <cstdint>

namespace platform::audio {

struct AudioFormat {
  double sampleRate = 48000;
  std::uint32_t channelCount = 1;
};

// One slice of microphone audio; the stand-in carries its length, not samples.
struct AudioPCMBuffer {
  AudioFormat format;
  std::uint32_t frameLength = 0;
};

}  // namespace platform::audio
