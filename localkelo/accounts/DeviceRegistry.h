#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/accounts/DeviceDescription.h"
#include "platform/foundation/Data.h"

namespace localkelo {

// A device as it registered for an account: the server's device token names it in paths and
// queries; its push token and public key check the signature of its requests.
struct DeviceSeed {
  std::string kuid;
  std::string deviceToken;
  std::string pushToken;
  // Base64 SubjectPublicKeyInfo, the form in which devices send their key.
  std::string publicKey;
  DeviceDescription description = {};
  // 0 for a device kept for recovery only, which can take no role.
  std::int64_t mode = 1;
  // The device's own TOTP secret (Base32); none: a new one is made for it.
  std::optional<std::string> totpSecret = std::nullopt;
};

struct RegisteredDevice {
  std::string kuid;
  std::string deviceToken;
  std::string pushToken;
  // PKCS#1 RSAPublicKey DER, as signatures are checked against it.
  platform::Data publicKeyPkcs1;
  DeviceDescription description;
  // One device of each account is its primary device: the first one registered, until another
  // is made primary.
  bool isPrimary = false;
  std::int64_t createdTimeMilliseconds = 0;
  // 0 for a device kept for recovery only, which can take no role.
  std::int64_t mode = 1;
  // The device's own TOTP secret (Base32), which its offline codes come from; it goes with the
  // device. The registry gives each device one.
  std::string totpSecret = {};
};

// The registered devices by device token, shared by the server's worker threads and the test.
class DeviceRegistry {
 public:
  // Replaces a device of the same token. Throws std::invalid_argument for a key that is not a
  // Base64 RSA SubjectPublicKeyInfo, so that a bad seed shows at once.
  RegisteredDevice add(const DeviceSeed& seed);
  // The account's registration from a phone that registers again: replaces its registrations
  // under any of `formerPushTokens`, keeping their primary role and TOTP secret. Throws as add() does, and
  // then leaves the registry as it was.
  RegisteredDevice replaceOnPhone(const DeviceSeed& seed, const std::vector<std::string>& formerPushTokens);
  // Puts back a device as it was registered, its primary role and time included; one kept
  // without a TOTP secret gets a new one.
  void restore(RegisteredDevice device);
  std::optional<RegisteredDevice> find(const std::string& deviceToken) const;
  // The account's registration made from the phone with this push token.
  std::optional<RegisteredDevice> findOnPhone(const std::string& kuid, const std::string& pushToken) const;
  // Removes the account's registrations made from the phone with this push token.
  void removeAccountFromPhone(const std::string& kuid, const std::string& pushToken);
  // False when the account has no device of that token. The account's first remaining device
  // becomes primary when the primary one goes and no other is named.
  bool remove(const std::string& kuid, const std::string& deviceToken);
  // Changes the device in place; its token and account stay. The changed device; none when there
  // is no device of that token.
  std::optional<RegisteredDevice> update(const std::string& deviceToken,
                                         const std::function<void(RegisteredDevice&)>& change);
  // The account's device of that token becomes its only primary one; false when there is none.
  bool makePrimary(const std::string& kuid, const std::string& deviceToken);
  std::vector<RegisteredDevice> devicesOf(const std::string& kuid) const;

 private:
  // Called with the mutex held.
  void keepOnePrimary(const std::string& kuid);

  mutable std::mutex mutex_;
  std::map<std::string, RegisteredDevice> devices_;
};

}  // namespace localkelo
