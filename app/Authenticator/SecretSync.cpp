#include "app/Authenticator/SecretSync.h"

#include <nlohmann/json.hpp>

#include "app/AccountsClientSupport.h"
#include "app/Authenticator/AuthenticatorSecretsItem.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/LastSyncedBackup.h"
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

// What the phone knows of the backup from the fetch, for the entries it holds unchanged since its
// last sync: none unless that sync was with this backup and the fetch read every element.
std::optional<SecretSyncMerge::SyncedBefore> syncedBefore(const SyncAccount& account,
                                                          const TPSecretList::Fetched& fetched) {
  if (!fetched.hadElements || fetched.unreadable.size() != fetched.setAside.size() ||
      !LastSyncedBackup::is(account))
    return std::nullopt;
  SecretSyncMerge::SyncedBefore synced;
  for (const auto& element : fetched.setAside) synced.secretsSetAside.push_back(element.secret);
  return synced;
}

// Replaces the account's backup with `records`: the upload runs once, apart from the backup's
// switch and removal. `uploaded` runs, before the completion, once it went through. Main queue.
void replaceBackup(const SyncAccount& account, const nlohmann::json& records, SecretSync::Completion completion,
                   std::function<void()> uploaded = {}) {
  const auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::syncedCodes(account.kuid), nullptr);
  if (!change) {
    return AccountsClientSupport::failOnMain(std::move(completion),
                                             AccountsClientSupport::notSent(backupChangingMessage()));
  }
  TPSecretClient::upload(*change, account, records,
                         [uploaded = std::move(uploaded), completion = std::move(completion)](
                             auto reply, auto error, const auto&) {
                           if (!error && uploaded) uploaded();
                           completion(std::move(reply), std::move(error));
                         });
}

void keepUploaded(const SyncAccount& account, SecretSyncMerge::Secrets merged,
                  const SecretSyncMerge::Secrets& readAtMerge) {
  auto& defaults = platform::UserDefaults::standard();
  defaults.set(PVUtil::shared()->currentTimeMillis(), PreferredSyncAccount::kLastSyncedTime);
  defaults.set(true, SecretSync::kBackupHoldsCodeRules);
  defaults.synchronize();
  LastSyncedBackup::record(account);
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

void SecretSync::start(Request request) {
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
  request.completion = [this, completion = std::move(request.completion)](auto reply, auto error) {
    completion(std::move(reply), std::move(error));
    finished();
  };
  run(std::move(request));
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
  // A sync that waited behind another may find its account gone.
  if (!request.account.stillSignedIn()) {
    return AccountsClientSupport::failOnMain(std::move(request.completion), TPSecretClient::accountLeft());
  }
  if (!request.account.passPhrase) {
    return AccountsClientSupport::failOnMain(std::move(request.completion),
                                             AccountsClientSupport::error("No passphrase is set for the secret sync"));
  }
  const auto account = request.account;
  TPSecretClient::fetch(account, [request = std::move(request)](auto reply, auto error, const auto&) mutable {
    if (!error) return postCodestoServer(reply, std::move(request));
    if (TPSecretClient::isNoListAnswer(error)) return postCodestoServer(std::nullopt, std::move(request));
    platform::Console::log("The secret list could not be fetched: " + error->description());
    request.completion(std::nullopt, std::move(error));
  });
}

void SecretSync::postCodestoServer(const std::optional<nlohmann::json>& response, Request request) {
  const auto& account = request.account;
  const auto& passphrase = *account.passPhrase;
  const auto fail = [&request](const std::string& message) {
    AccountsClientSupport::failOnMain(std::move(request.completion), AccountsClientSupport::error(message));
  };
  auto fetched = TPSecretList::decrypt(response, request.fetchedUnder.value_or(passphrase),
                                       TPSecretList::UndecryptableElement::Skip);
  // A move of the backup cut short after its upload (the app ended) finds it under the new
  // passphrase already: then it is a plain sync, and a move of the backup alone is done.
  bool movedAlready = false;
  if (request.fetchedUnder && fetched->hadElements && !fetched->holdsMarker) {
    fetched = TPSecretList::decrypt(response, passphrase, TPSecretList::UndecryptableElement::Skip);
    movedAlready = fetched->holdsMarker;
  }
  // A list none of whose elements opens with this passphrase was made under another one: uploading
  // would replace it with this device's list.
  if (fetched->hadElements && !fetched->holdsMarker) return fail("Invalid passphrase");
  if (request.backupOnly && (movedAlready || !fetched->hadElements)) {
    return request.completion(std::nullopt, std::nullopt);
  }
  // Uploading replaces the server's whole list: a cut one would delete the secrets past the bound.
  if (fetched->cut) return fail(tooManySecretsMessage());
  if (request.backupOnly) return moveBackupOnly(response, *fetched, std::move(request));
  auto stored = AuthenticatorSecretsItem::read();
  // Merged without the phone's entries, the upload and the list kept after it would stand for a
  // phone that holds none.
  if (stored.state == AuthenticatorSecretsItem::State::OutOfReach) return fail(unreadableListMessage());
  auto readAtMerge = std::move(stored.records);
  // A move reads the backup under a passphrase the phone no longer keeps: it removes nothing.
  auto merged = SecretSyncMerge::withDeviceEntries(
      fetched->entries, readAtMerge, request.fetchedUnder ? std::nullopt : syncedBefore(account, *fetched));
  // A backup past the bound would be refused by every sync and restore from then on.
  if (!TPSecretList::withinBound(merged)) return fail(tooManyToUploadMessage());
  SecretSyncMerge::addMarker(merged);
  const auto records = TPSecretList::encrypt(merged, passphrase, response, *fetched);
  if (!records) return fail("The secrets could not be encrypted");
  replaceBackup(account, *records, std::move(request.completion),
                [account, merged = std::move(merged), readAtMerge = std::move(readAtMerge)]() mutable {
                  keepUploaded(account, std::move(merged), readAtMerge);
                });
}

void SecretSync::moveBackupOnly(const std::optional<nlohmann::json>& response, const TPSecretList::Fetched& fetched,
                                Request request) {
  auto entries = fetched.entries;
  entries.push_back(AuthenticatorSyncMarker::makeEntry());
  const auto records = TPSecretList::encrypt(entries, *request.account.passPhrase, response, fetched);
  if (!records) {
    return AccountsClientSupport::failOnMain(std::move(request.completion),
                                             AccountsClientSupport::error("The secrets could not be encrypted"));
  }
  replaceBackup(request.account, *records, std::move(request.completion));
}

}  // namespace keyvant
