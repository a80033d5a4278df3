#include "app/Authenticator/SecretSyncMerge.h"

#include <algorithm>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/Utils/UnicodeText.h"

namespace keyvant {
namespace {

using Secret = std::shared_ptr<PVAuthenticatorSecret>;
using Secrets = SecretSyncMerge::Secrets;
using SecretText = std::optional<std::string>;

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

// The list being merged, whose records are found by their exact secret (two absent secrets count
// as equal) without a walk over it.
class MergedList {
 public:
  void append(Secret entry) {
    positions_[entry->secret].push_back(entries_.size());
    entries_.push_back(std::move(entry));
  }
  void removeSecret(const SecretText& secret) {
    const auto found = positions_.find(secret);
    if (found == positions_.end()) return;
    for (const auto position : found->second) entries_[position] = nullptr;
    positions_.erase(found);
  }
  bool holdsSecret(const SecretText& secret) const { return positions_.contains(secret); }
  Secrets take() && {
    std::erase(entries_, nullptr);
    return std::move(entries_);
  }

 private:
  Secrets entries_;
  std::map<SecretText, std::vector<std::size_t>> positions_;
};

// The server names the entry; how its codes are made never travels, so the device's stays.
void takeCodeRules(PVAuthenticatorSecret& fromServer, const PVAuthenticatorSecret& deviceCopy) {
  fromServer.timePeriod = deviceCopy.timePeriod;
  fromServer.digits = deviceCopy.digits;
  fromServer.algorithm = deviceCopy.algorithm;
}

// The first stored record of each secret, letter case ignored, as getAuthObjectWithSecret finds it.
std::unordered_map<std::string, Secret> firstCopies(const Secrets& stored) {
  std::unordered_map<std::string, Secret> copies;
  for (const auto& entry : stored) {
    if (entry->secret) copies.try_emplace(UnicodeText::lowercased(*entry->secret), entry);
  }
  return copies;
}

}  // namespace

Secrets SecretSyncMerge::withDeviceEntries(Secrets fromServer, const Secrets& stored) {
  const auto deviceCopies = firstCopies(stored);
  MergedList merged;
  for (const auto& serverEntry : fromServer) merged.append(serverEntry);
  // A secret the server holds under two names, or in two letter cases, has one device copy: it
  // replaces them all once, and no later removal may take it away again.
  std::set<const PVAuthenticatorSecret*> copiesTaken;
  Secrets replacements;
  for (const auto& serverEntry : fromServer) {
    if (!serverEntry->secret) continue;
    const auto found = deviceCopies.find(UnicodeText::lowercased(*serverEntry->secret));
    if (found == deviceCopies.end()) continue;
    const auto& deviceCopy = found->second;
    if (deviceCopy->didDelete.value_or(false)) {
      merged.removeSecret(serverEntry->secret);
    } else if (deviceCopy->didChange.value_or(false)) {
      merged.removeSecret(serverEntry->secret);
      if (copiesTaken.insert(deviceCopy.get()).second) replacements.push_back(deviceCopy);
    } else {
      takeCodeRules(*serverEntry, *deviceCopy);
    }
  }
  for (const auto& deviceCopy : replacements) merged.append(deviceCopy);
  for (const auto& deviceEntry : stored) {
    if (!deviceEntry->didDelete.value_or(false) && !merged.holdsSecret(deviceEntry->secret))
      merged.append(deviceEntry);
  }
  return std::move(merged).take();
}

void SecretSyncMerge::addMarker(Secrets& merged) {
  const SecretText markerSecret = std::string(AuthenticatorSyncMarker::kSecret);
  if (std::any_of(merged.begin(), merged.end(),
                  [&](const auto& entry) { return entry->secret == markerSecret; }))
    return;
  AuthenticatorDataHandler::shared()->addAuthSecret(AuthenticatorSyncMarker::makeEntry());
  merged.push_back(AuthenticatorSyncMarker::makeEntry());
}

Secrets SecretSyncMerge::keepingDeviceChanges(Secrets merged, const Secrets& readAtMerge,
                                              const Secrets& storedNow) {
  std::set<SecretText> storedSecrets;
  for (const auto& now : storedNow) storedSecrets.insert(now->secret);
  std::set<const PVAuthenticatorSecret*, ByContent> unchanged;
  std::set<SecretText> gone;
  for (const auto& before : readAtMerge) {
    unchanged.insert(before.get());
    // An entry that left the device since (an edit may rebuild the list) leaves the merged list too.
    if (!storedSecrets.contains(before->secret)) gone.insert(before->secret);
  }
  std::erase_if(merged, [&](const auto& entry) { return gone.contains(entry->secret); });

  // The first entry added or edited since takes the place of the first merged entry of its secret
  // and the others of that secret go; later ones of the same secret come at the end.
  std::map<SecretText, std::size_t> firstPosition;
  for (std::size_t position = 0; position < merged.size(); ++position)
    firstPosition.try_emplace(merged[position]->secret, position);
  std::set<SecretText> taken;
  Secrets appended;
  for (const auto& now : storedNow) {
    if (unchanged.contains(now.get())) continue;
    const bool first = taken.insert(now->secret).second;
    const auto place = firstPosition.find(now->secret);
    if (first && place != firstPosition.end()) {
      merged[place->second] = now;
    } else {
      appended.push_back(now);
    }
  }
  Secrets kept;
  for (std::size_t position = 0; position < merged.size(); ++position) {
    const auto& secret = merged[position]->secret;
    if (!taken.contains(secret) || firstPosition.at(secret) == position) kept.push_back(merged[position]);
  }
  kept.insert(kept.end(), appended.begin(), appended.end());
  return kept;
}

}  // namespace keyvant
