#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace keyvant {

class PVAuthenticatorSecret;

// How the server's list and the device's list become the one list a sync uploads and keeps.
class SecretSyncMerge {
 public:
  using Secrets = std::vector<std::shared_ptr<PVAuthenticatorSecret>>;

  // What the backup says of the device's entries unchanged since its last sync: they are what this
  // very backup held then (LastSyncedBackup), so one it no longer holds was removed elsewhere.
  // `secretsSetAside` are those of the backup's elements the fetch set aside, which it still holds.
  struct SyncedBefore {
    std::vector<std::string> secretsSetAside;
  };

  // The server's entries with the device's copies of each applied (a copy marked deleted drops the
  // entry, one marked changed replaces it, an unmarked one keeps the server's names): an entry with
  // code rules stands for the device's entry of its secret, names and rules; one without, as older
  // phones backed them up, for every device entry of its secret and names, each keeping its own
  // rules, and takes the defaults where the device has none of its secret. Then the device's
  // entries the server lacks, except unchanged ones whose secret the server holds under other names
  // or rules only, and, `syncedBefore`, unchanged ones whose secret it no longer holds. `stored` is
  // the device's whole stored list, read once for the whole merge.
  static Secrets withDeviceEntries(Secrets fromServer, const Secrets& stored,
                                   const std::optional<SyncedBefore>& syncedBefore = std::nullopt);
  // Puts a marker entry in a list that has none, storing one on the device at once.
  static void addMarker(Secrets& merged);
  // The list to store once the upload went through: the merged list, except that entries added,
  // edited or marked deleted on the device since `readAtMerge` keep their state and their marks;
  // each touches only the merged entry of its own secret and names.
  static Secrets keepingDeviceChanges(Secrets merged, const Secrets& readAtMerge, const Secrets& storedNow);
};

}  // namespace keyvant
