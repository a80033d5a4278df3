#include "localkelo/accounts/DeviceRegistry.h"

#include <openssl/x509.h>

#include <iterator>
#include <stdexcept>

#include "localkelo/OpenSsl.h"
#include "platform/foundation/Base64.h"

namespace localkelo {
namespace {

platform::Data pkcs1FromSubjectPublicKeyInfo(const std::string& base64) {
  const auto spki = platform::Base64::decode(base64);
  if (!spki) throw std::invalid_argument("device public key is not Base64");
  const unsigned char* cursor = spki->data();
  openssl::Key key(d2i_PUBKEY(nullptr, &cursor, static_cast<long>(spki->size())));
  if (!key || cursor != spki->data() + spki->size() || EVP_PKEY_get_base_id(key.get()) != EVP_PKEY_RSA) {
    ERR_clear_error();
    throw std::invalid_argument("device public key is not an RSA SubjectPublicKeyInfo");
  }
  unsigned char* der = nullptr;
  const int length = i2d_PublicKey(key.get(), &der);
  if (length <= 0) {
    ERR_clear_error();
    throw std::invalid_argument("device public key cannot be re-encoded");
  }
  platform::Data pkcs1(der, der + length);
  OPENSSL_free(der);
  return pkcs1;
}

}  // namespace

RegisteredDevice DeviceRegistry::add(const DeviceSeed& seed) {
  RegisteredDevice device{seed.kuid, seed.deviceToken, seed.pushToken,
                          pkcs1FromSubjectPublicKeyInfo(seed.publicKey)};
  std::lock_guard lock(mutex_);
  devices_.insert_or_assign(seed.deviceToken, device);
  return device;
}

std::optional<RegisteredDevice> DeviceRegistry::find(const std::string& deviceToken) const {
  std::lock_guard lock(mutex_);
  const auto found = devices_.find(deviceToken);
  if (found == devices_.end()) return std::nullopt;
  return found->second;
}

void DeviceRegistry::removeAccountFromPhone(const std::string& kuid, const std::string& pushToken) {
  std::lock_guard lock(mutex_);
  std::erase_if(devices_, [&](const auto& entry) {
    return entry.second.kuid == kuid && entry.second.pushToken == pushToken;
  });
}

std::vector<RegisteredDevice> DeviceRegistry::devicesOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<RegisteredDevice> devices;
  for (const auto& [token, device] : devices_) {
    if (device.kuid == kuid) devices.push_back(device);
  }
  return devices;
}

}  // namespace localkelo
