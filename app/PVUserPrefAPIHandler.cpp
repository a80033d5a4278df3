#include "app/PVUserPrefAPIHandler.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"
#include "app/Utils/TextComponents.h"
#include "platform/crypto/Bcrypt.h"

namespace keyvant {
namespace {

constexpr int kPassphraseHashCost = 4;

bool isListOfTextObjects(const nlohmann::json& list) {
  return list.is_array() && std::all_of(list.begin(), list.end(), [](const auto& entry) {
           return entry.is_object() && std::all_of(entry.begin(), entry.end(),
                                                   [](const auto& value) { return value.is_string(); });
         });
}

std::optional<std::vector<std::string>> backupCodesOf(const nlohmann::json& reply) {
  if (!reply.contains("backupcodes") || !isListOfTextObjects(reply["backupcodes"]) ||
      reply["backupcodes"].empty()) {
    return std::nullopt;
  }
  const auto& first = reply["backupcodes"].front();
  if (!first.contains("recoveryCode")) return std::nullopt;
  const auto text = first["recoveryCode"].get<std::string>();
  std::vector<std::string> codes;
  for (const auto piece : TextComponents::separatedBy(text, ':')) codes.emplace_back(piece);
  return codes;
}

// Only a hash of the passphrase leaves the phone: {"passphrase": {"pass_phrase": hash}}.
nlohmann::json passphraseBody(const std::string& passphrase) {
  const auto hash = platform::crypto::Bcrypt::hash(passphrase, kPassphraseHashCost);
  return {{"passphrase", {{"pass_phrase", hash ? nlohmann::json(*hash) : nlohmann::json(nullptr)}}}};
}

}  // namespace

std::shared_ptr<PVUserPrefAPIHandler> PVUserPrefAPIHandler::shared() {
  static const auto handler = std::make_shared<PVUserPrefAPIHandler>();
  return handler;
}

void PVUserPrefAPIHandler::logoutCurrentUser(Response response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::logout(*deviceToken), std::nullopt), nullptr,
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::logoutUser(const std::string& kuid, Response response) {
  auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken) deviceToken = PVUtil::shared()->encryptedDeviceToken(kuid);
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::logout(*deviceToken), std::nullopt), kuid, nullptr,
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::setPassphraseEnabledForCurrentUser(const std::string& passphrase,
                                                              Response response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::passphrase(), std::nullopt), passphraseBody(passphrase),
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::setPassphraseEnabled(const std::string& kuid, const std::string& passphrase,
                                                Response response) {
  const auto account = PVUserHandler::shared()->getUser(kuid);
  if (!account)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noAccount());
  const auto deviceToken = account->encryptedDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  // The account's own server: its token must reach no other.
  const auto base = account->baseURL.value_or(PVUtil::shared()->appConfig().accountsBaseURL());
  PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::passphrase(), base), kuid, passphraseBody(passphrase),
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::deletePassphraseForCurrentUser(Response response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      NSObjectExtension::getURL(PVAPIMethods::passphrase(), std::nullopt), nullptr,
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::fetchUserSecretFromServer(Response response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->GETOAuthRequest(NSObjectExtension::getURL(PVAPIMethods::syncAuthCodes(), std::nullopt),
                                              AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

void PVUserPrefAPIHandler::fetchBackupCodesFromServer(CodesResponse response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::backupCodes(), std::nullopt), nullptr,
      AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json> reply,
                                       std::optional<platform::Error> error) {
        if (error) return response(std::nullopt, std::move(error));
        response(reply ? backupCodesOf(*reply) : std::nullopt, std::nullopt);
      });
}

void PVUserPrefAPIHandler::fetchProfileDetails(ProfileResponse response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  PVNetworkManager::shared()->GETOAuthRequest(
      NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt),
      AccountsClientSupport::signedWith(*deviceToken),
      [response = std::move(response)](std::optional<nlohmann::json> reply,
                                       std::optional<platform::Error> error) {
        if (error) return response(nullptr, std::move(error));
        const bool usable = reply && reply->contains("profile") && (*reply)["profile"].is_array() &&
                            !(*reply)["profile"].empty() && (*reply)["profile"].front().is_object();
        if (!usable) return response(nullptr, AccountsClientSupport::error("Bad response"));
        response(std::make_shared<PVProfile>((*reply)["profile"].front()), std::nullopt);
      });
}

void PVUserPrefAPIHandler::updateProfileDetails(const std::optional<std::string>& firstName,
                                                const std::optional<std::string>& nickName,
                                                std::optional<std::int64_t> gender,
                                                const std::optional<std::string>& country,
                                                const std::optional<std::string>& language,
                                                const std::optional<std::string>& timeZone, Response response) {
  const auto deviceToken = AccountsClientSupport::currentDeviceToken();
  if (!deviceToken)
    return AccountsClientSupport::failOnMain(std::move(response), AccountsClientSupport::noDevice());
  auto profile = nlohmann::json::object();
  for (const auto& [key, value] : {std::pair{"fN", &firstName}, std::pair{"nN", &nickName},
                                   std::pair{"c", &country}, std::pair{"l", &language}, std::pair{"t", &timeZone}}) {
    if (*value) profile[key] = **value;
  }
  if (gender) profile["g"] = *gender;
  const nlohmann::json body = {{"profile", profile}};
  PVNetworkManager::shared()->PUTOAuthJSONRequest(
      NSObjectExtension::getURL(PVAPIMethods::userProfile(), std::nullopt), body,
      AccountsClientSupport::signedWith(*deviceToken), std::move(response));
}

}  // namespace keyvant
