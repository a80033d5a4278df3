#include "app/PVDeviceAPIHandler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/DeviceDetails.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/NSObjectExtension.h"
#include "app/PVEnvironment.h"
#include "app/PVUtil.h"
#include "app/ReplyMember.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Bundle.h"

namespace keyvant {
namespace {

constexpr const char* kOldDeviceTokenKey = "OldDeviceToken";
constexpr const char* kPublicKeyKey = "publicKey";
constexpr const char* kOAuthScheme = "Kelo-oauthtoken ";
// The marker the launcher keeps entries by.
constexpr const char* kLauncherMarker = "???";

platform::Error noPushToken() { return AccountsClientSupport::error("No push token is registered"); }

std::string base32Of(const std::string& text) {
  return platform::Base32::encode(platform::dataFromString(text));
}

// The last push token this phone registered with, brought up to date first.
std::optional<std::string> refreshedOldDeviceToken(const std::optional<std::string>& pushToken) {
  const auto stored = KVKeyChainWrapper::stringForKey(kOldDeviceTokenKey);
  // One that cannot be read now is still the token the server knows this phone by.
  if (stored != pushToken && (stored || KVKeyChainWrapper::isMissing(kOldDeviceTokenKey))) {
    KVKeyChainWrapper::setString(pushToken, kOldDeviceTokenKey);
  }
  return KVKeyChainWrapper::stringForKey(kOldDeviceTokenKey);
}

nlohmann::json registrationBody() {
  const auto details = DeviceDetails::current();
  nlohmann::json device = nlohmann::json::object();
  if (const auto appId = platform::Bundle::main().objectForInfoDictionaryKey("CFBundleIdentifier");
      appId && appId->stringValue()) {
    device["app_id"] = *appId->stringValue();
  }
  if (const auto publicKey = KVKeyChainWrapper::stringForKey(kPublicKeyKey)) {
    device["public_key"] = *publicKey;
  }
  device["device_name"] = details.encodedName();
  device["device_token"] = details.token;
  device["os_version"] = details.OSVersion;
  device["device_info"] = details.model;
  device["device_type"] = "0";
  device["apns_mode"] = "PRD";
  device["app_version"] = details.appV;
  if (const auto old = refreshedOldDeviceToken(PVUtil::shared()->deviceToken())) {
    device["old_device_token"] = *old;
  }
  return {{"device", device}};
}

nlohmann::json updateBody(const DeviceDetails& details) {
  return {{"device",
           {{"os_version", details.OSVersion},
            {"device_info", details.model},
            {"new_device_token", details.token},
            {"device_name", details.encodedName()},
            {"app_version", details.appV}}}};
}

// A member the launcher filters on passes when it is no text or carries the marker.
bool passesLauncherFilter(const nlohmann::json& app, const char* key) {
  const auto found = app.find(key);
  return found == app.end() || !found->is_string() ||
         found->get_ref<const std::string&>().find(kLauncherMarker) != std::string::npos;
}

bool primaryChanged(const nlohmann::json& reply) {
  if (const auto found = reply.find("deviceprimary"); found != reply.end() && found->is_object()) {
    const auto status = found->find("status");
    return status != found->end() && status->is_boolean() && status->get<bool>();
  }
  if (const auto refusal = reply.find("primary");
      refusal != reply.end() && refusal->is_object() &&
      std::all_of(refusal->begin(), refusal->end(), [](const auto& value) { return value.is_string(); })) {
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<PVDeviceAPIHandler> PVDeviceAPIHandler::shared() {
  static const auto handler = std::make_shared<PVDeviceAPIHandler>();
  return handler;
}

void PVDeviceAPIHandler::launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                                    bool /*migrationRequired*/, Response response) {
  const auto pushToken = PVUtil::shared()->deviceToken();
  if (!pushToken) {
    return AccountsClientSupport::failOnMain(std::move(response), noPushToken());
  }
  const std::string encodedToken = base32Of(*pushToken);
  PVNetworkManager::shared()->GETOAuthRequest(
      NSObjectExtension::getURL(PVAPIMethods::launchSync(encodedToken), havingBaseURL), kuid,
      AccountsClientSupport::signedWith(encodedToken), std::move(response));
}

void PVDeviceAPIHandler::registerCurrentDevice(const std::string& usingToken, const std::string& baseURL,
                                               Response response) {
  const PVNetworkAttachments attachments = {
      {PVNetworkParams::headers, {{"Authorization", kOAuthScheme + usingToken}}}};
  PVNetworkManager::shared()->POSTJSON(NSObjectExtension::getURL(PVAPIMethods::device(), baseURL),
                                       registrationBody(), attachments, std::move(response));
}

DeviceDetails PVDeviceAPIHandler::getDeviceDetails(const PVUser& /*user*/) const { return DeviceDetails::current(); }

bool PVDeviceAPIHandler::isUpdateRequired(const PVUser& user) const {
  const auto details = getDeviceDetails(user);
  const auto& device = user.device;
  return !device || device->deviceName != details.name || device->deviceModel != details.model ||
         device->OSVersion != details.OSVersion || user.APNSToken != details.token ||
         device->appVersion != details.appV;
}

void PVDeviceAPIHandler::updateDeviceIfNeeded(const PVUser& user, ErrorResponse response) {
  // The path names the phone by its push token.
  if (!PVUtil::shared()->deviceToken()) {
    return AccountsClientSupport::completeOnMain(std::move(response), std::optional(noPushToken()));
  }
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::completeOnMain(std::move(response),
                                                 std::optional(AccountsClientSupport::noDevice()));
  const auto details = getDeviceDetails(user);
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::updateDevice(details.token), std::nullopt), updateBody(details),
      AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        response(std::move(error));
      });
}

