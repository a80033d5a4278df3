#pragma once

#include "app/PVConfiguration.h"
#include "app/Utils/KeyPairViewController.h"

namespace keyvant {

// The device key pair as the app uses it: the configuration's keychain names and the app's three
// key tags.
class DeviceKeyPair {
 public:
  static KeyPairViewController configured(PVConfiguration configuration);
};

}  // namespace keyvant
