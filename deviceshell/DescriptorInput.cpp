/*
 * Cuts a descriptor's bytes into lines: what is read gathers in a buffer that outlives the call,
 * so one read may serve several lines and a line may span several reads.
 */
#include "deviceshell/DescriptorInput.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

#include "deviceshell/Interruption.h"

namespace deviceshell {
namespace {

constexpr std::size_t kChunk = 4096;

}  // namespace

bool DescriptorInput::isScript() const { return ::isatty(descriptor_) != 1; }

std::optional<std::string> DescriptorInput::readLine() {
  while (true) {
    if (const auto end = pending_.find('\n'); end != std::string::npos) {
      std::string line = pending_.substr(0, end);
      pending_.erase(0, end + 1);
      return line;
    }
    // Checked after the buffer, so whole lines already read are still handed out after the end or
    // a signal.
    if (ended_ || Interruption::signal() != 0) break;
    if (!Interruption::waitForInput(descriptor_)) return std::nullopt;
    char buffer[kChunk];
    const auto count = ::read(descriptor_, buffer, sizeof buffer);
    if (count < 0 && errno == EINTR) continue;
    if (count <= 0) {
      // A read error other than EINTR counts as the end too.
      ended_ = true;
    } else {
      pending_.append(buffer, static_cast<std::size_t>(count));
    }
  }
  // A last line without its end still counts, as it does for std::getline.
  if (pending_.empty() || Interruption::signal() != 0) return std::nullopt;
  return std::exchange(pending_, {});
}

}  // namespace deviceshell
