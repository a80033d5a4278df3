#pragma once

#include <cstdint>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Data.h"

namespace localkelo {

// What the profile endpoint shows of an account.
struct AccountProfile {
  std::string firstName;
  std::string lastName;
  std::string displayName;
  // 0 male, 1 female, anything else: prefers not to say; none until the person chooses.
  std::optional<std::int64_t> gender = 2;
  std::string country;
  std::string language;
  std::string timeZone;

  bool operator==(const AccountProfile&) const = default;
};

// One Kelo account as a test seeds it.
struct AccountSeed {
  std::string kuid;
  std::string email;
  AccountProfile profile;
  // Made up on the first request for them when none are seeded.
  std::vector<std::string> backupCodes;
  std::optional<platform::Data> photo;
};

// The sync passphrase as the account holds it: the client's bcrypt hash and when it was set.
struct StoredPassphrase {
  std::string hash;
  std::int64_t setAtMilliseconds = 0;
};

// A password change as the phone asked for it: which of the account's sessions were to end.
struct PasswordChange {
  bool removeWebSessions = false;
  bool removeAppSessions = false;
};

// The accounts the server knows, shared by its worker threads and the test.
class AccountStore {
 public:
  // Replaces an account of the same KUID.
  void add(AccountSeed account);

  // The KUIDs of every account, in ascending order.
  std::vector<std::string> kuids() const;
  std::optional<AccountSeed> account(const std::string& kuid) const;
  std::optional<AccountProfile> profile(const std::string& kuid) const;
  // False when there is no such account.
  bool updateProfile(const std::string& kuid, const AccountProfile& profile);

  std::optional<StoredPassphrase> passphrase(const std::string& kuid) const;
  bool setPassphrase(const std::string& kuid, StoredPassphrase passphrase);
  bool removePassphrase(const std::string& kuid);

  // The password the sign-in page and a password change check; none until seeded.
  std::optional<std::string> password(const std::string& kuid) const;
  bool setPassword(const std::string& kuid, std::string password);
  // The account's last password change; none before the first.
  std::optional<PasswordChange> lastPasswordChange(const std::string& kuid) const;
  // Puts back the change kept from an earlier run.
  bool setLastPasswordChange(const std::string& kuid, PasswordChange change);
  // Replaces the password when `oldPassword` is the account's; false otherwise.
  bool changePassword(const std::string& kuid, const std::string& oldPassword, std::string newPassword,
                      PasswordChange change);

  // The account's codes, made up (and kept) when it has none; absent without the account.
  std::optional<std::vector<std::string>> backupCodes(const std::string& kuid);

  std::optional<platform::Data> photo(const std::string& kuid) const;
  bool setPhoto(const std::string& kuid, platform::Data photo);
  // False when the account has no photo to remove.
  bool removePhoto(const std::string& kuid);

 private:
  struct Account {
    AccountSeed seed;
    std::optional<StoredPassphrase> passphrase;
    std::optional<std::string> password;
    std::optional<PasswordChange> lastPasswordChange;
  };

  mutable std::mutex mutex_;
  std::map<std::string, Account> accounts_;
};

}  // namespace localkelo
