#include "app/Authenticator/TPSecretClient.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/AccountsServerReply.h"
#include "app/Authenticator/SyncAccount.h"
#include "app/NSObjectExtension.h"
#include "app/PVAPIMethods.h"
#include "app/ReplyMember.h"

namespace keyvant {
namespace {

std::string tpsecretURL(const SyncAccount& account) {
  return NSObjectExtension::getURL(PVAPIMethods::syncAuthCodes(), account.baseURL);
}

// Whether `change` is the change of the account's backup; else the call ends unsent. The token
// goes with the change's account, the signature with the sync account's device.
bool sentFor(const TPSecretClient::Change& change, const SyncAccount& account, TPSecretClient::Completion& completion) {
  if (change.key() == ChangesUnderWay::syncedCodes(account.kuid)) return true;
  AccountsClientSupport::failOnMain(std::move(completion),
                                    AccountsClientSupport::notSent("The change is not the backup's"), account.kuid);
  return false;
}

// An answer is the account's own, or no answer at all once the account has left the phone (or
// left and signed in again): what it carries must land in no other sign-in's codes, and what the
// sign-out said speaks for it.
TPSecretClient::Completion forTheAccount(const SyncAccount& account, TPSecretClient::Completion completion) {
  return [account, completion = std::move(completion)](auto reply, auto error, const std::string& kuid) {
    if (!account.stillSignedIn()) return completion(std::nullopt, TPSecretClient::accountLeft(), kuid);
    completion(std::move(reply), std::move(error), kuid);
  };
}

}  // namespace

void TPSecretClient::fetch(const SyncAccount& account, Completion completion) {
  PVNetworkManager::shared()->GETOAuthRequest(
      tpsecretURL(account), account.kuid, AccountsClientSupport::signedWith(account.deviceToken),
      forTheAccount(account, [completion = std::move(completion)](std::optional<nlohmann::json> reply,
                                                                  std::optional<platform::Error> error,
                                                                  const std::string& kuid) {
        // A reply without the list is not a server without secrets: an upload after it would
        // replace the list the server keeps.
        const auto list = ReplyMember::of(reply, error, "tpsecret", ReplyMember::Shape::list);
        if (!list) return completion(std::nullopt, list.error, kuid);
        completion(std::move(reply), std::nullopt, kuid);
      }));
}

void TPSecretClient::upload(Change& change, const SyncAccount& account, const nlohmann::json& records,
                            Completion completion) {
  if (!sentFor(change, account, completion)) return;
  PVNetworkManager::shared()->POSTOAuthRequestUsingJSON(change, tpsecretURL(account), {{"tpsecret_all", records}},
                                                        AccountsClientSupport::signedWith(account.deviceToken),
                                                        forTheAccount(account, std::move(completion)));
}

void TPSecretClient::setSyncEnabled(Change& change, const SyncAccount& account, bool enabled, Completion completion) {
  if (!sentFor(change, account, completion)) return;
  const nlohmann::json body = {{"tpsecret", {{"sync_tpsecret", enabled ? "true" : "false"}}}};
  PVNetworkManager::shared()->PUTOAuthJSONRequest(change, tpsecretURL(account), body,
                                                  AccountsClientSupport::signedWith(account.deviceToken),
                                                  forTheAccount(account, std::move(completion)));
}

void TPSecretClient::deleteAll(Change& change, const SyncAccount& account, Completion completion) {
  if (!sentFor(change, account, completion)) return;
  PVNetworkManager::shared()->DELETEOAuthRequestUsingJSON(
      change, tpsecretURL(account), nullptr, AccountsClientSupport::signedWith(account.deviceToken),
      forTheAccount(account, std::move(completion)));
}

platform::Error TPSecretClient::accountLeft() {
  return AccountsServerReply::refusedAuthorisation(AccountsClientSupport::noAccount());
}

bool TPSecretClient::isNoListAnswer(const std::optional<platform::Error>& error) {
  return error && error->localizedDescription() == kNoListMessage;
}

}  // namespace keyvant
