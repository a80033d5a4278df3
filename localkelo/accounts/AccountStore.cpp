/*
 * Keeps the accounts in a map keyed by KUID, behind one mutex. Each method holds the lock for its
 * whole body and hands out copies, so a caller gets no reference into the map and can use the
 * result while other threads write. For an unknown KUID the lookups answer nullopt and the setters
 * false. Only add() creates an entry, so an account has to be added before its password,
 * passphrase or last password change can be set.
 */
#include "localkelo/accounts/AccountStore.h"

#include <utility>

#include "localkelo/accounts/RandomToken.h"

namespace localkelo {
namespace {

// backupCodes() calls randomToken(6) ten times for an account that has no codes yet.
constexpr std::size_t kBackupCodeCount = 10;
constexpr std::size_t kBackupCodeBytes = 6;

}  // namespace

// Replaces the whole entry, not just the seed: adding a KUID again also drops its passphrase,
// password and last password change, so these have to be set after the add.
void AccountStore::add(AccountSeed account) {
  std::lock_guard lock(mutex_);
  // The key is copied first because the next statement moves `account`, and its kuid with it, into
  // the new entry.
  const std::string kuid = account.kuid;
  accounts_.insert_or_assign(kuid, Account{std::move(account), std::nullopt, std::nullopt, std::nullopt});
}

std::vector<std::string> AccountStore::kuids() const {
  std::lock_guard lock(mutex_);
  std::vector<std::string> kuids;
  for (const auto& [kuid, account] : accounts_) kuids.push_back(kuid);
  return kuids;
}

std::optional<AccountSeed> AccountStore::account(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.seed;
}

std::optional<AccountProfile> AccountStore::profile(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.seed.profile;
}

bool AccountStore::updateProfile(const std::string& kuid, const AccountProfile& profile) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.seed.profile = profile;
  return true;
}

// Nullopt stands both for an unknown account and for one without a passphrase; password() and
// lastPasswordChange() answer the same way.
std::optional<StoredPassphrase> AccountStore::passphrase(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.passphrase;
}

bool AccountStore::setPassphrase(const std::string& kuid, StoredPassphrase passphrase) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.passphrase = std::move(passphrase);
  return true;
}

// True for a known account even when it had no passphrase, unlike removePhoto(), which needs
// something to remove.
bool AccountStore::removePassphrase(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.passphrase.reset();
  return true;
}

std::optional<std::string> AccountStore::password(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.password;
}

// Sets the password without checking the old one, and leaves lastPasswordChange as it was;
// changePassword() does both.
bool AccountStore::setPassword(const std::string& kuid, std::string password) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.password = std::move(password);
  return true;
}

std::optional<PasswordChange> AccountStore::lastPasswordChange(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.lastPasswordChange;
}

bool AccountStore::setLastPasswordChange(const std::string& kuid, PasswordChange change) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.lastPasswordChange = change;
  return true;
}

bool AccountStore::changePassword(const std::string& kuid, const std::string& oldPassword,
                                  std::string newPassword, PasswordChange change) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  // An account with no password holds an empty optional, which differs from every string, so even
  // an empty `oldPassword` is refused. Check and replacement share one lock: of two requests
  // naming the same old password, the later one is compared with the password the earlier one set.
  if (found == accounts_.end() || found->second.password != oldPassword) return false;
  found->second.password = std::move(newPassword);
  found->second.lastPasswordChange = change;
  return true;
}

// Not const, as the first call may write. The codes are made under the lock and stored in the
// seed, so two simultaneous first requests get the same ten, and account() returns them from then
// on.
std::optional<std::vector<std::string>> AccountStore::backupCodes(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  auto& codes = found->second.seed.backupCodes;
  if (codes.empty()) {
    for (std::size_t index = 0; index < kBackupCodeCount; ++index)
      codes.push_back(randomToken(kBackupCodeBytes));
  }
  return codes;
}

std::optional<platform::Data> AccountStore::photo(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return std::nullopt;
  return found->second.seed.photo;
}

bool AccountStore::setPhoto(const std::string& kuid, platform::Data photo) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end()) return false;
  found->second.seed.photo = std::move(photo);
  return true;
}

bool AccountStore::removePhoto(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  const auto found = accounts_.find(kuid);
  if (found == accounts_.end() || !found->second.seed.photo) return false;
  found->second.seed.photo.reset();
  return true;
}

}  // namespace localkelo
