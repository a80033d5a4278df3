/*
 * Checks the keychain wrapper of the analytics code and the cipher beside it. The wrapper's static
 * calls keep one keychain item per key, while the store packs many keys into a single item and
 * remembers them in an instance. resetKeyChainStore drops that instance, so writing, resetting and
 * reading shows what really reached the keychain, as a new process would find it. The cipher tests
 * compare with results of outside tools and then cover round trips and input that must be refused.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "KAnalytics/common/KAAESCrypto.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "platform/crypto/Hex.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/kanalytics/AnalyticsFixture.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"

namespace {

using kanalytics::KAKeyChainWrapper;

// Set for a second process started from this test binary, which runs out of descriptors.
constexpr const char* kFloodedStoreVariable = "KEYVANT_TEST_FLOODED_ANALYTICS_STORE";

class KAKeyChainWrapperTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // Asks for the instance at each use, so that calls after resetKeyChainStore reach the new one.
  static KAKeyChainWrapper& store() { return KAKeyChainWrapper::keyChainStore(); }
};

TEST_F(KAKeyChainWrapperTest, ValuesAreStoredAsTheirTexts) {
  EXPECT_TRUE(KAKeyChainWrapper::setNumber(42, "n"));
  EXPECT_EQ(KAKeyChainWrapper::stringForKey("n"), "42");
  EXPECT_EQ(KAKeyChainWrapper::numberForKey("n"), 42);
  EXPECT_TRUE(KAKeyChainWrapper::setBool(true, "b"));
  EXPECT_TRUE(KAKeyChainWrapper::boolForKey("b"));
  KAKeyChainWrapper::setString("true", "b");
  // boolForKey looks for the text that setBool writes, and "true" is not that text.
  EXPECT_FALSE(KAKeyChainWrapper::boolForKey("b"));
  // Setting no data removes the item.
  EXPECT_TRUE(KAKeyChainWrapper::setData(std::nullopt, "n"));
  EXPECT_FALSE(KAKeyChainWrapper::stringForKey("n"));
  EXPECT_TRUE(KAKeyChainWrapper::removeItemForKey("never-there"));
  EXPECT_FALSE(KAKeyChainWrapper::setString("x", ""));
}

TEST_F(KAKeyChainWrapperTest, TheStoreKeepsEveryKeyInOneItemAcrossProcesses) {
  store().storeSetString("u-1", "kKA_MamKey");
  store().storeSetNumber(7, "kKA_AnalyticUserId");
  store().storeSetDictionary({{"u-1", 17}}, "kKA_MamInfo");
  KAKeyChainWrapper::resetKeyChainStore();
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "u-1");
  EXPECT_EQ(store().storeNumberForKey("kKA_AnalyticUserId"), 7);
  EXPECT_EQ(store().storeDictionaryForKey("kKA_MamInfo"), (platform::PropertyValue::Dictionary{{"u-1", 17}}));
  // The key lives inside the store's item, so a lookup of an item of its own name finds nothing.
  EXPECT_FALSE(KAKeyChainWrapper::stringForKey("kKA_MamKey"));
  store().storeRemoveItemForKey("kKA_MamKey");
  EXPECT_FALSE(store().storeStringForKey("kKA_MamKey"));
}

TEST_F(KAKeyChainWrapperTest, OlderLayoutsAreTakenOver) {
  KAKeyChainWrapper::setString("old-user", "kKA_MamKey");
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "old-user");
  // The value was moved and not copied: the separate item is gone once the store has taken it in.
  EXPECT_FALSE(KAKeyChainWrapper::stringForKey("kKA_MamKey"));

  KAKeyChainWrapper::resetKeyChainStore();
  // Takes away the present item, so that the value read below can come just from the older one,
  // which is filed under another name.
  KAKeyChainWrapper::removeItemForKey(KAKeyChainWrapper::kStoreItem);
  const auto items = platform::KeyedArchiver::archivedData(
      platform::PropertyValue::Dictionary{{"kKA_MamDc", platform::dataFromString("eu")}});
  KAKeyChainWrapper::setData(*items, KAKeyChainWrapper::kStoreItem,
                             std::string("com.kelo.inhouse.keyvant.analytic"));
  EXPECT_EQ(store().storeStringForKey("kKA_MamDc"), "eu");
  EXPECT_FALSE(KAKeyChainWrapper::dataForKey(KAKeyChainWrapper::kStoreItem,
                                             std::string("com.kelo.inhouse.keyvant.analytic")));
}

TEST_F(KAKeyChainWrapperTest, AStoreThatCannotBeReadForNowIsKeptAndReadOnceItCanBe) {
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("KAKeyChainWrapperTest.DISABLED_*",
                                                  {std::string(kFloodedStoreVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above; skipped when run on its own.
TEST_F(KAKeyChainWrapperTest, DISABLED_KeepsTheStoreWhileOutOfDescriptors) {
  if (std::getenv(kFloodedStoreVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  store().storeSetString("u-1", "kKA_MamKey");
  store().storeSetNumber(7, "kKA_AnalyticUserId");
  const auto stored = KAKeyChainWrapper::dataForKey(KAKeyChainWrapper::kStoreItem);
  ASSERT_TRUE(stored);
  // The first use after a start meets the flood.
  KAKeyChainWrapper::resetKeyChainStore();
  {
    const keyvanttest::ExhaustedDescriptors flood;
    // A store that cannot be read must not be taken for an empty one. Were it, the next write
    // would save "u-2" alone and wipe the other keys, so the write and the removal here are
    // dropped.
    EXPECT_FALSE(store().storeStringForKey("kKA_MamKey"));
    store().storeSetString("u-2", "kKA_MamKey");
    store().storeRemoveItemForKey("kKA_AnalyticUserId");
  }
  EXPECT_EQ(KAKeyChainWrapper::dataForKey(KAKeyChainWrapper::kStoreItem), stored);
  // The same store reads its items once descriptors are back, and writes go through again.
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "u-1");
  // The removal asked for during the flood is not made up for later: the number is still there.
  EXPECT_EQ(store().storeNumberForKey("kKA_AnalyticUserId"), 7);
  store().storeSetString("u-3", "kKA_MamKey");
  KAKeyChainWrapper::resetKeyChainStore();
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "u-3");
  EXPECT_EQ(store().storeNumberForKey("kKA_AnalyticUserId"), 7);
}

TEST_F(KAKeyChainWrapperTest, AStoreItemThatIsNoArchiveStartsAfresh) {
  store().storeSetString("u-1", "kKA_MamKey");
  KAKeyChainWrapper::resetKeyChainStore();
  // This item can be read but is no archive, so waiting would not help. The store starts empty,
  // still takes over separate items of the older layout, and its writes last again.
  ASSERT_TRUE(KAKeyChainWrapper::setString("not an archive", KAKeyChainWrapper::kStoreItem));
  KAKeyChainWrapper::setString("old-user", "kKA_MamDc");
  EXPECT_FALSE(store().storeStringForKey("kKA_MamKey"));
  EXPECT_EQ(store().storeStringForKey("kKA_MamDc"), "old-user");
  store().storeSetString("u-2", "kKA_MamKey");
  KAKeyChainWrapper::resetKeyChainStore();
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "u-2");
}

TEST_F(KAKeyChainWrapperTest, TheFirstStartAfterAnInstallationEmptiesTheStoreOnce) {
  store().storeSetString("earlier", "kKA_MamKey");
  KAKeyChainWrapper::setNumber(3, "kKA_sessionHit");
  // Empties the store and leaves the separate items, so the number set above is still 3. The
  // second call finds the emptying done and keeps "now".
  kanalytics::KAEngine::getInstance().initializeWithApiToken("key", 1, 0);
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "default");  // a fresh store's
  EXPECT_EQ(KAKeyChainWrapper::numberForKey("kKA_sessionHit"), 3);
  store().storeSetString("now", "kKA_MamKey");
  kanalytics::KAEngine::getInstance().initializeWithApiToken("key", 1, 0);
  EXPECT_EQ(store().storeStringForKey("kKA_MamKey"), "now");
}

TEST_F(KAKeyChainWrapperTest, TheCipherIsAes128EcbUnderTheFixedKey) {
  // The address encrypted below has 17 bytes, so padding fills it to two blocks of 16; the 32
  // bytes make 44 base64 characters.
  const auto& cipher = kanalytics::KAAESCrypto::sharedManager();
  // As `openssl enc -aes-128-ecb -K <the key's bytes in hex> -nosalt | base64` writes them.
  EXPECT_EQ(cipher.getBase64StringFor("someone@kelo.test"), "UZxWfRM99pEm8Rlunk8KOrCXRpega4YtN1Cmw1KxR8I=");
  EXPECT_EQ(cipher.getBase64StringFor(""), "JYbBoZGmq+smkKw2OWDk/w==");
  // A longer password keeps its first 16 bytes.
  EXPECT_EQ(kanalytics::KAAESCrypto(std::string(kanalytics::KAAESCrypto::kPassword) + "tail")
                .getBase64StringFor("someone@kelo.test"),
            "UZxWfRM99pEm8Rlunk8KOrCXRpega4YtN1Cmw1KxR8I=");
}

TEST_F(KAKeyChainWrapperTest, TheNamedCipherOperationsRoundTripUnderTheKeyText) {
  using Crypto = kanalytics::KAAESCrypto;
  const auto plain = platform::dataFromString("someone@kelo.test");
  const auto sealed =
      Crypto::AES128Operation(Crypto::Operation::encrypt, Crypto::kPassword, std::nullopt, plain);
  ASSERT_TRUE(sealed);
  EXPECT_EQ(*sealed, Crypto::sharedManager().encrypt(plain));
  // An IV is accepted and changes nothing; a key text past 16 bytes is cut, a short one zero-padded.
  EXPECT_EQ(Crypto::AES128Operation(Crypto::Operation::encrypt, Crypto::kPassword, "0123456789abcdef", plain),
            sealed);
  EXPECT_EQ(Crypto::AES128Operation(Crypto::Operation::decrypt, std::string(Crypto::kPassword) + "tail", "iv",
                                    *sealed),
            plain);
  const auto shortKey = Crypto::AES128Operation(Crypto::Operation::encrypt, "k", std::nullopt, plain);
  ASSERT_TRUE(shortKey);
  EXPECT_NE(*shortKey, *sealed);
  // A short key is filled with zero bytes, so "k" and "k" followed by a zero are the same key. The
  // length has to be given, or the string would end before the zero.
  EXPECT_EQ(
      Crypto::AES128Operation(Crypto::Operation::decrypt, std::string("k\0", 2), std::nullopt, *shortKey),
      plain);
  // Text that is not whole blocks, or whose padding is wrong under this key, does not decrypt.
  EXPECT_FALSE(Crypto::AES128Operation(Crypto::Operation::decrypt, Crypto::kPassword, std::nullopt,
                                       platform::dataFromString("short")));
  // The wrong key shows in the padding alone. Key and text are fixed, so the outcome is the same
  // at every run.
  EXPECT_FALSE(Crypto::AES128Operation(Crypto::Operation::decrypt, "another key", std::nullopt, *sealed));
}

TEST_F(KAKeyChainWrapperTest, DecryptionIsAes256CbcUnderTheDerivedKey) {
  // The salt counts up from 0 and the IV down from 15. Fixed values make the derived key
  // comparable with an outside result.
  platform::Data salt(8), iv(16);
  for (std::size_t i = 0; i < 8; ++i) salt[i] = static_cast<std::uint8_t>(i);
  for (std::size_t i = 0; i < 16; ++i) iv[i] = static_cast<std::uint8_t>(15 - i);
  // decrypt uses a 256-bit key derived from password and salt, in CBC mode, whereas the encryption
  // tested above uses the password's first 16 bytes in ECB mode. Text for decrypt has to be made
  // with the derived key and this IV.
  const kanalytics::KAAESCrypto cipher(kanalytics::KAAESCrypto::kPassword, salt, iv);
  // Python's hashlib.pbkdf2_hmac("sha1", password, salt, 10000, 32).
  EXPECT_EQ(platform::crypto::Hex::encode(cipher.aesKey()),
            "492c1ce01af7840860829100d4f47948e01d99c0e16079c6eb5044bab645d282");
  EXPECT_EQ(kanalytics::KAAESCrypto::AESKeyForPassword(kanalytics::KAAESCrypto::kPassword, salt),
            cipher.aesKey());
  // `openssl enc -aes-256-cbc -K <that key> -iv 0f0e...00` of "someone@kelo.test".
  const auto decrypted =
      cipher.decrypt(platform::crypto::Hex::decode("4750d936bac969660b605f12166f8d29339a353dcc7a3502a83d793897e2b4b9")
                         .value_or(platform::Data{}));
  ASSERT_TRUE(decrypted);
  EXPECT_EQ(platform::stringFromData(*decrypted), "someone@kelo.test");
  // Five bytes are no whole block of 16, so the input is refused.
  EXPECT_FALSE(cipher.decrypt(platform::dataFromString("short")));
  // A fresh cipher draws its own salt and IV.
  const kanalytics::KAAESCrypto drawn(kanalytics::KAAESCrypto::kPassword);
  EXPECT_EQ(drawn.salt().size(), 8u);
  EXPECT_EQ(drawn.iv().size(), 16u);
}

}  // namespace
