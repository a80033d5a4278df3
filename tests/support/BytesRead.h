#pragma once

#include <cstdint>
#include <string>

#include "platform/foundation/AtomicFile.h"

namespace keyvanttest {

// How many bytes the calling thread has read from files so far, as the system counts them: the
// difference across a call tells what it read, whatever it kept of it.
inline std::uint64_t bytesReadByThisThread() {
  const auto text =
      platform::AtomicFile::read("/proc/thread-self/io", platform::AtomicFile::kIdentifierBytes).value_or("");
  const auto field = text.find("rchar: ");
  return field == std::string::npos ? 0 : std::stoull(text.substr(field + 7));
}

}  // namespace keyvanttest
