#include "KAnalytics/common/KACustomHandlerManager.h"

#include "KAnalytics/common/KACustomHandler.h"
#include "platform/foundation/Guarded.h"

namespace kanalytics {
namespace {

platform::Guarded<std::shared_ptr<KACustomHandler>>& customHandler() {
  static platform::Guarded<std::shared_ptr<KACustomHandler>> handler;
  return handler;
}

}  // namespace

void KACustomHandlerManager::setCustomHandler(std::shared_ptr<KACustomHandler> handler) {
  customHandler().set(std::move(handler));
}

std::shared_ptr<KACustomHandler> KACustomHandlerManager::sharedCustomHandler() { return customHandler().get(); }

void KACustomHandlerManager::crashConsentPresent(bool presented, const std::optional<platform::Error>& error) {
  if (const auto handler = sharedCustomHandler()) handler->crashConsentPresent(presented, error);
}

void KACustomHandlerManager::crashConsentDismiss(std::int32_t code) {
  if (const auto handler = sharedCustomHandler()) handler->crashConsentDismiss(code);
}

void KACustomHandlerManager::willSendCrashReport(bool willSend) {
  if (const auto handler = sharedCustomHandler()) handler->willSendCrashReport(willSend);
}

}  // namespace kanalytics
