#include "app/Authenticator/SecretSyncMerge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>
#include <unordered_set>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"
#include "app/otp/OTPGenerator.h"

namespace keyvant {
namespace {

using Secret = std::shared_ptr<PVAuthenticatorSecret>;
using Secrets = SecretSyncMerge::Secrets;
using Key = AuthenticatorEntryKey;

bool deletedHere(const PVAuthenticatorSecret& entry) { return entry.didDelete.value_or(false); }
bool changedHere(const PVAuthenticatorSecret& entry) { return entry.didChange.value_or(false); }

// Orders records by their whole content (every stored field), to find equal ones without
// comparing each pair.
struct ByContent {
  static auto content(const PVAuthenticatorSecret& entry) {
    return std::tie(entry.issuer, entry.secret, entry.timePeriod, entry.algorithm, entry.digits, entry.email,
                    entry.didChange, entry.didDelete);
  }
  bool operator()(const PVAuthenticatorSecret* left, const PVAuthenticatorSecret* right) const {
    return content(*left) < content(*right);
  }
};

// What the device holds of one entry: its first shown copy, the first of them marked changed, and
// whether a copy waits to be deleted.
struct DeviceCopies {
  Secret shown;
  Secret changed;
  bool deleted = false;
};

// The device's stored list, each entry found by its key, the entries a backup's element stands
// for, and each secret's way of making codes.
class DeviceList {
 public:
  explicit DeviceList(const Secrets& stored) {
    for (const auto& entry : stored) {
      const Key key(*entry);
      const auto [place, added] = copies_.try_emplace(key);
      if (added) backedUpAs_[key.backedUpPart()].push_back(key);
      auto& copies = place->second;
      if (deletedHere(*entry)) {
        copies.deleted = true;
        continue;
      }
      if (!copies.shown) copies.shown = entry;
      if (!copies.changed && changedHere(*entry)) copies.changed = entry;
      if (entry->secret) codeRules_.try_emplace(UnicodeText::lowercased(*entry->secret), entry);
    }
  }
  // The device's copies of the entry of that key, if it holds any.
  const DeviceCopies* copiesOf(const Key& key) const {
    const auto found = copies_.find(key);
    return found == copies_.end() ? nullptr : &found->second;
  }
  // The keys, in stored order, of the entries a backup's element of this key stands for.
  const std::vector<Key>* backedUpAs(const Key& backedUpPart) const {
    const auto found = backedUpAs_.find(backedUpPart);
    return found == backedUpAs_.end() ? nullptr : &found->second;
  }
  // The first shown entry of the secret, under whatever names.
  const PVAuthenticatorSecret* withSecret(const std::optional<std::string>& secret) const {
    if (!secret) return nullptr;
    const auto found = codeRules_.find(UnicodeText::lowercased(*secret));
    return found == codeRules_.end() ? nullptr : found->second.get();
  }

