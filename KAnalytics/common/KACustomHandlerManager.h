#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "platform/foundation/Error.h"

namespace kanalytics {

class KACustomHandler;

// Hands the SDK's crash-report moments to the host's custom handler, when one is set.
class KACustomHandlerManager {
 public:
  static void setCustomHandler(std::shared_ptr<KACustomHandler> handler);
  static std::shared_ptr<KACustomHandler> sharedCustomHandler();

  static void crashConsentPresent(bool presented, const std::optional<platform::Error>& error);
  static void crashConsentDismiss(std::int32_t code);
  static void willSendCrashReport(bool willSend);
};

}  // namespace kanalytics
