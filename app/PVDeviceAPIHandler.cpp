/*
 * Builds and sends the accounts-server requests for this phone and turns the replies into typed
 * results. Most of the work turns on two push tokens: the one stored on the phone and the one in
 * an account's record, by which the server knows the phone. When they differ, a launch sync first
 * runs an update, and the record takes the new token after that update succeeds. Updates are
 * shared per account, so callers arriving during one wait for its answer. Reads and other changes
 * are single requests whose completions check the reply before passing it on.
 */
#include "app/PVDeviceAPIHandler.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <utility>

#include "app/AccountsClientSupport.h"
#include "app/AccountsServerReply.h"
#include "app/DeviceDetails.h"
#include "app/MultiUserUtil/PVApps.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVEnvironment.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ReplyMember.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"

namespace keyvant {
namespace {

constexpr const char* kOldDeviceTokenKey = "OldDeviceToken";
constexpr const char* kPublicKeyKey = "publicKey";
constexpr const char* kOAuthScheme = "Kelo-oauthtoken ";
// The marker the launcher keeps entries by.
constexpr const char* kLauncherMarker = "???";

platform::Error noPushToken() { return AccountsClientSupport::error("No push token is registered"); }

// The account's record says the server knows this phone by another push token than the stored one.
bool serverKnowsAnotherPushToken(const PVUser& user) {
  // All of the tokens and the device record must be present: an account with no recorded push
  // token or no device counts as not known by another token.
  const auto pushToken = PVUtil::shared()->deviceToken();
  return pushToken && user.APNSToken && user.device && *user.APNSToken != *pushToken;
}

// A refusal of an update may answer one the server took before, whose answer was lost: the server
// then knows the stored push token already. A failure before any answer tells nothing of it.
bool mayHaveBeenTakenBefore(const platform::Error& error) {
  // launchSync uses this to decide whether a sync is still worth trying after a failed update.
  return !AccountsServerReply::isUnanswered(error) && !AccountsServerReply::isRefusedAuthorisation(error) &&
         !AccountsClientSupport::isNotSent(error);
}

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
  // Read again after the write, so the registration names what the keychain really holds; when
  // nothing can be read, the caller leaves the old token out.
  return KVKeyChainWrapper::stringForKey(kOldDeviceTokenKey);
}

// The app id, public key and old push token are added only when they can be read, so a missing one
// leaves its member out of the body instead of sending a null.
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

// The details come from the caller, so that the push token sent here is the very one written to
// the account's record once the update succeeds.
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
  // A "deviceprimary" object settles the answer alone: true needs a boolean status of true, and a
  // missing or non-boolean status counts as false.
  if (const auto found = reply.find("deviceprimary"); found != reply.end() && found->is_object()) {
    const auto status = found->find("status");
    return status != found->end() && status->is_boolean() && status->get<bool>();
  }
  // Without it, a "primary" object whose values are all text is a refusal, and so is an empty one,
  // since all_of holds for no elements. So {"primary": {"a": "x"}} gives false, while {"primary":
  // {"a": 1}} or a reply with neither member gives true.
  if (const auto refusal = reply.find("primary");
      refusal != reply.end() && refusal->is_object() &&
      std::all_of(refusal->begin(), refusal->end(), [](const auto& value) { return value.is_string(); })) {
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<PVDeviceAPIHandler> PVDeviceAPIHandler::shared() {
  // Created on first use and kept until the program ends, which is what lets the callbacks below
  // capture a bare this.
  static const auto handler = std::make_shared<PVDeviceAPIHandler>();
  return handler;
}

void PVDeviceAPIHandler::launchSync(const std::optional<std::string>& havingBaseURL, const std::string& kuid,
                                    bool /*migrationRequired*/, Response response) {
  const auto user = PVUserHandler::shared()->getUser(kuid);
  // An account without a saved record also takes the direct path, as there is no recorded token to
  // compare.
  if (!user || !serverKnowsAnotherPushToken(*user)) {
    // Kept from before the request, to tell in the answer whether the token has changed meanwhile.
    const auto sentBy = PVUtil::shared()->deviceToken();
    return sendLaunchSync(havingBaseURL, kuid,
                          [this, havingBaseURL, sentBy, response = std::move(response)](
                              std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                              const std::string& kuid) mutable {
                            // The phone's push token changed while the sync was under way: the server
                            // may know the phone by the new one already.
                            if (error && PVUtil::shared()->deviceToken() != sentBy) {
                              // Starting over reads the record and the stored token afresh, so the
                              // second attempt may go through the update first. It repeats only if
                              // the token changes again before another failure.
                              return launchSync(havingBaseURL, kuid, false, std::move(response));
                            }
                            response(std::move(reply), std::move(error), kuid);
                          });
  }
  updateDevice(kuid, [this, havingBaseURL, response = std::move(response)](std::optional<platform::Error> updateError,
                                                                           const std::string& kuid) mutable {
    // Ends here when the update got no answer, was refused authorisation or was not sent. After
    // any other refusal the sync is still tried, since its success shows that the server knows the
    // stored token.
    if (updateError && !mayHaveBeenTakenBefore(*updateError))
      return response(std::nullopt, std::move(updateError), kuid);
    sendLaunchSync(havingBaseURL, kuid,
                   [updateError, response = std::move(response)](std::optional<nlohmann::json> reply,
                                                                 std::optional<platform::Error> error,
                                                                 const std::string& kuid) {
                     // When both fail, the caller gets the update's error, the earlier of the two.
                     // When the sync succeeds, the update's error is dropped.
                     if (error && updateError) return response(std::nullopt, updateError, kuid);
                     response(std::move(reply), std::move(error), kuid);
                   });
  });
}

void PVDeviceAPIHandler::sendLaunchSync(const std::optional<std::string>& havingBaseURL,
                                        const std::string& kuid, Response response) const {
  const auto pushToken = PVUtil::shared()->deviceToken();
  if (!pushToken) {
    return AccountsClientSupport::failOnMain(std::move(response), noPushToken(), kuid);
  }
  // The address and the signing take the same encoded value, so both name one token even if the
  // stored one changes later.
  const std::string encodedToken = base32Of(*pushToken);
  PVNetworkManager::shared()->GETOAuthRequest(
      NSObjectExtension::getURL(PVAPIMethods::launchSync(encodedToken), havingBaseURL), kuid,
      AccountsClientSupport::signedWith(encodedToken), std::move(response));
}

void PVDeviceAPIHandler::registerCurrentDevice(Change& change, const std::string& usingToken,
                                               const std::string& baseURL,
                                               PVNetworkManager::CompletionBlock response) {
  // The caller's access token goes straight into the header here, where the other account requests
  // go through signedWith.
  const PVNetworkAttachments attachments = {
      {PVNetworkParams::headers, {{"Authorization", kOAuthScheme + usingToken}}}};
  PVNetworkManager::shared()->POSTJSON(change, NSObjectExtension::getURL(PVAPIMethods::device(), baseURL),
                                       registrationBody(), attachments, std::move(response));
}

DeviceDetails PVDeviceAPIHandler::getDeviceDetails() const { return DeviceDetails::current(); }

bool PVDeviceAPIHandler::isUpdateRequired(const PVUser& user) const {
  const auto details = getDeviceDetails();
  const auto& device = user.device;
  // A missing device record is enough for an update, and testing it first keeps the later
  // comparisons from reading it. After that, one differing field suffices.
  return !device || device->deviceName != details.name || device->deviceModel != details.model ||
         device->OSVersion != details.OSVersion || user.APNSToken != details.token ||
         device->appVersion != details.appV;
}

void PVDeviceAPIHandler::updateDeviceIfNeeded(Change& change, ErrorResponse response) {
  const auto kuid = change.account();
  // Looking up an unknown account adds an empty entry, whose lock gives null, so it reads as no
  // update running. A caller that joins is answered under the running update's change; its own
  // change sends nothing.
  if (const auto running = updatesUnderWay_[kuid].lock()) {
    running->waiting.push_back(std::move(response));
    return;
  }
  // The body carries the phone's push token.
  const auto pushToken = PVUtil::shared()->deviceToken();
  // This check and the account lookup come before the update is entered as under way, so a failure
  // here leaves no entry for later callers to wait on.
  if (!pushToken) {
    return AccountsClientSupport::completeOnMain(std::move(response), std::optional(noPushToken()), kuid);
  }
  auto resolved = AccountsClientSupport::account(kuid);
  if (auto* error = std::get_if<platform::Error>(&resolved)) {
    return AccountsClientSupport::completeOnMain(std::move(response), std::optional(std::move(*error)), kuid);
  }
  const auto& account = std::get<AccountsClientSupport::Account>(resolved);
  // The server finds the registration, and checks its signature, by the push token it last took.
  const auto knownToken = account.user->APNSToken.value_or(*pushToken);
  auto update = std::make_shared<UpdateUnderWay>();
  update->waiting.push_back(std::move(response));
  // The map refers to the update weakly and the completion below holds it. If that completion is
  // destroyed without being called, the entry expires and the next caller sends a new request.
  updatesUnderWay_.insert_or_assign(kuid, update);
  const auto details = getDeviceDetails();
  // With A in the record and B stored on the phone, the address and signature use A and the body
  // carries B as new_device_token; success then writes B to the record. With no token in the
  // record, B serves for all of them.
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      change, NSObjectExtension::getURL(PVAPIMethods::updateDevice(knownToken), account.baseURL),
      updateBody(details), AccountsClientSupport::signedWith(account.deviceToken, knownToken),
      [this, sentToken = details.token, update](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                                const std::string& kuid) {
        // Removed only if the entry is still this update, so a newer one is left alone. It goes
        // before the waiting callers are answered, so that one of them asking for another update
        // starts a new request instead of joining a finished one.
        if (updatesUnderWay_[kuid].lock() == update) updatesUnderWay_.erase(kuid);
        if (!error) {
          if (const auto updated = PVUserHandler::shared()->getUser(kuid)) {
            // This is the token that was sent, not the one stored now. If the phone got another
            // meanwhile, the record still differs from it and the next check sees that an update
            // is due. The user is looked up again because the account may have gone during the
            // request.
            updated->APNSToken = sentToken;
            updated->save();
          }
        }
        // The list is emptied before the calls, so the loop runs over its own copy. Every waiting
        // caller gets the same error, or none, in the order they asked.
        for (auto& waiting : std::exchange(update->waiting, {})) waiting(error, kuid);
      });
}

void PVDeviceAPIHandler::updateDevice(const std::string& kuid, ErrorResponse response) {
  // Joining comes before a change is begun, so a caller that arrives during an update shares its
  // answer without needing a change of its own.
  if (const auto running = updatesUnderWay_[kuid].lock()) {
    running->waiting.push_back(std::move(response));
    return;
  }
  const auto change =
      PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::deviceDescription(kuid), nullptr);
  if (!change) {
    return AccountsClientSupport::completeOnMain(
        std::move(response), std::optional(AccountsClientSupport::notSent("The phone's description is being sent")),
        kuid);
  }
  updateDeviceIfNeeded(*change, std::move(response));
}

