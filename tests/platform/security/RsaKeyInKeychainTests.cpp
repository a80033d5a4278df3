/*
 * Generates RSA key pairs into a keychain and checks what is stored for each half, what a lookup
 * by application tag gives back, and when a request is refused. Results are read back with tag
 * queries, so the checks cover the stored items and not just the pair handed to the caller. The
 * last test moves a private key between two keychains that differ only in their access groups.
 * Tests share the same two tags, so each one needs a store with no items left over from another,
 * or generation would report a duplicate.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/security/Keychain.h"
#include "platform/security/RsaKey.h"
#include "tests/platform/security/KeychainTestItems.h"
#include "tests/support/PlatformFixture.h"

namespace sec = platform::security;
using keychaintest::kAppGroup;
using keychaintest::kAppGroups;
using keychaintest::kExtensionGroups;
using keychaintest::kSharedGroup;
using platform::Data;
using platform::dataFromString;

namespace {

const Data kPrivateTag = dataFromString("com.kelo.keyvant.device.private");
const Data kPublicTag = dataFromString("com.kelo.keyvant.device.public");

class RsaKeyInKeychain : public testsupport::PlatformFixture {
 protected:
  // Marks both halves permanent and sets no access group on the pair, which leaves that choice to
  // the keychain. Tests change the returned value to depart from this.
  static sec::KeyPairParameters permanentPair(int bits, const Data& privateTag, const Data& publicTag) {
    sec::KeyPairParameters parameters;
    parameters.keySizeInBits = bits;
    parameters.privateKeyAttrs = {true, privateTag, std::nullopt};
    parameters.publicKeyAttrs = {true, publicTag, std::nullopt};
    return parameters;
  }

  static sec::KeychainQuery keyTagged(const Data& tag) {
    sec::KeychainQuery query;
    query.itemClass = sec::ItemClass::key;
    query.applicationTag = tag;
    return query;
  }

  // A failed lookup is recorded without stopping the test, and an empty result gives null, so
  // callers must check the pointer before using it.
  std::shared_ptr<sec::RsaKey> fetchRef(const sec::Keychain& from, const Data& tag) {
    auto query = keyTagged(tag);
    query.returnRef = true;
    std::vector<sec::KeychainItem> found;
    EXPECT_EQ(from.copyMatching(query, &found), sec::errSecSuccess);
    return found.empty() ? nullptr : found[0].valueRef;
  }

  const sec::Keychain keychain{kAppGroups};
};

TEST_F(RsaKeyInKeychain, APermanentPairIsStoredAndItsPrivateKeySignsByReference) {
  sec::RsaKeyPair pair;
  ASSERT_EQ(keychain.generateKeyPair(permanentPair(2024, kPrivateTag, kPublicTag), &pair),
            sec::errSecSuccess);

  auto query = keyTagged(kPublicTag);
  query.returnAttributes = true;
  query.returnData = true;
  std::vector<sec::KeychainItem> found;
  ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].keyClass, sec::KeyClass::publicKey);
  EXPECT_EQ(found[0].keyType, sec::KeyType::rsa);
  EXPECT_EQ(found[0].accessGroup, kAppGroup);
  EXPECT_EQ(found[0].valueData, pair.publicKey->externalRepresentation());
  EXPECT_EQ(found[0].valueData->size(), 266U);

  // The signing key comes from the store while the verifying key comes from the generated pair, so
  // a match shows that the stored half belongs to that pair.
  const auto privateKey = fetchRef(keychain, kPrivateTag);
  ASSERT_NE(privateKey, nullptr);
  EXPECT_EQ(privateKey->keyClass(), sec::KeyClass::privateKey);
  const Data digest(20, 0x42);
  const auto signature = privateKey->rawSign(digest);
  ASSERT_TRUE(signature.has_value());
  EXPECT_TRUE(pair.publicKey->rawVerify(digest, *signature));
}

TEST_F(RsaKeyInKeychain, OnlyPermanentHalvesAreStored) {
  auto parameters = permanentPair(512, kPrivateTag, kPublicTag);
  // Only the private half stays permanent. Its tag must be found afterwards, while the public tag
  // must not, even though it was supplied.
  parameters.publicKeyAttrs.isPermanent = false;
  ASSERT_EQ(keychain.generateKeyPair(parameters, nullptr), sec::errSecSuccess);
  EXPECT_EQ(keychain.copyMatching(keyTagged(kPrivateTag)), sec::errSecSuccess);
  EXPECT_EQ(keychain.copyMatching(keyTagged(kPublicTag)), sec::errSecItemNotFound);
}

TEST_F(RsaKeyInKeychain, AFailedPairStoresNeitherHalf) {
  ASSERT_EQ(keychain.generateKeyPair(permanentPair(512, kPrivateTag, kPublicTag), nullptr),
            sec::errSecSuccess);
  // Only the private tag clashes with the first pair. The public tag is new, so finding it
  // afterwards would mean that half a pair had been stored before the failure.
  const Data otherPublicTag = dataFromString("other.public");
  sec::RsaKeyPair untouched;
  EXPECT_EQ(keychain.generateKeyPair(permanentPair(512, kPrivateTag, otherPublicTag), &untouched),
            sec::errSecDuplicateItem);
  EXPECT_EQ(untouched.privateKey, nullptr);
  EXPECT_EQ(keychain.copyMatching(keyTagged(otherPublicTag)), sec::errSecItemNotFound);

  // Unused tags keep a duplicate from being the reason for the next two refusals: the first is due
  // to the group, the second to the size of 100 bits.
  auto stranger = permanentPair(512, dataFromString("a"), dataFromString("b"));
  stranger.accessGroup = "TEAM.group.stranger";
  EXPECT_EQ(keychain.generateKeyPair(stranger, nullptr), sec::errSecMissingEntitlement);
  EXPECT_EQ(keychain.generateKeyPair(permanentPair(100, dataFromString("a"), dataFromString("b")), nullptr),
            sec::errSecParam);
}

TEST_F(RsaKeyInKeychain, AKeyAddedByReferenceToTheSharedGroupWorksInTheExtension) {
  sec::RsaKeyPair pair;
  ASSERT_EQ(keychain.generateKeyPair(permanentPair(512, kPrivateTag, kPublicTag), &pair), sec::errSecSuccess);
  const sec::Keychain extension(kExtensionGroups);
  EXPECT_EQ(extension.copyMatching(keyTagged(kPrivateTag)), sec::errSecItemNotFound);

  sec::KeychainItem shared;
  shared.itemClass = sec::ItemClass::key;
  // The tag equals that of the item already stored, yet the add succeeds because the copy goes
  // into another access group.
  shared.applicationTag = kPrivateTag;
  shared.accessGroup = kSharedGroup;
  shared.valueRef = fetchRef(keychain, kPrivateTag);
  ASSERT_EQ(keychain.add(shared), sec::errSecSuccess);

  const auto inExtension = fetchRef(extension, kPrivateTag);
  ASSERT_NE(inExtension, nullptr);
  const Data secret = dataFromString("push payload key");
  // The original public key encrypts and the extension's copy decrypts, which proves that usable
  // private key material was shared and not just an entry with the right tag.
  EXPECT_EQ(inExtension->decrypt(*pair.publicKey->encrypt(secret)), secret);
}

}  // namespace
