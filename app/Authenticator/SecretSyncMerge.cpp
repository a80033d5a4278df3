#include "app/Authenticator/SecretSyncMerge.h"

#include <algorithm>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"

namespace keyvant {
namespace {

using Secrets = SecretSyncMerge::Secrets;

bool contains(const Secrets& list, const PVAuthenticatorSecret& wanted) {
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return *entry == wanted; });
}

bool holdsSecret(const Secrets& list, const std::optional<std::string>& secret) {
  return std::any_of(list.begin(), list.end(), [&](const auto& entry) { return entry->secret == secret; });
}

void removeSecret(Secrets& list, const std::optional<std::string>& secret) {
  std::erase_if(list, [&](const auto& entry) { return entry->secret == secret; });
}

// The server names the entry; how its codes are made never travels, so the device's stays.
void takeCodeRules(PVAuthenticatorSecret& fromServer, const PVAuthenticatorSecret& deviceCopy) {
  fromServer.timePeriod = deviceCopy.timePeriod;
  fromServer.digits = deviceCopy.digits;
  fromServer.algorithm = deviceCopy.algorithm;
}

}  // namespace

Secrets SecretSyncMerge::withDeviceEntries(Secrets fromServer) {
  const auto& store = *AuthenticatorDataHandler::shared();
  Secrets merged = fromServer;
  for (const auto& serverEntry : fromServer) {
    const auto deviceCopy =
        serverEntry->secret ? store.getAuthObjectWithSecret(*serverEntry->secret) : nullptr;
    if (!deviceCopy) continue;
    if (deviceCopy->didDelete.value_or(false)) {
      removeSecret(merged, serverEntry->secret);
    } else if (deviceCopy->didChange.value_or(false)) {
      removeSecret(merged, serverEntry->secret);
      merged.push_back(deviceCopy);
    } else {
      takeCodeRules(*serverEntry, *deviceCopy);
    }
  }
  for (const auto& deviceEntry : store.getKeychainSecrets().value_or(Secrets{})) {
    if (!holdsSecret(merged, deviceEntry->secret)) merged.push_back(deviceEntry);
  }
  return merged;
}

void SecretSyncMerge::addMarker(Secrets& merged) {
  if (holdsSecret(merged, std::string(AuthenticatorSyncMarker::kSecret))) return;
  AuthenticatorDataHandler::shared()->addAuthSecret(AuthenticatorSyncMarker::makeEntry());
  merged.push_back(AuthenticatorSyncMarker::makeEntry());
}

Secrets SecretSyncMerge::keepingDeviceChanges(Secrets merged, const Secrets& readAtMerge,
                                              const Secrets& storedNow) {
  // An entry that left the device since (an edit may rebuild the list) leaves the merged list too.
  for (const auto& before : readAtMerge) {
    if (!contains(storedNow, *before) && !holdsSecret(storedNow, before->secret))
      removeSecret(merged, before->secret);
  }
  Secrets placed;
  const auto unplacedWithSecret = [&](const std::optional<std::string>& secret) {
    return [&placed, secret](const auto& entry) {
      return entry->secret == secret && std::find(placed.begin(), placed.end(), entry) == placed.end();
    };
  };
  for (const auto& now : storedNow) {
    if (contains(readAtMerge, *now)) continue;
    const auto at = std::find_if(merged.begin(), merged.end(), unplacedWithSecret(now->secret));
    if (at == merged.end()) {
      merged.push_back(now);
    } else {
      *at = now;
    }
    placed.push_back(now);
    std::erase_if(merged, unplacedWithSecret(now->secret));
  }
  return merged;
}

}  // namespace keyvant