void PVDeviceAPIHandler::tellServerOfPushToken(std::function<void(const platform::Error& error)> failed) {
  // Shared by the callbacks of all accounts, which can run after this method has returned. If two
  // of three updates fail, both are logged, but only the first finds the flag false and calls
  // failed.
  const auto saidOnce = std::make_shared<bool>(false);
  for (const auto& user :
       PVUserHandler::shared()->getAllSavedUsers().value_or(std::vector<std::shared_ptr<PVUser>>{})) {
    if (!serverKnowsAnotherPushToken(*user)) continue;
    updateDevice(user->kuid, [failed, saidOnce](std::optional<platform::Error> error, const std::string&) {
      if (!error) return;
      platform::Console::log("Device update failed: " + error->description());
      // Each account's next sync tries again.
      if (failed && !std::exchange(*saidOnce, true)) failed(*error);
    });
  }
}

void PVDeviceAPIHandler::getAllDevices(const std::string& kuid, DevicesResponse response) {
  AccountsClientSupport::withAccount(kuid, std::move(response), [&kuid](const auto& account, DevicesResponse response) {
    PVNetworkManager::shared()->GETOAuthRequest(
        NSObjectExtension::getURL(PVAPIMethods::device(), account.baseURL), kuid,
        AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          // One check covers a failed request, a missing reply and a member of the wrong shape; in
          // each case the caller gets the error and no devices.
          const auto list = ReplyMember::of(reply, error, "device", ReplyMember::Shape::objectList);
          if (!list) return response(std::nullopt, list.error, kuid);
          std::vector<std::shared_ptr<PVDevice>> devices;
          for (const auto& entry : *list.value) devices.push_back(std::make_shared<PVDevice>(entry));
          response(std::move(devices), std::nullopt, kuid);
        });
  });
}

