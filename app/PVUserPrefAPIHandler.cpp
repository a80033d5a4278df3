#include "app/PVUserPrefAPIHandler.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/NSObjectExtension.h"
#include "app/PVUtil.h"
#include "app/ReplyMember.h"
#include "app/Utils/TextComponents.h"
#include "platform/crypto/Bcrypt.h"

namespace keyvant {
namespace {

constexpr int kPassphraseHashCost = 4;

// The codes of the first set, which its "recoveryCode" lists separated by colons.
ReplyMember::Read backupCodesOf(const std::optional<nlohmann::json>& reply,
                                const std::optional<platform::Error>& error) {
  return ReplyMember::of(reply, error, "backupcodes", ReplyMember::Shape::list)
      .first(ReplyMember::Shape::textObject)
      .member("recoveryCode", ReplyMember::Shape::text);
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
        const auto joined = backupCodesOf(reply, error);
        if (!joined) return response(std::nullopt, joined.error);
        std::vector<std::string> codes;
        for (const auto piece :
             TextComponents::separatedBy(joined.value->get_ref<const std::string&>(), ':')) {
          codes.emplace_back(piece);
        }
        response(std::move(codes), std::nullopt);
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
        const auto profile = ReplyMember::of(reply, error, "profile", ReplyMember::Shape::list)
                                 .first(ReplyMember::Shape::object);
        if (!profile) return response(nullptr, profile.error);
        response(std::make_shared<PVProfile>(*profile.value), std::nullopt);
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