void PVDeviceAPIHandler::getAllDevices(DevicesResponse response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken) {
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  }
  PVNetworkManager::shared()->GETOAuthRequest(
      NSObjectExtension::getURL(PVAPIMethods::device(), std::nullopt),
      AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json> reply,
                                       std::optional<platform::Error> error) {
        const auto list = ReplyMember::of(reply, error, "device", ReplyMember::Shape::objectList);
        if (!list) return response(std::nullopt, list.error);
        std::vector<std::shared_ptr<PVDevice>> devices;
        for (const auto& entry : *list.value) devices.push_back(std::make_shared<PVDevice>(entry));
        response(std::move(devices), std::nullopt);
      });
}

void PVDeviceAPIHandler::getAppsForLauncher(AppsResponse response) {
  // A fixed production address: neither the account nor the build configuration moves the list.
  const std::string url =
      PVEnvironment::shared().accountsBaseURL(PVConfiguration::Live) + PVAPIMethods::launcherApps().method();
  PVNetworkManager::shared()->POSTusingQuery(
      url, {{"deviceType", 0}}, {},
      [response = std::move(response)](std::optional<nlohmann::json> reply,
                                       std::optional<platform::Error> error) {
        const auto list = ReplyMember::of(reply, error, "mobileapps", ReplyMember::Shape::objectList);
        if (!list) return response(std::nullopt, list.error);
        std::vector<std::shared_ptr<PVApps>> apps;
        for (const auto& app : *list.value) {
          if (passesLauncherFilter(app, "description") && passesLauncherFilter(app, "app_name")) {
            apps.push_back(std::make_shared<PVApps>(app));
          }
        }
        response(std::move(apps), std::nullopt);
      });
}

void PVDeviceAPIHandler::makePrimary(const std::string& token, StatusResponse response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::makePrimary(token), std::nullopt), nullptr,
      AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json> reply,
                                       std::optional<platform::Error> error) {
        if (error) return response(false, std::move(error));
        response(!reply || primaryChanged(*reply), std::nullopt);
      });
}

void PVDeviceAPIHandler::deleteDevice(const std::string& token,
                                      const std::optional<std::string>& primaryDeviceToken,
                                      StatusResponse response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  std::string url = NSObjectExtension::getURL(PVAPIMethods::deleteDevice(token), std::nullopt);
  if (primaryDeviceToken) url += "?make_primary=" + *primaryDeviceToken;
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      url, nullptr, AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        const bool deleted = !error;
        response(deleted, std::move(error));
      });
}

}  // namespace keyvant
