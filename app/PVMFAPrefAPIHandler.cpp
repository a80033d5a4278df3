#include "app/PVMFAPrefAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"
#include "platform/foundation/DispatchQueue.h"

namespace keyvant {
namespace {

// Mode 0: neither MFA nor passwordless sign-in.
nlohmann::json disableBody() { return {{"modeupdate", {{"mode", 0}}}}; }

PVNetworkAttachments signedWith(const std::string& deviceToken) {
  return {{PVNetworkParams::sensitiveData, deviceToken}};
}

void failWithoutDevice(PVMFAPrefAPIHandler::Response completion) {
  platform::DispatchQueue::main()->async([completion = std::move(completion)] {
    completion(std::nullopt, platform::Error::withDescription(PVUtil::shared()->appConfig().bundleService(),
                                                              1, "No device is registered for the account"));
  });
}

}  // namespace

std::shared_ptr<PVMFAPrefAPIHandler> PVMFAPrefAPIHandler::shared() {
  static const auto handler = std::make_shared<PVMFAPrefAPIHandler>();
  return handler;
}

void PVMFAPrefAPIHandler::disableMode(Response completion) {
  const auto deviceToken = PVUtil::shared()->encryptedDeviceToken();
  if (!deviceToken) return failWithoutDevice(std::move(completion));
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), std::nullopt), disableBody(),
      signedWith(*deviceToken), std::move(completion));
}

void PVMFAPrefAPIHandler::disableMode(const std::string& kuid, Response completion) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  const auto deviceToken = user ? user->encryptedDeviceToken() : std::nullopt;
  if (!deviceToken) return failWithoutDevice(std::move(completion));
  // The account's own server: it need not be the current account's.
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), user->baseURL), kuid,
      disableBody(), signedWith(*deviceToken), std::move(completion));
}

}  // namespace keyvant
