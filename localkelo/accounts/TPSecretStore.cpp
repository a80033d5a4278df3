/*
 * Keeps the secret lists and sync flags in two maps by account, under one mutex. The maps are
 * independent: removing a list keeps the flag, and setting a flag creates no list.
 */
#include "localkelo/accounts/TPSecretStore.h"

namespace localkelo {

std::optional<std::vector<TPSecretRecord>> TPSecretStore::list(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = lists_.find(kuid);
  if (found == lists_.end()) return std::nullopt;
  // Copied while the lock is held, so later changes do not reach the caller.
  return found->second;
}

void TPSecretStore::replaceList(const std::string& kuid, std::vector<TPSecretRecord> records) {
  std::lock_guard lock(mutex_);
  lists_.insert_or_assign(kuid, std::move(records));
}

void TPSecretStore::removeList(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  lists_.erase(kuid);
}

std::optional<bool> TPSecretStore::syncEnabled(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  const auto found = syncFlags_.find(kuid);
  // Never set is distinct from false.
  if (found == syncFlags_.end()) return std::nullopt;
  return found->second;
}

void TPSecretStore::setSyncEnabled(const std::string& kuid, bool enabled) {
  std::lock_guard lock(mutex_);
  syncFlags_.insert_or_assign(kuid, enabled);
}

}  // namespace localkelo
