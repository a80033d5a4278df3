#include "app/PVMFAPrefAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"

namespace keyvant {
namespace {

// Mode 0: neither MFA nor passwordless sign-in.
nlohmann::json disableBody() { return {{"modeupdate", {{"mode", 0}}}}; }

}  // namespace

std::shared_ptr<PVMFAPrefAPIHandler> PVMFAPrefAPIHandler::shared() {
  static const auto handler = std::make_shared<PVMFAPrefAPIHandler>();
  return handler;
}

void PVMFAPrefAPIHandler::disableMode(Response completion) {
  const auto deviceToken = PVUtil::shared()->encryptedDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), std::nullopt), disableBody(),
      AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

void PVMFAPrefAPIHandler::disableMode(const std::string& kuid, Response completion) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  const auto deviceToken = user ? user->encryptedDeviceToken() : std::nullopt;
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(completion), AccountsClientSupport::noDevice());
  // The account's own server: it need not be the current account's.
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::activateMFAMode(*deviceToken), user->baseURL), kuid,
      disableBody(), AccountsClientSupport::signedWith(*deviceToken), std::move(completion));
}

}  // namespace keyvant
