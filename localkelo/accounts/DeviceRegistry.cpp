/*
 * Keeps the registered devices in one map by device token, behind one mutex, and hands out copies,
 * so a device read earlier does not follow later changes. Public keys are decoded before the lock
 * is taken, which keeps a bad key from touching the map. Replacing, removing and updating end in
 * keepOnePrimary(), so that the account concerned has a primary device as long as it has devices.
 * restore() skips that step and keeps the role the device comes with.
 */
#include "localkelo/accounts/DeviceRegistry.h"

#include <openssl/x509.h>

#include <algorithm>
#include <iterator>
#include <stdexcept>

#include "localkelo/OpenSsl.h"
#include "localkelo/accounts/RandomToken.h"
#include "platform/foundation/Base64.h"
#include "platform/foundation/Clock.h"

namespace localkelo {
namespace {

// Turns the key from the form in which devices send it into the bare PKCS#1 form that the registry
// keeps. Each step that rejects its input throws std::invalid_argument, which replaceOnPhone()
// passes on to its caller.
platform::Data pkcs1FromSubjectPublicKeyInfo(const std::string& base64) {
  const auto spki = platform::Base64::decode(base64);
  if (!spki) throw std::invalid_argument("device public key is not Base64");
  const auto key = openssl::rsaSubjectPublicKeyInfo(spki->data(), spki->size());
  if (!key) throw std::invalid_argument("device public key is not an RSA SubjectPublicKeyInfo");
  unsigned char* der = nullptr;
  // Given a null output pointer, i2d_PublicKey allocates the buffer itself and returns its length;
  // the buffer is ours to release with OPENSSL_free once it is copied.
  const int length = i2d_PublicKey(key.get(), &der);
  if (length <= 0) {
    // OpenSSL queues errors per thread; an entry left behind could be taken for the failure of a
    // later call on the same thread.
    ERR_clear_error();
    throw std::invalid_argument("device public key cannot be re-encoded");
  }
  platform::Data pkcs1(der, der + length);
  OPENSSL_free(der);
  return pkcs1;
}

}  // namespace

RegisteredDevice DeviceRegistry::add(const DeviceSeed& seed) { return replaceOnPhone(seed, {}); }

RegisteredDevice DeviceRegistry::replaceOnPhone(const DeviceSeed& seed,
                                                const std::vector<std::string>& formerPushTokens) {
  // A new device starts without the primary role; it gets it below from a registration it
  // replaces, or from keepOnePrimary() when the account has no primary device left.
  RegisteredDevice device{seed.kuid,
                          seed.deviceToken,
                          seed.pushToken,
                          pkcs1FromSubjectPublicKeyInfo(seed.publicKey),
                          seed.description,
                          false,
                          platform::Clock::current()->nowMilliseconds(),
                          seed.mode,
                          seed.totpSecret.value_or("")};
  std::lock_guard lock(mutex_);
  // Erasing and inheriting happen in one pass. Say the account has A (primary, push token "p1",
  // secret S) and B (push token "p2"): registering C with former push tokens {"p3", "p1"} erases
  // A, and C becomes primary and keeps S unless the seed brought a secret of its own. B stays as
  // it was.
  std::erase_if(devices_, [&](const auto& entry) {
    const auto& former = entry.second;
    const bool replaced = former.deviceToken == seed.deviceToken ||
                          (former.kuid == seed.kuid &&
                           std::ranges::find(formerPushTokens, former.pushToken) != formerPushTokens.end());
    // An entry with the same device token is replaced even if it is another account's, but then
    // its role and secret do not pass to the new device.
    if (replaced && former.kuid == seed.kuid) {
      device.isPrimary = device.isPrimary || former.isPrimary;
      if (device.totpSecret.empty()) device.totpSecret = former.totpSecret;
    }
    return replaced;
  });
  if (device.totpSecret.empty()) device.totpSecret = randomTOTPSecret();
  // Any entry under this token was erased above, so emplace() does insert; it would otherwise keep
  // the old device.
  devices_.emplace(seed.deviceToken, device);
  keepOnePrimary(seed.kuid);
  return devices_.at(seed.deviceToken);
}

void DeviceRegistry::restore(RegisteredDevice device) {
  if (device.totpSecret.empty()) device.totpSecret = randomTOTPSecret();
  std::lock_guard lock(mutex_);
  // Copied, so that the key does not refer into the device that is moved away in the same call.
  const auto token = device.deviceToken;
  devices_.insert_or_assign(token, std::move(device));
}

std::optional<RegisteredDevice> DeviceRegistry::find(const std::string& deviceToken) const {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceToken);
  if (found == devices_.end()) return std::nullopt;
  return found->second;
}

std::optional<RegisteredDevice> DeviceRegistry::findOnPhone(const std::string& kuid,
                                                            const std::string& pushToken) const {
  std::lock_guard lock(mutex_);
  for (const auto& [token, device] : devices_) {
    if (device.kuid == kuid && device.pushToken == pushToken) return device;
  }
  return std::nullopt;
}

void DeviceRegistry::removeAccountFromPhone(const std::string& kuid, const std::string& pushToken) {
  std::lock_guard lock(mutex_);
  std::erase_if(devices_, [&](const auto& entry) {
    return entry.second.kuid == kuid && entry.second.pushToken == pushToken;
  });
  keepOnePrimary(kuid);
}

bool DeviceRegistry::remove(const std::string& kuid, const std::string& deviceToken) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceToken);
  if (found == devices_.end() || found->second.kuid != kuid) return false;
  devices_.erase(found);
  keepOnePrimary(kuid);
  return true;
}

std::optional<RegisteredDevice> DeviceRegistry::update(const std::string& deviceToken,
                                                       const std::function<void(RegisteredDevice&)>& change) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceToken);
  if (found == devices_.end()) return std::nullopt;
  // The change works on a copy, so one that throws leaves the entry as it was. It runs with the
  // mutex held and must not call back into the registry, as the mutex is not recursive. Account
  // and token are put back afterwards because the map's key and the lookups by account depend on
  // them.
  RegisteredDevice changed = found->second;
  change(changed);
  changed.kuid = found->second.kuid;
  changed.deviceToken = deviceToken;
  found->second = std::move(changed);
  keepOnePrimary(found->second.kuid);
  return found->second;
}

bool DeviceRegistry::makePrimary(const std::string& kuid, const std::string& deviceToken) {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceToken);
  if (found == devices_.end() || found->second.kuid != kuid) return false;
  // One pass gives the role to the named device and takes it from the account's others; devices of
  // other accounts are left alone.
  for (auto& [token, device] : devices_) {
    if (device.kuid == kuid) device.isPrimary = token == deviceToken;
  }
  return true;
}

std::vector<RegisteredDevice> DeviceRegistry::devicesOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<RegisteredDevice> devices;
  for (const auto& [token, device] : devices_) {
    if (device.kuid == kuid) devices.push_back(device);
  }
  return devices;
}

// Changes nothing when the account has a primary device or no device at all. With none primary,
// "a" created at 200 and "b" at 100, "b" takes the role; at equal times "a" would, as the map is
// walked in token order and only a strictly earlier time displaces the first found.
void DeviceRegistry::keepOnePrimary(const std::string& kuid) {
  // The earliest registration takes over; equal times fall back to the token order.
  RegisteredDevice* first = nullptr;
  for (auto& [token, device] : devices_) {
    if (device.kuid != kuid) continue;
    if (device.isPrimary) return;
    if (!first || device.createdTimeMilliseconds < first->createdTimeMilliseconds) first = &device;
  }
  if (first) first->isPrimary = true;
}

}  // namespace localkelo
