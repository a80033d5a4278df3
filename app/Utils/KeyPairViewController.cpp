/*
 * Keeps an RSA key pair in the keychain and encrypts, decrypts, signs and verifies with it. The
 * tags from setIdentifierForPublicKey and the extension's group from setBundle steer the keychain
 * calls, so both are set before the rest is used. Reference lookups prefer what generateKeyPairRSA
 * left in the object and turn to the keychain otherwise. Fetching the private key can also write,
 * because a key found in one place is copied to the other. The class-level key at the end is
 * separate: one process-wide slot with its own tag and mutex.
 */
#include "app/Utils/KeyPairViewController.h"

#include <algorithm>
#include <array>
#include <mutex>

#include "app/Utils/UTF8Text.h"
#include "platform/crypto/Digest.h"
#include "platform/foundation/Base64.h"
#include "platform/security/Keychain.h"
#include "platform/security/RsaKey.h"

namespace keyvant {
namespace {

namespace sec = platform::security;

// PKCS#1 v1.5 padding takes 11 bytes of every block.
constexpr std::size_t kPaddingOverhead = 11;
// SEQUENCE { OID rsaEncryption, NULL }: the algorithm of an RSA SubjectPublicKeyInfo.
constexpr std::array<std::uint8_t, 15> kRsaAlgorithmIdentifier = {
    0x30, 0x0D, 0x06, 0x09, 0x2A, 0x86, 0x48, 0x86, 0xF7, 0x0D, 0x01, 0x01, 0x01, 0x05, 0x00};
constexpr std::uint8_t kSequenceTag = 0x30;
constexpr std::uint8_t kBitStringTag = 0x03;

platform::Data tagFrom(const std::string& identifier) { return platform::dataFromString(identifier); }

// A DER length: one byte below 128, else 0x80 + n followed by n big-endian bytes.
void appendLength(platform::Data& der, std::size_t length) {
  // DER demands the shortest form: 127 is the single byte 7F, while 128 has to become 81 80.
  if (length < 128) {
    der.push_back(static_cast<std::uint8_t>(length));
    return;
  }
  // The lowest byte comes off first and each later one goes in front of it, which leaves them
  // big-endian. 300 is 0x012C: the loop stores 2C, then 01 2C, and the field becomes 82 01 2C.
  platform::Data bytes;
  for (std::size_t rest = length; rest > 0; rest >>= 8)
    bytes.insert(bytes.begin(), static_cast<std::uint8_t>(rest));
  der.push_back(static_cast<std::uint8_t>(0x80 + bytes.size()));
  der.insert(der.end(), bytes.begin(), bytes.end());
}

// Writes the field into a scratch buffer and measures it, so the size cannot disagree with what
// appendLength emits: 1 for 127, 2 for 128 to 255, 3 for 256 to 65535.
std::size_t lengthFieldSize(std::size_t length) {
  platform::Data field;
  appendLength(field, length);
  return field.size();
}

// The base of the lookups and deletions here. It names no access group; callers narrow it with
// accessGroup and choose the form of the answer with returnData or returnRef.
sec::KeychainQuery keyQuery(const platform::Data& tag) {
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::key;
  query.applicationTag = tag;
  query.keyType = sec::KeyType::rsa;
  return query;
}

// The key is read and written only with the mutex held. Null means not found so far or forgotten,
// and the next request searches again.
struct ClassPrivateKey {
  std::mutex mutex;
  KeyPairViewController::KeyRef key;
};

// A function-local static is built on first use, and the language makes that construction
// thread-safe, so the mutex exists before anyone can lock it.
ClassPrivateKey& classPrivateKey() {
  static ClassPrivateKey slot;
  return slot;
}

}  // namespace

void KeyPairViewController::setBundle(std::string bundleService, std::string appGroup,
                                      std::string extnGroup) {
  bundleService_ = std::move(bundleService);
  appGroup_ = std::move(appGroup);
  extnGroup_ = std::move(extnGroup);
}

void KeyPairViewController::setIdentifierForPublicKey(std::string publicKey, std::string privateKey,
                                                      std::string serverPublicKey) {
  publicIdentifier_ = std::move(publicKey);
  privateIdentifier_ = std::move(privateKey);
  serverPublicIdentifier_ = std::move(serverPublicKey);
  // Built from the members, because the parameters have just been moved from.
  publicTag_ = tagFrom(publicIdentifier_);
  privateTag_ = tagFrom(privateIdentifier_);
  serverPublicTag_ = tagFrom(serverPublicIdentifier_);
}

// Reports no result: after a failure the old keys are already gone and both references are null,
// which a caller can see through publicKeyRef() and privateKeyRef().
void KeyPairViewController::generateKeyPairRSA() {
  publicKeyRef_.reset();
  privateKeyRef_.reset();
  // Old keys go before new ones are made, since lookups take the first match under a tag and could
  // otherwise return a leftover.
  deleteAsymmetricKeys();

  sec::KeyPairParameters parameters;
  parameters.keySizeInBits = kKeySizeInBits;
  // Readable from the first unlock after a restart, also while the screen is locked again.
  // addPrivateKey uses the same setting, so the copies behave alike.
  parameters.accessible = sec::Accessibility::afterFirstUnlock;
  parameters.privateKeyAttrs = {true, privateTag_, std::nullopt};
  parameters.publicKeyAttrs = {true, publicTag_, std::nullopt};
  sec::RsaKeyPair pair;
  if (sec::Keychain::shared()->generateKeyPair(parameters, &pair) != sec::errSecSuccess) return;
  publicKeyRef_ = pair.publicKey;
  privateKeyRef_ = pair.privateKey;
  // The result can be ignored: a later object that does not find the key in the group repeats the
  // copy in getPrivateKeyRefFromSharedKeychain.
  if (privateKeyRef_) addOldPrivateKeyToSharedKeychain(privateKeyRef_, extnGroup_);
}

// The status is dropped, so deleting under a tag that has no key passes silently.
void KeyPairViewController::deleteKey(const platform::Data& tag) const {
  sec::Keychain::shared()->remove(keyQuery(tag));
}

void KeyPairViewController::deleteAsymmetricKeys() {
  deleteKey(privateTag_);
  deleteKey(publicTag_);
  deleteKey(serverPublicTag_);
  // Lookups prefer a held reference to the keychain, so one left here would keep a deleted key in
  // use.
  publicKeyRef_.reset();
  privateKeyRef_.reset();
  serverPublicRef_.reset();
}

// Goes to the keychain even when the object holds a reference, and takes the first match. Every
// status but success gives the same absent value, so a caller cannot tell a missing key from a
// failed query.
std::optional<platform::Data> KeyPairViewController::readKeyBits(const platform::Data& tag,
                                                                 sec::KeyType keyType) const {
  auto query = keyQuery(tag);
  // Replaces the RSA type that keyQuery filled in.
  query.keyType = keyType;
  query.returnData = true;
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess || found.empty()) {
    return std::nullopt;
  }
  return found.front().valueData;
}

