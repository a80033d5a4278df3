#pragma once

#include <cstdint>
#include <optional>

#include "platform/foundation/Error.h"

namespace kanalytics {

// The host's optional watcher of the SDK's crash-report moments; each entry does nothing unless
// the host overrides it.
class KACustomHandler {
 public:
  virtual ~KACustomHandler() = default;

  virtual void crashConsentPresent(bool /*presented*/, const std::optional<platform::Error>& /*error*/) {}
  // 0 always send, 1 send, 2 not now, 3 never ask.
  virtual void crashConsentDismiss(std::int32_t /*code*/) {}
  virtual void willSendCrashReport(bool /*willSend*/) {}
};

}  // namespace kanalytics
