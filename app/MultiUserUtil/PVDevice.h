#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// One device registered for an account: this phone or another one.
class PVDevice {
 public:
  PVDevice() = default;
  // From a device object of the accounts server; never fails.
  explicit PVDevice(const nlohmann::json& jsonDict);

  // Display text of the creation time ("31 Dec 2023,11:59 PM") in the device's locale and zone.
  std::string createdTime;
  std::string deviceName;
  std::string deviceModel;
  // The server's token of this registration: it names the device in the account's requests.
  std::string deviceToken;
  std::string appVersion;
  std::string apnsMode;
  std::string OSVersion;
  bool isVerified = false;
  std::string appId;
  bool isPrimary = false;
  bool isCurrentDevice = false;
  std::int64_t mode = 0;

  // Two records name the same device when their tokens are equal; nothing else is compared.
  bool isEqual(const std::shared_ptr<const PVDevice>& other) const;

  static std::shared_ptr<PVDevice> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;
};

}  // namespace keyvant