std::optional<platform::Data> KeyPairViewController::publicKeyBits() const {
  return readKeyBits(publicTag_, sec::KeyType::rsa);
}

std::optional<platform::Data> KeyPairViewController::privateKeyBits() const {
  return readKeyBits(privateTag_, sec::KeyType::rsa);
}

std::optional<platform::Data> KeyPairViewController::serverPublicBits() const {
  return readKeyBits(serverPublicTag_, sec::KeyType::rsa);
}

// Resolves a tag to a usable key, the first match winning. With no access group the query is not
// limited to one group; null covers both a failed query and an empty result.
KeyPairViewController::KeyRef KeyPairViewController::findKey(
    const platform::Data& tag, const std::optional<std::string>& accessGroup) const {
  auto query = keyQuery(tag);
  query.accessGroup = accessGroup;
  query.returnRef = true;
  std::vector<sec::KeychainItem> found;
  if (sec::Keychain::shared()->copyMatching(query, &found) != sec::errSecSuccess || found.empty())
    return nullptr;
  return found.front().valueRef;
}

KeyPairViewController::KeyRef KeyPairViewController::getPublicKeyRef() const {
  return publicKeyRef_ ? publicKeyRef_ : findKey(publicTag_, std::nullopt);
}

// Together with getPrivateKeyRefFromSharedKeychain this keeps the two places in step: that method
// copies a key missing from the extension's group into it, and this one stores a key the app
// lookup does not find. With privateKeyRef_ held, both lookups return it and nothing is written.
// Although const, the call may therefore change the keychain.
KeyPairViewController::KeyRef KeyPairViewController::getPrivateKeyRef() const {
  auto key = getPrivateKeyRefFromSharedKeychain();
  if (key && !getPrivateKeyRefFromAppKeychain()) addSharedPrivateKeyToAppKeychain(key);
  return key;
}

KeyPairViewController::KeyRef KeyPairViewController::getPrivateKeyRefFromAppKeychain() const {
  return privateKeyRef_ ? privateKeyRef_ : findKey(privateTag_, std::nullopt);
}

