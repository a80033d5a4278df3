#pragma once

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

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
};

struct RegisteredDevice {
  std::string kuid;
  std::string deviceToken;
  std::string pushToken;
  // PKCS#1 RSAPublicKey DER, as signatures are checked against it.
  platform::Data publicKeyPkcs1;
};

// The registered devices by device token, shared by the server's worker threads and the test.
class DeviceRegistry {
 public:
  // Replaces a device of the same token. Throws std::invalid_argument for a key that is not a
  // Base64 RSA SubjectPublicKeyInfo, so that a bad seed shows at once.
  RegisteredDevice add(const DeviceSeed& seed);
  std::optional<RegisteredDevice> find(const std::string& deviceToken) const;
  // Removes the account's registrations made from the phone with this push token.
  void removeAccountFromPhone(const std::string& kuid, const std::string& pushToken);
  std::vector<RegisteredDevice> devicesOf(const std::string& kuid) const;

 private:
  mutable std::mutex mutex_;
  std::map<std::string, RegisteredDevice> devices_;
};

}  // namespace localkelo
