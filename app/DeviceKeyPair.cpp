/*
 * Builds a new key pair object and sets its keychain names and key tags before handing it out.
 */
#include "app/DeviceKeyPair.h"

namespace keyvant {

KeyPairViewController DeviceKeyPair::configured(PVConfiguration configuration) {
  KeyPairViewController keyPair;
  keyPair.setBundle(configuration.bundleService(), configuration.appGroup(), configuration.extnGroup());
  keyPair.setIdentifierForPublicKey("com.kelo.publicKey", "com.kelo.privateKey", "com.kelo.serverPublicKey");
  return keyPair;
}

}  // namespace keyvant