void PVDeviceAPIHandler::getAppsForLauncher(Change& change, AppsResponse response) {
  // A fixed production address: neither the account nor the build configuration moves the list.
  const std::string url =
      PVEnvironment::shared().accountsBaseURL(PVConfiguration::Live) + PVAPIMethods::launcherApps().method();
  // This completion is not handed an account, unlike those of the signed requests, so the account
  // is taken from the change beforehand.
  PVNetworkManager::shared()->POSTusingQuery(
      change, url, {{"deviceType", 0}}, {},
      [response = std::move(response), kuid = change.account()](std::optional<nlohmann::json> reply,
                                                                std::optional<platform::Error> error) {
        const auto list = ReplyMember::of(reply, error, "mobileapps", ReplyMember::Shape::objectList);
        if (!list) return response(std::nullopt, list.error, kuid);
        std::vector<std::shared_ptr<PVApps>> apps;
        for (const auto& app : *list.value) {
          // Both members must pass: an app whose description has the marker but whose name is text
          // without it is dropped, while one lacking both members is kept. If none passes, the
          // caller gets an empty list and no error.
          if (passesLauncherFilter(app, "description") && passesLauncherFilter(app, "app_name")) {
            apps.push_back(std::make_shared<PVApps>(app));
          }
        }
        response(std::move(apps), std::nullopt, kuid);
      });
}

