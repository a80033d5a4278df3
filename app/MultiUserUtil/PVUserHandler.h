#pragma once

#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "app/MultiUserUtil/StorageHelper.h"
#include "platform/foundation/Data.h"

namespace keyvant {

class PVUser;

// The signed-in accounts of the device, kept in the keychain: the list of account ids, the
// current id, one record per account, a small summary per account, and at sign-in the items the
// single-sign-on framework issues tokens from. Every read goes to the keychain, so a record saved
// by the app or the extension is seen at once. Safe to call from any thread; the records it hands
// out are used by one thread at a time.
class PVUserHandler {
 public:
  static std::shared_ptr<PVUserHandler> shared();
  // A fresh store with nothing cached, for tests.
  static void resetShared();

  // False without access-token data; otherwise as setUserDataInKeyChain.
  bool saveNewUser(const StorageHelper& userDetailsDict);
  // Null when the account has no readable record.
  std::shared_ptr<PVUser> getUser(const std::string& forKuid) const;
  // Makes the account current and forgets the cached record.
  void setCurrentUserKuid(const std::string& kuid);
  // The current account's record, read afresh; while it cannot be read, the record last read for
  // that same account. Null without a current account.
  std::shared_ptr<PVUser> getCurrentUser();
  // Oldest sign-in first, each id once. Absent when no list is stored.
  static std::optional<std::vector<std::string>> getKUIDsList();
  // The same, empty when no list is stored; absent only while the list cannot be read.
  static std::optional<std::vector<std::string>> signedInKUIDs();
  // The current account's id, whether or not its record can be read.
  static std::optional<std::string> currentKUID();
  // Whether the account `kuid` is the current one, whose screens are the ones shown (an empty `kuid`:
  // none is current, and a request that went for no account is answered over what shows): an
  // answer for another account is not said over them.
  static bool isCurrentKUID(const std::string& kuid);
  // Keeps the first of repeated ids; an empty list removes the item.
  static void storeKUIDsList(const std::vector<std::string>& list);
  // One record per listed id, in list order; an id-only record stands in for one that cannot be
  // read. Absent when no list is stored.
  std::optional<std::vector<std::shared_ptr<PVUser>>> getAllSavedUsers() const;
  // Whether the accounts list, or the previous version's account, is there but cannot be read now
  // (no descriptor left, a lock): whether any account is kept cannot be told then.
  static bool accountsCannotBeReadNow();
  // Writes a newly signed-in account's items and makes it current; false, with nothing written,
  // without an id or while the accounts list or summaries cannot be read.
  bool setUserDataInKeyChain(const StorageHelper& user, const platform::Data& accessTokenDict);
  // Refreshes the account's summary entry from its record, with the photo when given; nothing for
  // an account without a record or an entry.
  void updateUserDetails(const std::string& kuid, const std::optional<platform::Data>& imageData);
  // Applies a launch-sync reply to the account's record and saves it. A reply for an account
  // without a record is dropped: the account was signed out meanwhile.
  void setLaunchSyncData(const std::string& kuid, const nlohmann::json& jsonDict);
  void setLaunchSyncDataToCurrentUser(const nlohmann::json& jsonDict);
  // Builds a record from the previous app version's single-account items and lists it. Answers
  // null, and touches nothing, when there are no such items or the account already has a readable
  // record, or while the accounts list cannot be read.
  std::shared_ptr<PVUser> migrateKeychainData();

 private:
  std::shared_ptr<PVUser> cachedUser() const;

  mutable std::mutex mutex_;
  std::shared_ptr<PVUser> currentUser_;
};

}  // namespace keyvant
