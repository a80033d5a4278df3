/*
 * Checks whether saved state would stay within a bound, using a measuring function that can be
 * swapped while other threads ask.
 */
#include "localkelo/StateRoom.h"

#include <utility>

namespace localkelo {

void StateRoom::measureWith(Measure measure, std::size_t bound) {
  // An empty function leaves no measuring at all, and fits() then accepts everything.
  auto measuring =
      measure ? std::make_shared<const Measuring>(Measuring{std::move(measure), bound}) : nullptr;
  std::lock_guard lock(mutex_);
  measuring_ = std::move(measuring);
}

// Under a 16 MiB bound, 1 MiB more fits while the state measures at most 15 MiB; `more` is
// compared first so that the subtraction cannot wrap.
bool StateRoom::fits(std::size_t more) const {
  std::shared_ptr<const Measuring> measuring;
  {
    std::lock_guard lock(mutex_);
    // The shared pointer keeps this function alive even if measureWith() replaces it during the
    // measuring.
    measuring = measuring_;
  }
  // Measured outside the lock: it walks all the server knows, and others may ask meanwhile.
  return !measuring || (more <= measuring->bound && measuring->measure() <= measuring->bound - more);
}

std::string StateRoom::refusal(const std::string& server) const {
  std::lock_guard lock(mutex_);
  return "The " + server + " keeps at most " + inWords(measuring_ ? measuring_->bound : kStateBytes) +
         " for its next run, and this would take it past that";
}

std::string StateRoom::inWords(std::size_t bound) {
  constexpr std::size_t kMiB = 1024 * 1024;
  return bound % kMiB == 0 ? std::to_string(bound / kMiB) + " MiB" : std::to_string(bound) + " bytes";
}

}  // namespace localkelo
