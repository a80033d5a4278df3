/*
 * Keeps the stored list of authenticator entries and makes codes from it. Readers take a fresh
 * list from AuthenticatorSecretsItem::read and search or filter that copy. Edits of single entries
 * run as callbacks inside AuthenticatorSecretsItem::modify, which hand back the whole new list, or
 * nullopt to leave the stored one alone. Deleting sets didDelete and keeps the record, so lookups
 * by key and the lists handed out have to skip such records.
 */
#include "app/Authenticator/AuthenticatorDataHandler.h"

#include <algorithm>

#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSecretsItem.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/SecretSync.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"
#include "app/otp/OTPGenerator.h"

namespace keyvant {
namespace {

using State = AuthenticatorSecretsItem::State;

// An entry that never had the flag set counts as not deleted.
bool isDeleted(const PVAuthenticatorSecret& entry) { return entry.didDelete.value_or(false); }

bool isMarker(const PVAuthenticatorSecret& entry) {
  return entry.secret && AuthenticatorSyncMarker::isMarkerSecret(*entry.secret);
}

// An absent stored value matches nothing, not even an empty wanted text.
bool sameIgnoringCase(const std::optional<std::string>& stored, const std::string& wanted) {
  return stored && UnicodeText::lowercased(*stored) == UnicodeText::lowercased(wanted);
}

// The first stored entry with this key that is not marked deleted.
AuthenticatorDataHandler::Secrets::iterator firstUndeleted(AuthenticatorDataHandler::Secrets& records,
                                                           const AuthenticatorEntryKey& key) {
  // Deleted records must be skipped, not just matched by key: after renaming A to B and back to A,
  // the list holds a deleted A ahead of the live one.
  return std::find_if(records.begin(), records.end(),
                      [&](const auto& entry) { return !isDeleted(*entry) && key.identifies(*entry); });
}

// The readable stored list without the entries `hidden` picks; absent when there is none.
template <class Hidden>
std::optional<AuthenticatorDataHandler::Secrets> storedWithout(Hidden hidden) {
  auto contents = AuthenticatorSecretsItem::read();
  // Nullopt means no readable list; a readable list whose entries are all hidden comes back as an
  // empty vector instead.
  if (contents.state != State::Readable) return std::nullopt;
  std::erase_if(contents.records, [&](const auto& entry) { return hidden(*entry); });
  // The move is needed because a member of a local is not moved implicitly on return; without it
  // the vector would be copied.
  return std::move(contents.records);
}

}  // namespace

AuthenticatorDataHandler::AuthenticatorDataHandler() : sync_(std::make_unique<SecretSync>()) {}

// Defined here, where SecretSync is a complete type, because the unique_ptr member cannot destroy
// a type that is only forward declared.
AuthenticatorDataHandler::~AuthenticatorDataHandler() = default;

std::shared_ptr<AuthenticatorDataHandler> AuthenticatorDataHandler::shared() {
  // A function-local static is built once, on the first call, even when several threads arrive
  // together.
  static const auto instance = std::make_shared<AuthenticatorDataHandler>();
  return instance;
}

AuthenticatorDataHandler::Secret AuthenticatorDataHandler::createAuthenticatorObject(
    const std::string& issuer, const std::string& secret, const std::string& customName,
    std::int64_t timePeriod, const std::string& algorithm, std::int64_t digits) const {
  auto entry = std::make_shared<PVAuthenticatorSecret>();
  entry->issuer = issuer;
  entry->secret = secret;
  entry->timePeriod = timePeriod;
  entry->algorithm = algorithm;
  entry->digits = digits;
  // The custom name lives in the email field, which getTOTPCode later compares with its label.
  entry->email = customName;
  entry->didChange = true;
  entry->didDelete = false;
  return entry;
}

AuthenticatorDataHandler::Secret AuthenticatorDataHandler::getAuthObjectWithSecret(
    const std::string& secret) const {
  const auto contents = AuthenticatorSecretsItem::read();
  const auto found = std::find_if(contents.records.begin(), contents.records.end(),
                                  [&](const auto& entry) { return sameIgnoringCase(entry->secret, secret); });
  return found == contents.records.end() ? nullptr : *found;
}

void AuthenticatorDataHandler::deleteAuthObjectWithSecret(const std::string& secret) const {
  AuthenticatorSecretsItem::modify(
      [&secret](AuthenticatorSecretsItem::Contents stored) -> std::optional<Secrets> {
        if (stored.state != State::Readable) return std::nullopt;
        bool marked = false;
        // The flag is captured by reference so that copies of the predicate share it. For A, B, A
        // with A's secret given, the first A stays marked deleted, B stays, and the last A is
        // dropped. The comparison is exact, unlike the lookup above.
        std::erase_if(stored.records, [&](const auto& entry) {
          if (entry->secret != secret) return false;
          if (marked) return true;
          entry->didDelete = true;
          marked = true;
          return false;
        });
        return std::move(stored.records);
      });
}

AuthenticatorDataHandler::Secret AuthenticatorDataHandler::getAuthObject(
    const AuthenticatorEntryKey& entry) const {
  auto contents = AuthenticatorSecretsItem::read();
  const auto found = firstUndeleted(contents.records, entry);
  return found == contents.records.end() ? nullptr : *found;
}

void AuthenticatorDataHandler::deleteAuthObject(const AuthenticatorEntryKey& entry) const {
  AuthenticatorSecretsItem::modify(
      [&entry](AuthenticatorSecretsItem::Contents stored) -> std::optional<Secrets> {
        if (stored.state != State::Readable) return std::nullopt;
        const auto found = firstUndeleted(stored.records, entry);
        // With no match there is nothing to write, so the stored list is left untouched.
        if (found == stored.records.end()) return std::nullopt;
        (*found)->didDelete = true;
        return std::move(stored.records);
      });
}

bool AuthenticatorDataHandler::renameAuthObject(const AuthenticatorEntryKey& entry, const std::string& issuer,
                                                const std::string& label) const {
  // Tells a callback that found nothing to rename apart from a failed write, since neither counts
  // as written.
  bool gone = false;
  const bool written = AuthenticatorSecretsItem::modify(
      [&](AuthenticatorSecretsItem::Contents stored) -> std::optional<Secrets> {
        // An unreadable list yields end() as well, so it takes the same path as a missing entry.
        const auto found =
            stored.state == State::Readable ? firstUndeleted(stored.records, entry) : stored.records.end();
        if (found == stored.records.end()) {
          gone = true;
          return std::nullopt;
        }
        // A copy, because the old record may have to keep its old names as the deleted one; it is
        // taken before didDelete is set, so it stays live.
        auto renamed = std::make_shared<PVAuthenticatorSecret>(**found);
        renamed->issuer = issuer;
        renamed->email = label;
        renamed->didChange = true;
        const AuthenticatorEntryKey renamedKey(*renamed);
        // With the key unchanged, the new record simply replaces the old one; a deleted record
        // left behind would carry the same key as the live entry.
        if (renamedKey == entry) {
          stored.records.erase(found);
        } else {
          (*found)->didDelete = true;
          // Onto the names of an entry that makes the same codes: that entry stands for both, as a
          // sync would make it.
          if (firstUndeleted(stored.records, renamedKey) != stored.records.end())
            return std::move(stored.records);
        }
        // Appended only after the search for renamedKey, which would otherwise find this very
        // entry. Renaming A to B in A, C gives deleted A, C, B.
        stored.records.push_back(std::move(renamed));
        return std::move(stored.records);
      });
  return written || gone;
}

bool AuthenticatorDataHandler::addAuthSecret(const Secret& secret) const {
  return AuthenticatorSecretsItem::modify(
      [&secret](AuthenticatorSecretsItem::Contents stored) -> std::optional<Secrets> {
        // Only an undecodable list stops the addition; the other edits insist on a readable one.
        if (stored.state == State::Undecodable) return std::nullopt;
        stored.records.push_back(secret);
        return std::move(stored.records);
      });
}

bool AuthenticatorDataHandler::saveAuthCodesInKeychain(const Secrets& secretObjects) const {
  // Nothing is read or merged first, so the caller must pass the complete list, including any
  // deleted records that should stay.
  return AuthenticatorSecretsItem::write(secretObjects);
}

std::optional<AuthenticatorDataHandler::Secrets> AuthenticatorDataHandler::getAllAuthSecrets() const {
  return storedWithout(
      [](const PVAuthenticatorSecret& entry) { return isDeleted(entry) || isMarker(entry); });
}

std::optional<AuthenticatorDataHandler::Secrets> AuthenticatorDataHandler::getKeychainSecrets() const {
  return storedWithout(isDeleted);
}

std::optional<std::string> AuthenticatorDataHandler::getTOTPCode(const std::string& issuer,
                                                                 const std::string& label) const {
  const auto entries = getAllAuthSecrets();
  if (!entries) return std::nullopt;
  // Both names must match, and an entry lacking either one never does.
  const auto found = std::find_if(entries->begin(), entries->end(), [&](const auto& entry) {
    return sameIgnoringCase(entry->issuer, issuer) && sameIgnoringCase(entry->email, label);
  });
  if (found == entries->end() || !(*found)->secret) return std::nullopt;
  const PVAuthenticatorSecret& entry = **found;
  const OTPParameters defaults;
  // Each rule the entry lacks falls back on its own to the default: an entry that stores only 8
  // digits gets the default algorithm and period with 8 digits.
  return OTPGenerator::totpNow(
      *entry.secret, {entry.algorithm.value_or(defaults.algorithm), entry.digits.value_or(defaults.digits),
                      entry.timePeriod.value_or(defaults.period)});
}

std::optional<std::string> AuthenticatorDataHandler::getTOTPCode(const std::string& forSecret) const {
  return OTPGenerator::totpNow(forSecret);
}

}  // namespace keyvant
