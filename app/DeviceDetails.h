#pragma once

#include <string>

namespace keyvant {

// What this phone tells the accounts server about itself, gathered afresh on every call: the
// owner's name for it, the model's marketing name, the system and app versions and the push token.
struct DeviceDetails {
  std::string name;
  std::string model;
  std::string OSVersion;
  std::string appV;
  // The stored push token, or empty when none is stored.
  std::string token;

  // Main thread: it reads the device.
  static DeviceDetails current();

  // The name as the server takes it: padded Base32 of its UTF-8 bytes.
  std::string encodedName() const;
};

}  // namespace keyvant