// A held reference is returned whatever the group, so only without one does the answer say that
// the group has a copy.
KeyPairViewController::KeyRef KeyPairViewController::getPrivateKeyRefFromSharedKeychainHavingAppGroup(
    const std::string& appGroup) const {
  return privateKeyRef_ ? privateKeyRef_ : findKey(privateTag_, appGroup);
}

KeyPairViewController::KeyRef KeyPairViewController::getPrivateKeyRefFromSharedKeychain() const {
  if (auto shared = getPrivateKeyRefFromSharedKeychainHavingAppGroup(extnGroup_)) return shared;
  auto own = getPrivateKeyRefFromAppKeychain();
  // The extension signs with the same key: make it reachable from there from now on.
  if (own) addOldPrivateKeyToSharedKeychain(own, extnGroup_);
  // Returned whether or not the copy was stored; the key is usable for this call either way.
  return own;
}

// Stores the key under the same class, tag and type that keyQuery searches for; a difference in
// any of them would hide the item from findKey. A null key is refused before the keychain is
// touched.
bool KeyPairViewController::addPrivateKey(const KeyRef& key,
                                          const std::optional<std::string>& accessGroup) const {
  if (!key) return false;
  sec::KeychainItem item;
  item.itemClass = sec::ItemClass::key;
  item.applicationTag = privateTag_;
  item.keyType = sec::KeyType::rsa;
  item.accessGroup = accessGroup;
  item.accessible = sec::Accessibility::afterFirstUnlock;
  item.valueRef = key;
  return sec::Keychain::shared()->add(item) == sec::errSecSuccess;
}

bool KeyPairViewController::addSharedPrivateKeyToAppKeychain(const KeyRef& key) const {
  return addPrivateKey(key, std::nullopt);
}

bool KeyPairViewController::addOldPrivateKeyToSharedKeychain(const KeyRef& key,
                                                             const std::string& forAppGroup) const {
  return addPrivateKey(key, forAppGroup);
}

std::optional<std::string> KeyPairViewController::getPublicKeyAsBase64ForJavaServer() const {
  const auto bits = publicKeyBits();
  if (!bits) return std::nullopt;
  return getKeyForJavaServer(*bits);
}

// DER puts each length before its content, so the sizes are worked out from the inside outwards
// before the first byte is written.
std::string KeyPairViewController::getKeyForJavaServer(const platform::Data& keyBits) {
  // The extra byte is the unused-bits count that opens the content of a BIT STRING.
  const std::size_t bitStringLength = keyBits.size() + 1;
  // Algorithm, BIT STRING tag, its length field and its content. For 266 key bytes the content is
  // 267 and its length field 3, so this is 15 + 1 + 3 + 267 = 286, and the whole structure takes
  // 290 bytes.
  const std::size_t sequenceLength =
      kRsaAlgorithmIdentifier.size() + 1 + lengthFieldSize(bitStringLength) + bitStringLength;
  platform::Data der;
  der.push_back(kSequenceTag);
  appendLength(der, sequenceLength);
  der.insert(der.end(), kRsaAlgorithmIdentifier.begin(), kRsaAlgorithmIdentifier.end());
  der.push_back(kBitStringTag);
  appendLength(der, bitStringLength);
  der.push_back(0x00);  // no unused bits in the last byte
  der.insert(der.end(), keyBits.begin(), keyBits.end());
  return platform::Base64::encode(der);
}

// Takes raw ciphertext, not the Base64 text that rsaEncryptWithData returns. With a 2024-bit key a
// block is 253 bytes: 252 bytes of input give nothing, and 506 give the text of the first 253.
std::optional<std::string> KeyPairViewController::decryptUsingPrivateKeyWithData(
    const platform::Data& data) const {
  const auto key = getPrivateKeyRef();
  // The size test has to precede the copy below, which would otherwise run past the end of the
  // data.
  if (!key || data.size() < key->blockSize()) return std::nullopt;
  const platform::Data firstBlock(data.begin(), data.begin() + static_cast<std::ptrdiff_t>(key->blockSize()));
  const auto plaintext = key->decrypt(firstBlock);
  if (!plaintext) return std::nullopt;
  return UTF8Text::fromData(*plaintext);
}

std::optional<std::string> KeyPairViewController::rsaDecryptWithData(const platform::Data& data, bool) const {
  return decryptUsingPrivateKeyWithData(data);
}