 private:
  std::map<Key, DeviceCopies> copies_;
  std::map<Key, std::vector<Key>> backedUpAs_;
  std::unordered_map<std::string, Secret> codeRules_;
};

bool saysCodeRules(const PVAuthenticatorSecret& fromServer) {
  return fromServer.timePeriod || fromServer.digits || fromServer.algorithm;
}

// An element of an older phone names the entry only; the device's way of making its codes stays.
void takeCodeRules(PVAuthenticatorSecret& fromServer, const PVAuthenticatorSecret& deviceCopy) {
  fromServer.timePeriod = deviceCopy.timePeriod;
  fromServer.digits = deviceCopy.digits;
  fromServer.algorithm = deviceCopy.algorithm;
}

void takeDefaultCodeRules(PVAuthenticatorSecret& fromServer) {
  const OTPParameters defaults;
  fromServer.timePeriod = defaults.period;
  fromServer.digits = defaults.digits;
  fromServer.algorithm = defaults.algorithm;
}

}  // namespace

Secrets SecretSyncMerge::withDeviceEntries(Secrets fromServer, const Secrets& stored,
                                           const std::optional<SyncedBefore>& syncedBefore) {
  const DeviceList device(stored);
  std::set<Key> taken;
  Secrets merged;
  Secrets replacements;
  std::unordered_set<std::string> serverSecrets;
  std::set<Key> backupTaken;
  // The device's copies of one entry, answered by the backup's element: a copy marked changed
  // replaces it, one marked deleted drops it, an unmarked one keeps the backup's names.
  const auto answer = [&](const Key& key, const DeviceCopies& copies, const PVAuthenticatorSecret& serverEntry) {
    taken.insert(key);
    if (copies.changed) {
      replacements.push_back(copies.changed);
    } else if (copies.shown) {
      auto kept = std::make_shared<PVAuthenticatorSecret>(serverEntry);
      takeCodeRules(*kept, *copies.shown);
      merged.push_back(std::move(kept));
    }
  };
  for (const auto& serverEntry : fromServer) {
    if (serverEntry->secret) serverSecrets.insert(UnicodeText::lowercased(*serverEntry->secret));
    if (saysCodeRules(*serverEntry)) {
      // The element stands for the one entry of its secret, names and code rules.
      const Key key(*serverEntry);
      if (!backupTaken.insert(key).second || taken.contains(key)) continue;
      if (const auto* copies = device.copiesOf(key)) {
        answer(key, *copies, *serverEntry);
      } else {
        merged.push_back(serverEntry);
      }
      continue;
    }
    const auto backedUp = Key(*serverEntry).backedUpPart();
    if (!backupTaken.insert(backedUp).second) continue;
    const auto* keys = device.backedUpAs(backedUp);
    if (!keys) {
      // An entry of the backup this phone does not hold under these names still makes its codes
      // as the phone's entries of its secret do.
      if (const auto* rules = device.withSecret(serverEntry->secret)) {
        takeCodeRules(*serverEntry, *rules);
      } else {
        takeDefaultCodeRules(*serverEntry);
      }
      merged.push_back(serverEntry);
      continue;
    }
    // The element stands for each entry of its names on the phone, whatever codes each makes.
    for (const auto& key : *keys) {
      if (!taken.contains(key)) answer(key, *device.copiesOf(key), *serverEntry);
    }
  }
  merged.insert(merged.end(), replacements.begin(), replacements.end());
  std::unordered_set<std::string> heldAside;
  if (syncedBefore) {
    for (const auto& secret : syncedBefore->secretsSetAside) heldAside.insert(UnicodeText::lowercased(secret));
  }
  for (const auto& deviceEntry : stored) {
    if (deletedHere(*deviceEntry) || taken.contains(Key(*deviceEntry))) continue;
    if (!changedHere(*deviceEntry) && deviceEntry->secret &&
        !AuthenticatorSyncMarker::isMarkerSecret(*deviceEntry->secret)) {
      const auto secret = UnicodeText::lowercased(*deviceEntry->secret);
      // Unchanged since an earlier sync, while the backup holds its secret under other names or code
      // rules only: another phone renamed or removed this entry, and the backup stands.
      if (serverSecrets.contains(secret)) continue;
      // Unchanged since the phone last synced with this backup, which no longer holds it: another
      // phone removed it.
      if (syncedBefore && !heldAside.contains(secret)) continue;
    }
    taken.insert(Key(*deviceEntry));
    merged.push_back(deviceEntry);
  }
  return merged;
}

void SecretSyncMerge::addMarker(Secrets& merged) {
  const std::optional<std::string> markerSecret = std::string(AuthenticatorSyncMarker::kSecret);
  if (std::any_of(merged.begin(), merged.end(),
                  [&](const auto& entry) { return entry->secret == markerSecret; }))
    return;
  AuthenticatorDataHandler::shared()->addAuthSecret(AuthenticatorSyncMarker::makeEntry());
  merged.push_back(AuthenticatorSyncMarker::makeEntry());
}

Secrets SecretSyncMerge::keepingDeviceChanges(Secrets merged, const Secrets& readAtMerge,
                                              const Secrets& storedNow) {
  std::set<Key> storedKeys;
  for (const auto& now : storedNow) storedKeys.insert(Key(*now));
  std::set<const PVAuthenticatorSecret*, ByContent> unchanged;
  std::set<Key> gone;
  for (const auto& before : readAtMerge) {
    unchanged.insert(before.get());
    // An entry that left the device since (an edit may rebuild the list) leaves the merged list too.
    if (!storedKeys.contains(Key(*before))) gone.insert(Key(*before));
  }
  std::erase_if(merged, [&](const auto& entry) { return gone.contains(Key(*entry)); });

  // The first entry added, edited or deleted since takes the place of the first merged entry of
  // its key and the others of that key go; later ones of the same key come at the end.
  std::map<Key, std::size_t> firstPosition;
  for (std::size_t position = 0; position < merged.size(); ++position)
    firstPosition.try_emplace(Key(*merged[position]), position);
  std::set<Key> taken;
  Secrets appended;
  for (const auto& now : storedNow) {
    if (unchanged.contains(now.get())) continue;
    const Key key(*now);
    const bool first = taken.insert(key).second;
    const auto place = firstPosition.find(key);
    if (first && place != firstPosition.end()) {
      merged[place->second] = now;
    } else {
      appended.push_back(now);
    }
  }
  Secrets kept;
  for (std::size_t position = 0; position < merged.size(); ++position) {
    const Key key(*merged[position]);
    if (!taken.contains(key) || firstPosition.at(key) == position) kept.push_back(merged[position]);
  }
  kept.insert(kept.end(), appended.begin(), appended.end());
  return kept;
}

}  // namespace keyvant
