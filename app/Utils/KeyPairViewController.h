#pragma once

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/security/KeychainAttributes.h"

namespace platform::security {
class RsaKey;
}

namespace keyvant {

// The device's RSA key pair, which makes this phone a trusted device of the accounts server. The
// keys live in the keychain, the private one also in the group shared with the extension; an
// object only remembers the names it was given and, for its own life, the keys it generated.
// Callers make one object per operation and keep it on one thread.
class KeyPairViewController {
 public:
  using KeyRef = std::shared_ptr<platform::security::RsaKey>;

  // The key size the accounts server expects: 2024 bits, not 2048.
  static constexpr int kKeySizeInBits = 2024;

  void setBundle(std::string bundleService, std::string appGroup, std::string extnGroup);
  void setIdentifierForPublicKey(std::string publicKey, std::string privateKey, std::string serverPublicKey);

  // Deletes the three keys and makes a new permanent pair, the private half copied into the
  // extension's group.
  void generateKeyPairRSA();
  // Deletes the private, public and server keys from every group and forgets the references.
  void deleteAsymmetricKeys();

  std::optional<platform::Data> readKeyBits(const platform::Data& tag,
                                            platform::security::KeyType keyType) const;
  std::optional<platform::Data> publicKeyBits() const;
  std::optional<platform::Data> privateKeyBits() const;
  std::optional<platform::Data> serverPublicBits() const;

  KeyRef getPublicKeyRef() const;
  // The shared copy first; a key found only outside the extension's group is copied there.
  KeyRef getPrivateKeyRef() const;
  KeyRef getPrivateKeyRefFromAppKeychain() const;
  KeyRef getPrivateKeyRefFromSharedKeychainHavingAppGroup(const std::string& appGroup) const;
  KeyRef getPrivateKeyRefFromSharedKeychain() const;
  bool addSharedPrivateKeyToAppKeychain(const KeyRef& key) const;
  bool addOldPrivateKeyToSharedKeychain(const KeyRef& key, const std::string& forAppGroup) const;

  // Base64 SubjectPublicKeyInfo of the public key, as the server reads it; absent without a key.
  std::optional<std::string> getPublicKeyAsBase64ForJavaServer() const;
  // Base64 SubjectPublicKeyInfo wrapping PKCS#1 public key bytes.
  static std::string getKeyForJavaServer(const platform::Data& keyBits);

  // The first RSA block decrypted with the private key, as UTF-8 text; absent for a shorter input,
  // a failed decryption or text that is not UTF-8.
  std::optional<std::string> decryptUsingPrivateKeyWithData(const platform::Data& data) const;
  // The same whatever the flag: the private key always decrypts.
  std::optional<std::string> rsaDecryptWithData(const platform::Data& data, bool usingPublicKey) const;
  // Base64 of the input encrypted in chunks of one block less 11 bytes; the empty text for an
  // empty input; absent when any chunk fails.
  std::optional<std::string> encryptUsingPublicKeyWithData(const platform::Data& data) const;
  std::optional<std::string> encryptUsingPrivateKeyWithData(const platform::Data& data) const;
  std::optional<std::string> rsaEncryptWithData(const platform::Data& data, bool usingPublicKey,
                                                bool server) const;

  static platform::Data getHashBytes(const platform::Data& data);
  // PKCS#1 v1.5 over the bare SHA-1 digest, without the DigestInfo prefix, as the server checks
  // it. Empty without a private key.
  platform::Data getSignatureBytes(const platform::Data& data) const;
  std::optional<platform::Data> PKCSSignBytesSHA1withRSA(const platform::Data& data) const;
  bool verifySignature(const platform::Data& data, const platform::Data& signature) const;

  const KeyRef& publicKeyRef() const { return publicKeyRef_; }
  const KeyRef& privateKeyRef() const { return privateKeyRef_; }
  const KeyRef& serverPublicRef() const { return serverPublicRef_; }

  // "com.kelo.privateKey" and a zero byte: 20 bytes, so it matches none of the keys tagged above.
  static const platform::Data& privateKeyTag();
  // The class-level private key: the first key found under privateKeyTag(), kept for the process.
  static KeyRef classPrivateKeyRef();
  // Forgets the class-level key, for tests.
  static void resetClassPrivateKeyRef();

 private:
  KeyRef findKey(const platform::Data& tag, const std::optional<std::string>& accessGroup) const;
  bool addPrivateKey(const KeyRef& key, const std::optional<std::string>& accessGroup) const;
  void deleteKey(const platform::Data& tag) const;

  platform::Data publicTag_;
  platform::Data privateTag_;
  platform::Data serverPublicTag_;
  std::string bundleService_;
  std::string appGroup_;
  std::string extnGroup_;
  KeyRef publicKeyRef_;
  KeyRef privateKeyRef_;
  KeyRef serverPublicRef_;
  std::string publicIdentifier_;
  std::string privateIdentifier_;
  std::string serverPublicIdentifier_;
};

}  // namespace keyvant
