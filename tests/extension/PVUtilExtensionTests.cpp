/*
 * Tests the extension's cipher helpers and its keychain listing. A sealed text is Base64 over a
 * 16-byte IV followed by AES-128-CBC output. The tests check this by a round trip and also by
 * handing the bytes to the openssl command, so that a mistake shared by encrypt and decrypt would
 * still show. The last test fills a keychain group and reads it back by account.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>

#include "extension/PVUtilExtension.h"
#include "platform/foundation/Base64.h"
#include "platform/security/Keychain.h"
#include "tests/support/PlatformFixture.h"

namespace {

using keyvant::PVUtilExtension;
const std::string kKey = "0123456789abcdef";

// What the OpenSSL command line makes of an encrypt result: the first 16 bytes are the IV.
std::string opensslDecrypt(const std::string& sealed, const std::string& key, const std::string& folder) {
  // The text must decode to at least 16 bytes, or the size of the cipher part below would wrap
  // round.
  const auto bytes = platform::Base64::decode(sealed).value();
  std::string ivHex, keyHex;
  char hex[3];
  // Three characters hold two hex digits and the terminator, so a 16-byte key becomes the 32
  // digits that -K takes.
  for (std::size_t i = 0; i < 16; ++i) std::snprintf(hex, sizeof hex, "%02x", bytes[i]), ivHex += hex;
  for (unsigned char c : key) std::snprintf(hex, sizeof hex, "%02x", c), keyHex += hex;
  const std::string input = folder + "/cipher.bin";
  // The temporary stream closes at the end of this statement, so the file is complete before
  // openssl opens it.
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data() + 16), bytes.size() - 16);
  const std::string command = "openssl enc -d -aes-128-cbc -K " + keyHex + " -iv " + ivHex + " -in " + input;
  std::string plain;
  if (FILE* pipe = ::popen(command.c_str(), "r")) {
    char buffer[256];
    for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) plain.append(buffer, n);
    ::pclose(pipe);
  }
  return plain;
}

class PVUtilExtensionTest : public testsupport::PlatformFixture {};

TEST_F(PVUtilExtensionTest, EncryptsUnderAFreshIVEachTime) {
  // The check mark takes three bytes in UTF-8, so the text has 9 characters but 11 bytes. The
  // third argument differs between encrypt and decrypt, and the text still comes back.
  const auto first = PVUtilExtension::encrypt("sign in \u2713", kKey, "unused");
  const auto second = PVUtilExtension::encrypt("sign in \u2713", kKey, "unused");
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  EXPECT_EQ(PVUtilExtension::decrypt(*first, kKey, ""), "sign in \u2713");
  EXPECT_EQ(PVUtilExtension::decrypt(*second, kKey, ""), "sign in \u2713");
  EXPECT_EQ(opensslDecrypt(*first, kKey, device.path().string()), "sign in \u2713");
}

TEST_F(PVUtilExtensionTest, RefusesWhatItCannotCipher) {
  const auto sealed = PVUtilExtension::encrypt("text", kKey, "").value();
  // Text that is not Base64 comes back unchanged, whereas a key of the wrong length, 5 or 17
  // characters here, gives no value.
  EXPECT_EQ(PVUtilExtension::decrypt("not base64!", kKey, ""), "not base64!");
  EXPECT_FALSE(PVUtilExtension::encrypt("text", "short", ""));
  EXPECT_FALSE(PVUtilExtension::encrypt("text", kKey + "x", ""));
  EXPECT_FALSE(PVUtilExtension::decrypt(sealed, "short", ""));
  // Shorter than an IV.
  EXPECT_FALSE(PVUtilExtension::decrypt(platform::Base64::encode(std::string_view("0123456789")), kKey, ""));
  // Another key breaks the padding (or gives bytes that are not text).
  EXPECT_NE(PVUtilExtension::decrypt(sealed, "fedcba9876543210", ""), "text");
  // Sixteen characters, more than sixteen bytes: the first sixteen bytes are the key.
  const std::string wideKey = "\u00e9123456789abcdef";
  // The first character takes two bytes, so this key has 17 bytes and its last one, the f, is left
  // out.
  EXPECT_EQ(PVUtilExtension::decrypt(PVUtilExtension::encrypt("text", wideKey, "").value(), wideKey, ""),
            "text");
}

TEST_F(PVUtilExtensionTest, ListsKeychainTextsByAccountLeavingOutDataThatIsNotText) {
  using namespace platform::security;
  Keychain::configure({"extension.group"});
  const auto add = [](const std::string& service, const std::string& account, platform::Data data) {
    KeychainItem item;
    item.itemClass = ItemClass::genericPassword;
    item.service = service;
    item.account = account;
    item.valueData = std::move(data);
    ASSERT_EQ(Keychain::shared()->add(item), errSecSuccess);
  };
  add("one", "text", {'h', 'i'});
  // The later item of an account decides.
  add("two", "binary", {'o', 'k'});
  // These bytes are not UTF-8. The service differs from that of the item before, so the keychain
  // takes both, and the account drops out instead of keeping "ok".
  add("one", "binary", {0xFF, 0xFE});
  add("one", "other", {'x'});
  const auto texts = PVUtilExtension::getAllKeyChainItemsOfClass(ItemClass::genericPassword);
  EXPECT_EQ(texts.at("text"), "hi");
  EXPECT_EQ(texts.at("other"), "x");
  EXPECT_FALSE(texts.contains("binary"));
  EXPECT_TRUE(PVUtilExtension::getAllKeyChainItemsOfClass(ItemClass::internetPassword).empty());
}

}  // namespace