std::optional<std::string> KeyPairViewController::encryptUsingPublicKeyWithData(
    const platform::Data& data) const {
  return rsaEncryptWithData(data, true, false);
}

std::optional<std::string> KeyPairViewController::encryptUsingPrivateKeyWithData(
    const platform::Data& data) const {
  return rsaEncryptWithData(data, false, false);
}

// With a 253-byte block each chunk holds up to 242 bytes, so 500 bytes are split into 242, 242 and
// 16. The three encrypted blocks are joined in order and encoded once, as 759 bytes. The unnamed
// flag has no effect.
std::optional<std::string> KeyPairViewController::rsaEncryptWithData(const platform::Data& data,
                                                                     bool usingPublicKey, bool) const {
  const auto key = usingPublicKey ? getPublicKeyRef() : getPrivateKeyRef();
  // Sizes are unsigned: a block of 11 would give a chunk size of 0 and a loop that never advances,
  // and a smaller one would wrap to a huge number.
  if (!key || key->blockSize() <= kPaddingOverhead) return std::nullopt;
  const std::size_t chunkSize = key->blockSize() - kPaddingOverhead;
  platform::Data ciphertext;
  for (std::size_t offset = 0; offset < data.size(); offset += chunkSize) {
    const auto end = std::min(offset + chunkSize, data.size());
    const auto block = key->encrypt(platform::Data(data.begin() + static_cast<std::ptrdiff_t>(offset),
                                                   data.begin() + static_cast<std::ptrdiff_t>(end)));
    // Blocks already encrypted are dropped, so a caller never receives a shortened ciphertext.
    if (!block) return std::nullopt;
    ciphertext.insert(ciphertext.end(), block->begin(), block->end());
  }
  return platform::Base64::encode(ciphertext);
}

// An empty result can only mean that hashing failed, since a SHA-1 digest has 20 bytes even for
// empty input. The callers test for it.
platform::Data KeyPairViewController::getHashBytes(const platform::Data& data) {
  return platform::crypto::Digest::sha1(data).value_or(platform::Data());
}

// Empty also when hashing or signing fails. verifySignature hands the same bare digest to
// rawVerify, so a change of the signed form has to be made in both.
platform::Data KeyPairViewController::getSignatureBytes(const platform::Data& data) const {
  const auto digest = getHashBytes(data);
  const auto key = getPrivateKeyRef();
  if (!key || digest.empty()) return {};
  return key->rawSign(digest).value_or(platform::Data());
}

// Absent only when hashing fails. A missing key or a failed signing gives a present but empty
// value, so callers have to check for both.
std::optional<platform::Data> KeyPairViewController::PKCSSignBytesSHA1withRSA(
    const platform::Data& data) const {
  if (!platform::crypto::Digest::sha1(data)) return std::nullopt;
  return getSignatureBytes(data);
}

bool KeyPairViewController::verifySignature(const platform::Data& data,
                                            const platform::Data& signature) const {
  const auto key = getPublicKeyRef();
  const auto digest = getHashBytes(data);
  // The order matters: the key is tested before it is dereferenced, and a failed hash is rejected
  // before it reaches rawVerify.
  return key && !digest.empty() && key->rawVerify(digest, signature);
}

// Built once, on first use. Tags are compared as bytes, so the zero has to be part of the lookup;
// the 19 characters alone would be a different tag.
const platform::Data& KeyPairViewController::privateKeyTag() {
  static const platform::Data tag = [] {
    auto bytes = platform::dataFromString("com.kelo.privateKey");
    bytes.push_back(0);
    return bytes;
  }();
  return tag;
}

// The lock is held during the keychain query, so threads arriving together cause one successful
// search and share its key. A miss is not remembered: a key stored later is found by the next
// call.
KeyPairViewController::KeyRef KeyPairViewController::classPrivateKeyRef() {
  auto& slot = classPrivateKey();
  std::lock_guard lock(slot.mutex);
  if (!slot.key) {
    auto query = keyQuery(privateKeyTag());
    query.returnRef = true;
    std::vector<sec::KeychainItem> found;
    if (sec::Keychain::shared()->copyMatching(query, &found) == sec::errSecSuccess && !found.empty()) {
      slot.key = found.front().valueRef;
    }
  }
  return slot.key;
}

// Callers that already have the key keep it alive through their own shared pointer; the next
// classPrivateKeyRef() queries the keychain again.
void KeyPairViewController::resetClassPrivateKeyRef() {
  auto& slot = classPrivateKey();
  std::lock_guard lock(slot.mutex);
  slot.key.reset();
}

}  // namespace keyvant
