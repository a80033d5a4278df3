#include "app/Authenticator/SecretSync.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/Authenticator/AuthenticatorSecretsItem.h"
#include "app/Authenticator/PreferredSyncAccount.h"
#include "app/Authenticator/SecretSyncMerge.h"
#include "app/Authenticator/SyncAccount.h"
#include "app/Authenticator/TPSecretClient.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/ChangesUnderWay.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/UserDefaults.h"

namespace keyvant {
namespace {

// The account the sync reads and writes for, with the passphrase every record needs.
std::variant<SyncAccount, platform::Error> accountWithPassphrase(
    const std::optional<SecretSync::CheckedPassphrase>& checked) {
  auto account = SyncAccount::resolve(SyncAccount::Fallback::None);
  auto* found = std::get_if<SyncAccount>(&account);
  if (!found) return account;
  if (checked && checked->kuid == found->kuid) found->passPhrase = checked->passphrase;
  if (!found->passPhrase) return AccountsClientSupport::error("No passphrase is set for the secret sync");
  return account;
}

std::string tooManySecretsMessage() {
  return "Your backup holds more than " + std::to_string(TPSecretList::kMaximumEntries) +
         " secrets, more than this phone can show. It was not synced and is kept as it is.";
}

std::string unreadableListMessage() {
  return "The secrets on this phone cannot be read now. Nothing was synced: try again later.";
}

std::string tooManyToUploadMessage() {
  return "This phone and your backup hold more than " + std::to_string(TPSecretList::kMaximumEntries) +
         " secrets together, more than a backup keeps. Nothing was synced: delete some and sync again.";
}

std::string backupChangingMessage() {
  return "Your backup is being changed from another screen. Nothing was synced: try again once it is done.";
}

void keepUploaded(SecretSyncMerge::Secrets merged, const SecretSyncMerge::Secrets& readAtMerge) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(PVUtil::shared()->currentTimeMillis(), PreferredSyncAccount::kLastSyncedTime);
  defaults.set(true, SecretSync::kBackupHoldsCodeRules);
  defaults.synchronize();
  // Copies: the merged list shares its device entries with `readAtMerge`, which must still tell
  // what the device held at the merge.
  for (auto& entry : merged) {
    entry = std::make_shared<PVAuthenticatorSecret>(*entry);
    entry->didChange = false;
    entry->didDelete = false;
  }
  AuthenticatorSecretsItem::modify([&](AuthenticatorSecretsItem::Contents storedNow) {
    if (storedNow.state != AuthenticatorSecretsItem::State::Readable) return std::optional(merged);
    return std::optional(SecretSyncMerge::keepingDeviceChanges(merged, readAtMerge, storedNow.records));
  });
}

}  // namespace

void SecretSync::start(Completion completion, std::optional<CheckedPassphrase> checked,
                       std::optional<std::string> fetchedUnder) {
  Request request{std::move(completion), std::move(checked), std::move(fetchedUnder)};
  {
    std::lock_guard lock(mutex_);
    if (running_) {
      waiting_.push_back(std::move(request));
      return;
    }
    running_ = true;
  }
  runThenNext(std::move(request));
}

void SecretSync::runThenNext(Request request) {
  run({[this, completion = std::move(request.completion)](auto reply, auto error) {
         completion(std::move(reply), std::move(error));
         finished();
       },
       std::move(request.checked), std::move(request.fetchedUnder)});
}

void SecretSync::finished() {
  Request next;
  {
    std::lock_guard lock(mutex_);
    if (waiting_.empty()) {
      running_ = false;
      return;
    }
    next = std::move(waiting_.front());
    waiting_.pop_front();
  }
  runThenNext(std::move(next));
}

void SecretSync::run(Request request) {
  auto account = accountWithPassphrase(request.checked);
  if (auto* error = std::get_if<platform::Error>(&account)) {
    return AccountsClientSupport::failOnMain(std::move(request.completion), std::move(*error));
  }
  TPSecretClient::fetch(
      std::get<SyncAccount>(account), [checked = std::move(request.checked), fetchedUnder = std::move(request.fetchedUnder),
                                       completion = std::move(request.completion)](auto reply, auto error, const auto&) {
        if (!error) return postCodestoServer(reply, checked, fetchedUnder, completion);
        if (TPSecretClient::isNoListAnswer(error))
          return postCodestoServer(std::nullopt, checked, fetchedUnder, completion);
        platform::Console::log("The secret list could not be fetched: " + error->description());
        completion(std::nullopt, std::move(error));
      });
}

void SecretSync::postCodestoServer(const std::optional<nlohmann::json>& response,
                                   const std::optional<CheckedPassphrase>& checked,
                                   const std::optional<std::string>& fetchedUnder, Completion completion) {
  auto resolved = accountWithPassphrase(checked);
  if (auto* error = std::get_if<platform::Error>(&resolved)) {
    return AccountsClientSupport::failOnMain(std::move(completion), std::move(*error));
  }
  const auto account = std::get<SyncAccount>(resolved);
  auto fetched = TPSecretList::decrypt(response, fetchedUnder.value_or(*account.passPhrase),
                                       TPSecretList::UndecryptableElement::Skip);
  // A move of the backup cut short after its upload (the app ended) finds it under the new
  // passphrase already: then it is a plain sync.
  if (fetchedUnder && fetched->hadElements && !fetched->holdsMarker) {
    fetched = TPSecretList::decrypt(response, *account.passPhrase, TPSecretList::UndecryptableElement::Skip);
  }
  // A list none of whose elements opens with this passphrase was made under another one: uploading
  // would replace it with this device's list.
  if (fetched->hadElements && !fetched->holdsMarker) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::error("Invalid passphrase"));
  }
  // Uploading replaces the server's whole list: a cut one would delete the secrets past the bound.
  if (fetched->cut) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::error(tooManySecretsMessage()));
  }
  auto stored = AuthenticatorSecretsItem::read();
  // Merged without the phone's entries, the upload and the list kept after it would stand for a
  // phone that holds none.
  if (stored.state == AuthenticatorSecretsItem::State::OutOfReach) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::error(unreadableListMessage()));
  }
  auto readAtMerge = std::move(stored.records);
  auto merged = SecretSyncMerge::withDeviceEntries(fetched->entries, readAtMerge);
  // A backup past the bound would be refused by every sync and restore from then on.
  if (!TPSecretList::withinBound(merged)) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::error(tooManyToUploadMessage()));
  }
  SecretSyncMerge::addMarker(merged);
  const auto records = TPSecretList::encrypt(merged, *account.passPhrase, response, *fetched);
  if (!records) {
    return AccountsClientSupport::failOnMain(
        std::move(completion), AccountsClientSupport::error("The secrets could not be encrypted"));
  }
  // The upload replaces the backup: it runs once, apart from the backup's switch and removal.
  const auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::syncedCodes(account.kuid), nullptr);
  if (!change) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::notSent(backupChangingMessage()));
  }
  TPSecretClient::upload(*change, account, *records,
                         [merged = std::move(merged), readAtMerge = std::move(readAtMerge),
                          completion = std::move(completion)](auto reply, auto error, const auto&) mutable {
                           if (!error) keepUploaded(std::move(merged), readAtMerge);
                           completion(std::move(reply), std::move(error));
                         });
}

}  // namespace keyvant