void PVDeviceAPIHandler::makePrimary(Change& change, const std::string& token, StatusResponse response) {
  // The references captured here are good only until this method returns, so withAccount has to
  // run the lambda before then. The network callback owns its response and takes the account from
  // its own argument.
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&change, &token](const auto& account, StatusResponse response) {
    PVNetworkManager::shared()->PUTOAuthJSONRequest(
        change, NSObjectExtension::getURL(PVAPIMethods::makePrimary(token), account.baseURL), nullptr,
        AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          if (error) return response(false, std::move(error), kuid);
          // A success without a body counts as done. A refusal inside the reply gives false with
          // no error, so callers must look at done as well as at the error.
          response(!reply || primaryChanged(*reply), std::nullopt, kuid);
        });
  });
}

void PVDeviceAPIHandler::deleteDevice(Change& change, const std::string& token,
                                      const std::optional<std::string>& primaryDeviceToken,
                                      StatusResponse response) {
  AccountsClientSupport::withAccount(change.account(), std::move(response), [&](const auto& account, StatusResponse response) {
    std::string url = NSObjectExtension::getURL(PVAPIMethods::deleteDevice(token), account.baseURL);
    // The make_primary query is added only when the caller names a device for it; otherwise the
    // address carries the removed device alone.
    if (primaryDeviceToken) url += "?make_primary=" + *primaryDeviceToken;
    PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
        change, url, nullptr, AccountsClientSupport::signedWith(account.deviceToken),
        [response = std::move(response)](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                         const std::string& kuid) {
          // The reply's body is not looked at: unlike makePrimary, the absence of an error is all
          // that counts as success.
          const bool deleted = !error;
          response(deleted, std::move(error), kuid);
        });
  });
}

}  // namespace keyvant
