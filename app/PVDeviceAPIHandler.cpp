#include "app/PVDeviceAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"
#include "platform/foundation/DispatchQueue.h"

namespace keyvant {

std::shared_ptr<PVDeviceAPIHandler> PVDeviceAPIHandler::shared() {
  static const auto handler = std::make_shared<PVDeviceAPIHandler>();
  return handler;
}

void PVDeviceAPIHandler::launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                                    bool /*migrationRequired*/, Response response) {
  const auto util = PVUtil::shared();
  const auto pushToken = util->deviceToken();
  if (!pushToken) {
    platform::DispatchQueue::main()->async([response = std::move(response), util] {
      response(std::nullopt, platform::Error::withDescription(util->appConfig().bundleService(), 1,
                                                              "No push token is registered"));
    });
    return;
  }
  PVNetworkAttachments attachments;
  if (const auto deviceToken = util->encryptedDeviceToken(kuid)) {
    attachments.emplace(PVNetworkParams::sensitiveData, *deviceToken);
  }
  PVNetworkManager::shared()->GETOAuthRequest(
      NSObjectExtension::getURL(PVAPIMethods::launchSync(*pushToken), havingBaseURL), kuid, attachments,
      std::move(response));
}

}  // namespace keyvant
