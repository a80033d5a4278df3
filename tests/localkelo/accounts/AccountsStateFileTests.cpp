#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class AccountsStateFileTest : public AccountsServerFixture {
 protected:
  const std::filesystem::path file = device.path() / "servers" / "accounts.json";
};

void expectSameDevices(const std::vector<RegisteredDevice>& kept, const std::vector<RegisteredDevice>& original) {
  ASSERT_EQ(kept.size(), original.size());
  for (std::size_t at = 0; at < kept.size(); ++at) {
    EXPECT_EQ(kept[at].deviceToken, original[at].deviceToken);
    EXPECT_EQ(kept[at].pushToken, original[at].pushToken);
    EXPECT_EQ(kept[at].publicKeyPkcs1, original[at].publicKeyPkcs1);
    EXPECT_EQ(kept[at].description, original[at].description);
    EXPECT_EQ(kept[at].isPrimary, original[at].isPrimary);
    EXPECT_EQ(kept[at].createdTimeMilliseconds, original[at].createdTimeMilliseconds);
  }
}

TEST_F(AccountsStateFileTest, ANewServerGetsBackEveryAccountTokenAndDevice) {
  service().accounts().add({"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "UTC"},
                            {"code-1", "code-2"}, platform::Data{0, 1, 255}});
  service().accounts().setPassphrase("1002", {"$2b$hash", 1234});
  service().tokens().addAccessToken({"1002", "at-1002", 99, {"scope.a", "scope.b"}});
  DeviceSeed second{"1002", "dt-1002", "push-1002", subjectPublicKeyInfo(*otherKey().publicKey)};
  second.description.deviceName = "Ravi's phone";
  second.description.oldDeviceToken = "old-push";
  service().registerDevice(second);
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));

  LocalKelo next;
  ASSERT_TRUE(state.restore(next.accountsService()));

  auto& kept = next.accountsService();
  EXPECT_EQ(kept.accounts().kuids(), service().accounts().kuids());
  for (const auto& kuid : service().accounts().kuids()) {
    SCOPED_TRACE(kuid);
    const auto original = service().accounts().account(kuid);
    const auto restored = kept.accounts().account(kuid);
    ASSERT_TRUE(original && restored);
    EXPECT_EQ(restored->email, original->email);
    EXPECT_EQ(restored->profile, original->profile);
    EXPECT_EQ(restored->backupCodes, original->backupCodes);
    EXPECT_EQ(restored->photo, original->photo);
    EXPECT_EQ(kept.accounts().passphrase(kuid).has_value(), service().accounts().passphrase(kuid).has_value());
    EXPECT_EQ(kept.tokens().refreshTokensOf(kuid).size(), service().tokens().refreshTokensOf(kuid).size());
    expectSameDevices(kept.devices().devicesOf(kuid), service().devices().devicesOf(kuid));
  }
  EXPECT_EQ(kept.accounts().passphrase("1002")->hash, "$2b$hash");
  EXPECT_EQ(kept.tokens().accountFor("at-1002", 0), "1002");
  EXPECT_EQ(kept.tokens().accountFor(kAccessToken, 0), kKuid);
  EXPECT_TRUE(kept.tokens().refresh(kRefreshToken, kClientId, kClientSecret, {}, 0)) << "the refresh token works";
}

TEST_F(AccountsStateFileTest, AnUnreadableFileIsSetAsideAndTheServerStartsEmpty) {
  std::vector<std::string> console;
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));
  const auto saved = platform::AtomicFile::read(file).value();
  // The saved text with the first value of `key` replaced.
  const auto withValue = [&saved](const std::string& key, const std::string& value) {
    const auto start = saved.find("\"" + key + "\": ") + key.size() + 4;
    return saved.substr(0, start) + value + saved.substr(saved.find_first_of(",\n", start));
  };
  const std::string broken[] = {
      saved.substr(0, saved.size() / 2),
      R"({"format":1,"accounts":[{"kuid":"1001"}]})",
      R"({"format":2,"accounts":[]})",
      R"({"format":1,"accounts":[{"kuid":7}]})",
      // Integers only from integer values, and only of their field's range.
      R"({"format":1.3e26,"accounts":[]})",
      R"({"format":1.0,"accounts":[]})",
      withValue("format", "4294967297"),
      withValue("gender", "2.5"),
      withValue("createdTime", "1e300"),
      withValue("expiresAt", "18446744073709551615"),
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    std::filesystem::remove(file.string() + ".unreadable");
    ASSERT_TRUE(platform::AtomicFile::write(file, text));
    console.clear();

    LocalKelo next;
    EXPECT_FALSE(state.restore(next.accountsService()));

    EXPECT_TRUE(next.accountsService().accounts().kuids().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(platform::AtomicFile::read(file.string() + ".unreadable"), text);
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("is set aside as " + file.string() + ".unreadable"), std::string::npos)
        << console.front();
  }
  platform::Console::setSink({});
}

TEST_F(AccountsStateFileTest, WithoutAFileThereIsNothingToPutBack) {
  LocalKelo next;
  EXPECT_TRUE(AccountsStateFile(file).restore(next.accountsService()));
  EXPECT_TRUE(next.accountsService().accounts().kuids().empty());
}

}  // namespace
}  // namespace localkelo::testing
