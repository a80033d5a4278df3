/*
 * Checks the form in which values are stored and the digests used for keys. The cipher tests run
 * encrypt and decrypt against fixed stored forms, and feed decrypt input it cannot read, which
 * must come back unchanged. A recording listener registered with the shared kit shows which
 * failures reach the host, and the captured console shows which are logged. The digest tests need
 * no kit and use no fixture.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/Utils/EncryptionHelper.h"
#include "search_ui/Utils/HashGenerator.h"
#include "tests/search_ui/RecordingErrorListener.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::EncryptionHelper;
using searchkit::HashGenerator;

class StoredValueCipherTest : public SearchKitFixture {
 protected:
  StoredValueCipherTest() {
    auto registry = std::make_shared<searchkit::SearchKitEventListeners>();
    // host has a default member initializer, so it already exists when this body runs.
    registry->setErrorListener(host);
    searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(registry);
  }

  std::shared_ptr<RecordingErrorListener> host = std::make_shared<RecordingErrorListener>();
};

// Stored forms made independently with `openssl enc -aes-128-cbc -K <key> -iv <iv> -base64 -A`.
TEST_F(StoredValueCipherTest, StoredFormsMatchTheIndependentTool) {
  struct Case {
    std::string plain;
    std::string stored;
  };
  // Lengths cover padding within one block and across two: the 26 bytes of the third list fill 32
  // stored bytes, written as 44 Base64 characters. The last row is 18 bytes of UTF-8 though it has
  // fewer characters.
  const std::vector<Case> cases = {
      {"", "fDmWa11K8U2WaZPsUVsruA=="},
      {"quillos,jabbro", "gJiJwVeOf7HfJPEybG5YDw=="},
      {"all,helpa,personalContacts", "89yJM4BGOagK+JmwjITws0jaOrqGti7VyvOVEAm0IWI="},
      {"Ünïcødé,日本", "xGNgRYs42fu7RRGQzvd5h9bs9QEe4cEmDqlEo8FhxKc="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EncryptionHelper::encrypt(c.plain), c.stored) << c.plain;
    EXPECT_EQ(EncryptionHelper::decrypt(c.stored), c.plain) << c.stored;
  }
  EXPECT_TRUE(host->events().empty());
}

TEST_F(StoredValueCipherTest, UnreadableValuesComeBackUnchanged) {
  struct Case {
    const char* why;
    std::string stored;
    // Whether the host hears of the failure; text that is not Base64, or that decrypts to bytes
    // that are not UTF-8, is passed back silently.
    bool told;
  };
  const std::vector<Case> cases = {
      {"a list stored in plain", "quillos,jabbro", false},
      {"Base64 with a line break", "fDmWa11K8U2W\naZPsUVsruA==", false},
      {"Base64 of ten bytes", "MDEyMzQ1Njc4OQ==", true},
      {"two blocks without valid padding", "mYnATmupxk2ZgpCc9/AFZ9++oz/x1DorUDegDcp3DMs=", true},
      {"bytes that are not UTF-8", "1Qo405d8syrL6gkk7D0mww==", false},
  };
  for (const auto& c : cases) {
    // The listener keeps its events from earlier cases, so each case compares with the count
    // before it.
    const auto before = host->events().size();
    EXPECT_EQ(EncryptionHelper::decrypt(c.stored), c.stored) << c.why;
    const auto events = host->events();
    if (c.told) {
      // Fatal, because back() on an empty list would be undefined.
      ASSERT_EQ(events.size(), before + 1) << c.why;
      EXPECT_EQ(events.back(), "decryptionFailed()") << c.why;
    } else {
      EXPECT_EQ(events.size(), before) << c.why;
    }
  }
}

TEST_F(StoredValueCipherTest, DecryptionFailureIsLoggedOnlyInDebugMode) {
  EncryptionHelper::decrypt("MDEyMzQ1Njc4OQ==");
  EXPECT_TRUE(consoleLines().empty());
  // The same input is decrypted before and after the switch to debug: the log gains one line,
  // while the host is told both times.
  startKit(searchkit::SearchKitBuildType::debug);
  EncryptionHelper::decrypt("MDEyMzQ1Njc4OQ==");
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find(" ::: MESSAGE ::: Error while decryption text"), std::string::npos) << lines[0];
  EXPECT_EQ(host->events(), (std::vector<std::string>{"decryptionFailed()", "decryptionFailed()"}));
}

// Digests from `md5sum` and RFC 1321's suite: per-user keys depend on them byte for byte.
TEST(HashGeneratorTest, DigestIsLowerCaseHexOfTheUtf8Bytes) {
  EXPECT_EQ(HashGenerator::md5(""), "d41d8cd98f00b204e9800998ecf8427e");
  EXPECT_EQ(HashGenerator::md5("abc"), "900150983cd24fb0d6963f7d28e17f72");
  EXPECT_EQ(HashGenerator::md5("12345"), "827ccb0eea8a706c4c34a16891f84e7b");
  EXPECT_EQ(HashGenerator::md5("-42"), "8dfcb89fd8620e3e7fb6a03a53f307dc");
}

}  // namespace
}  // namespace searchkittest
