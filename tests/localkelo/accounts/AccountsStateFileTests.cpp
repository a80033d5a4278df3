/*
 * Checks that the accounts server's state survives being saved to a file and restored into a new
 * server. Round-trip tests change the fixture's service, save it through AccountsStateFile,
 * restore it into a second LocalKelo and compare the two. Others edit the saved JSON or write it
 * by hand, to cover older layouts, malformed values and a missing file. Restoring reports success
 * when there is no file, but fails on one it cannot read, which is then moved aside and leaves the
 * new server empty.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "localkelo/accounts/RecoveryNumbers.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

class AccountsStateFileTest : public AccountsServerFixture {
 protected:
  // The members are initialised before this body runs, so file is already set. Some tests write
  // the file directly and need its directory to exist.
  AccountsStateFileTest() { std::filesystem::create_directories(file.parent_path()); }

  const std::filesystem::path file = device.path() / "servers" / "accounts.json";
};

// Compares by position, so the order of the devices must survive as well. A size mismatch ends
// this helper before it indexes past the shorter list, but the calling test goes on. The mode is
// not compared here; the test with the recovery device checks it.
void expectSameDevices(const std::vector<RegisteredDevice>& kept, const std::vector<RegisteredDevice>& original) {
  ASSERT_EQ(kept.size(), original.size());
  for (std::size_t at = 0; at < kept.size(); ++at) {
    EXPECT_EQ(kept[at].deviceToken, original[at].deviceToken);
    EXPECT_EQ(kept[at].pushToken, original[at].pushToken);
    EXPECT_EQ(kept[at].publicKeyPkcs1, original[at].publicKeyPkcs1);
    EXPECT_EQ(kept[at].description, original[at].description);
    EXPECT_EQ(kept[at].isPrimary, original[at].isPrimary);
    EXPECT_EQ(kept[at].createdTimeMilliseconds, original[at].createdTimeMilliseconds);
    EXPECT_EQ(kept[at].totpSecret, original[at].totpSecret);
  }
}

TEST_F(AccountsStateFileTest, ANewServerGetsBackEveryAccountTokenAndDevice) {
  // The photo bytes 0, 1 and 255 include a zero and a byte that is never valid UTF-8, so the photo
  // survives only if it is stored as binary data and not as plain text.
  service().accounts().add({"1002", "ravi@kelo.test", {"Ravi", "Kumar", "Ravi Kumar", 0, "IN", "en", "UTC"},
                            {"code-1", "code-2"}, platform::Data{0, 1, 255}});
  service().accounts().setPassphrase("1002", {"$2b$hash", 1234});
  // Both expiry times below hang on this one reading. A token expiring at now + 1 must be kept and
  // one expiring at now must be dropped, so the clock has to stand still until the save.
  const auto now = platform::Clock::current()->nowMilliseconds();
  service().tokens().addAccessToken({"1002", "at-1002", now + 1, {"scope.a", "scope.b"}});
  // Refused everywhere from its time on: kept, such tokens made the state too large to read back.
  service().tokens().addAccessToken({"1002", "at-expired", now, {"scope.a"}});
  DeviceSeed second{"1002", "dt-1002", "push-1002", subjectPublicKeyInfo(*otherKey().publicKey)};
  second.description.deviceName = "Ravi's phone";
  second.description.oldDeviceToken = "old-push";
  service().registerDevice(second);
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));

  // A second server in the same process with a service of its own, so whatever it holds after the
  // restore came from the file.
  LocalKelo next;
  ASSERT_TRUE(state.restore(next.accountsService()));

  auto& kept = next.accountsService();
  EXPECT_EQ(kept.accounts().kuids(), service().accounts().kuids());
  for (const auto& kuid : service().accounts().kuids()) {
    SCOPED_TRACE(kuid);
    const auto original = service().accounts().account(kuid);
    const auto restored = kept.accounts().account(kuid);
    // Both lookups return optionals that are dereferenced below, so a lost account must stop the
    // test here.
    ASSERT_TRUE(original && restored);
    EXPECT_EQ(restored->email, original->email);
    EXPECT_EQ(restored->profile, original->profile);
    EXPECT_EQ(restored->backupCodes, original->backupCodes);
    EXPECT_EQ(restored->photo, original->photo);
    // Compares presence alone, since accounts may have no passphrase. The hash is checked after
    // the loop for "1002", which has one.
    EXPECT_EQ(kept.accounts().passphrase(kuid).has_value(), service().accounts().passphrase(kuid).has_value());
    EXPECT_EQ(kept.tokens().refreshTokensOf(kuid).size(), service().tokens().refreshTokensOf(kuid).size());
    expectSameDevices(kept.devices().devicesOf(kuid), service().devices().devicesOf(kuid));
  }
  EXPECT_EQ(kept.accounts().passphrase("1002")->hash, "$2b$hash");
  EXPECT_EQ(kept.tokens().accountFor("at-1002", 0), "1002");
  EXPECT_FALSE(kept.tokens().grantOf("at-expired")) << "left out of the saved state";
  EXPECT_EQ(kept.tokens().accountFor(kAccessToken, 0), kKuid);
  // The loop compares just the number of refresh tokens. Redeeming this one shows that its client
  // and secret came back too.
  EXPECT_TRUE(kept.tokens().refresh(kRefreshToken, kClientId, kClientSecret, {}, 0)) << "the refresh token works";
}

// What the phones change in a run: its password, sign-in security and policies, uploaded secrets, recovery
// numbers (one pending, its code texted and guessed at once), sessions, a recovery-only device and
// a signed-out account's tokens.
TEST_F(AccountsStateFileTest, ANewServerGetsBackWhatThePhonesChanged) {
  // changePassword() is given the old password, so one has to be set first.
  service().accounts().setPassword(kKuid, "old words");
  ASSERT_TRUE(service().accounts().changePassword(kKuid, "old words", "new words", {true, false}));
  service().deviceState().setSecurity(kKuid, {.mode = 2,
                                              .modePref = 0,
                                              .bioType = 1,
                                              .setupCompleted = false,
                                              .tpSecretSync = true,
                                              .restrictSignin = true,
                                              .passwordPolicy = R"({"min_length":8})",
                                              .mfaPolicy = R"({"allowed_modes":"11"})"});
  // The first entry relies on the defaults of its trailing fields. The second leaves two optional
  // fields empty and sets the rest, so both absent and explicit values make the round trip.
  service().tpSecrets().replaceList(kKuid, {{"cipher-1", "Example", "alice"},
                                            {"cipher-2", std::nullopt, std::nullopt, 60, 8, "SHA256"}});
  service().tpSecrets().setSyncEnabled(kKuid, true);
  // Added directly and already verified. With the pending number below, the account holds one of
  // each kind, and verified() must return one after the restore.
  service().addRecoveryNumber({kKuid, "+91 98450 00001", "IN", "em-1", "dg-1", "", true});
  const std::string numbersPath = std::string(kSelfUserPath) + "/mfamobile";
  // The second number goes through the endpoint and not the service, so that the server itself
  // makes a code and puts a text in the outbox.
  const auto added = sendSigned("POST", numbersPath, R"({"mfamobile":{"mobile":"5550100","countrycode":"IN"}})");
  // Must hold before the reply is read: added is const, and operator[] on a const JSON object
  // needs the key to exist.
  ASSERT_EQ(added.status, 201) << added.body;
  const auto pending = added.json["mfamobile"].value("encryptedMobile", "");
  const auto digest = added.json["mfamobile"].value("digest", "");
  // The reply is not used for the code; it is read from the service, so that the guess below can
  // be made to differ from it.
  const auto sentCode = service().recoveryNumbers().find(pending)->sentCode;
  // Picks a code sure to be wrong: "0000000", unless that is the very code sent, in which case
  // "1111111".
  const auto wrongCode = sentCode == "0000000" ? "1111111" : "0000000";
  const auto verify = [&](const std::string& code) {
    return sendSigned("PUT", numbersPath + "/" + pending,
                      nlohmann::json{{"mfamobile", {{"code", code}, {"digest", digest}}}}.dump());
  };
  // The refused guess leaves the number pending with one wrong code on record. If a restart lost
  // that count, restarting would give back the guesses already used.
  ASSERT_EQ(verify(wrongCode).status, 400);
  service().addSession({kKuid, ActiveSession::Kind::mobileApp, "app-1", "client-app", "kelo app", kDeviceToken,
                        R"({"location":"Pune"})"});
  service().addSession({kKuid, ActiveSession::Kind::web, "web-1", "", "", "", "{}"});
  DeviceSeed keptForRecovery{kKuid, "dt-recovery", "push-recovery", subjectPublicKeyInfo(*otherKey().publicKey)};
  // Mode 0 marks the device kept for recovery alone, a value that must not come back as the
  // default.
  keptForRecovery.mode = 0;
  service().registerDevice(keptForRecovery);
  // The account is seeded first so that it has a token to revoke. After the restore "at-1002" must
  // still be known as revoked, not merely be unknown.
  seedAccount("1002", "at-1002");
  service().tokens().revokeAccount("1002");
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));

  LocalKelo next;
  ASSERT_TRUE(state.restore(next.accountsService()));

  auto& kept = next.accountsService();
  // Equal snapshots cover all that snapshot() writes, but a field it left out would be missing on
  // both sides unnoticed. The checks below therefore read values from the restored service itself.
  EXPECT_EQ(AccountsStateFile::snapshot(kept), AccountsStateFile::snapshot(service()));
  EXPECT_EQ(kept.accounts().password(kKuid), "new words");
  EXPECT_TRUE(kept.accounts().lastPasswordChange(kKuid)->removeWebSessions);
  const auto security = kept.deviceState().security(kKuid);
  EXPECT_EQ(security.mode, 2);
  EXPECT_FALSE(security.setupCompleted);
  EXPECT_EQ(security.passwordPolicy, R"({"min_length":8})");
  EXPECT_EQ(security.mfaPolicy, R"({"allowed_modes":"11"})");
  EXPECT_EQ(kept.tpSecrets().list(kKuid), service().tpSecrets().list(kKuid));
  EXPECT_EQ(kept.tpSecrets().syncEnabled(kKuid), true);
  ASSERT_EQ(kept.recoveryNumbers().verified(kKuid).size(), 1U);
  EXPECT_EQ(kept.recoveryNumbers().find(pending)->sentCode, sentCode);
  EXPECT_EQ(kept.recoveryNumbers().guesses(pending)->wrongCodes, 1) << "the wrong guess still counts";
  // The number added directly sent no text, so the pending number's is the one expected.
  ASSERT_EQ(kept.recoveryNumbers().outbox().size(), 1U);
  EXPECT_NE(kept.recoveryNumbers().outbox().front().text.find(sentCode), std::string::npos);
  const auto sessions = kept.sessions().sessionsOf(kKuid);
  // The sessions are read by index below, so they must come back in the order they were added: the
  // app, then the web session.
  ASSERT_EQ(sessions.size(), 2U);
  EXPECT_EQ(sessions[0].kind, ActiveSession::Kind::mobileApp);
  EXPECT_EQ(sessions[0].deviceToken, kDeviceToken);
  EXPECT_EQ(sessions[0].details, R"({"location":"Pune"})");
  EXPECT_EQ(sessions[1].sessionId, "web-1");
  EXPECT_EQ(kept.devices().find("dt-recovery")->mode, 0);
  EXPECT_TRUE(kept.tokens().isRevoked("at-1002"));
}

// A file of the version before kept one TOTP secret per account, under its security, and none per
// device: each device it kept goes on with its account's secret, and a device of an account that
// had none gets one of its own. The rest of the account's security comes back as it was.
TEST_F(AccountsStateFileTest, AnAccountsOneSecretOfTheVersionBeforeBecomesEachOfItsDevicesOwn) {
  DeviceSeed second{kKuid, "dt-second", "push-second", subjectPublicKeyInfo(*otherKey().publicKey)};
  service().registerDevice(second);
  seedAccount("1002", "at-1002");
  service().registerDevice({"1002", "dt-1002", "push-1002", subjectPublicKeyInfo(*otherKey().publicKey)});
  // The modePref of 2 stands for the rest of the security settings, which must outlive the move of
  // the secret to the devices.
  service().deviceState().setSecurity(kKuid, {.mode = 1, .modePref = 2});
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));
  // Builds the older layout from a current file: the devices lose their own secrets, and kKuid
  // alone gets one under its security. Account "1002" is left with no secret at either level.
  auto saved = nlohmann::json::parse(*platform::AtomicFile::read(file, platform::AtomicFile::kDocumentBytes));
  for (auto& account : saved["accounts"]) {
    for (auto& device : account["devices"]) device.erase("totpSecret");
    if (account["kuid"] == kKuid) account["security"]["totpSecret"] = "GEZDGNBVGY3TQOJQ";
  }
  ASSERT_TRUE(platform::AtomicFile::write(file, saved.dump()));

  LocalKelo next;
  ASSERT_TRUE(state.restore(next.accountsService()));

  auto& kept = next.accountsService();
  const auto devices = kept.devices().devicesOf(kKuid);
  ASSERT_EQ(devices.size(), 2U);
  // Both devices take the account's one secret, so codes from either phone keep working after the
  // upgrade.
  for (const auto& device : devices) EXPECT_EQ(device.totpSecret, "GEZDGNBVGY3TQOJQ") << device.deviceToken;
  const auto others = kept.devices().devicesOf("1002");
  ASSERT_EQ(others.size(), 1U);
  // The new secret is random, so its length is checked instead: 20 bytes once decoded. Text that
  // is not Base32 turns into empty data and fails as size 0.
  EXPECT_EQ(platform::Base32::decode(others.front().totpSecret).value_or(platform::Data()).size(), 20U);
  EXPECT_EQ(kept.deviceState().security(kKuid).modePref, 2);
}

// A file of the first version holds no security, secrets, numbers, sessions, passwords or texts:
// it still loads, and the server has none of them.
TEST_F(AccountsStateFileTest, AFileOfTheFirstVersionStillLoads) {
  // Written by hand, because save() writes the current layout. The lists this version does know
  // are present but empty, while later keys are left out altogether.
  ASSERT_TRUE(platform::AtomicFile::write(file, R"({"format": 1, "accounts": [{"kuid": "1003",
      "email": "mira@kelo.test", "backupCodes": [], "refreshTokens": [], "accessTokens": [], "devices": [],
      "profile": {"firstName": "Mira", "lastName": "Shah", "displayName": "Mira Shah", "gender": 1,
                  "country": "IN", "language": "en", "timeZone": "Asia/Kolkata"}}]})"));

  LocalKelo next;
  ASSERT_TRUE(AccountsStateFile(file).restore(next.accountsService()));

  auto& kept = next.accountsService();
  ASSERT_EQ(kept.accounts().kuids(), std::vector<std::string>{"1003"});
  EXPECT_FALSE(kept.accounts().password("1003"));
  EXPECT_FALSE(kept.deviceState().ownSecurity("1003"));
  EXPECT_FALSE(kept.tpSecrets().list("1003"));
  EXPECT_FALSE(kept.tpSecrets().syncEnabled("1003"));
  EXPECT_TRUE(kept.recoveryNumbers().numbersOf("1003").empty());
  EXPECT_TRUE(kept.sessions().sessionsOf("1003").empty());
  EXPECT_TRUE(kept.recoveryNumbers().outbox().empty());
}

// The session list reads a session's details without a depth bound: what comes from the file is
// kept only as an object within it, and shows nothing otherwise.
TEST_F(AccountsStateFileTest, SessionDetailsThatAreNoObjectOfABoundedDepthComeBackEmpty) {
  // This is well-formed JSON, 200 arrays inside one another. The other two cases are a shallow
  // array, which is valid but no object, and text that does not parse at all.
  const std::string deep = std::string(200, '[') + std::string(200, ']');
  for (const auto& details : {deep, std::string("[]"), std::string("not json")}) {
    SCOPED_TRACE(details);
    // In these nested braces a list of pairs that start with a string becomes an object, and the
    // extra pair of braces around the account makes an array of one. The details are a string
    // holding JSON text, so dump() escapes them and the file stays valid whatever they contain.
    const auto text = nlohmann::json{{"format", 1},
                                     {"accounts",
                                      {{{"kuid", "1003"},
                                        {"email", "mira@kelo.test"},
                                        {"profile", {{"firstName", "Mira"}, {"lastName", "Shah"},
                                                     {"displayName", "Mira Shah"}, {"gender", 1}, {"country", "IN"},
                                                     {"language", "en"}, {"timeZone", "UTC"}}},
                                        {"backupCodes", nlohmann::json::array()},
                                        {"refreshTokens", nlohmann::json::array()},
                                        {"accessTokens", nlohmann::json::array()},
                                        {"devices", nlohmann::json::array()},
                                        {"sessions", {{{"kind", "web"}, {"sessionId", "web-1"}, {"clientId", ""},
                                                       {"appName", ""}, {"deviceToken", ""},
                                                       {"details", details}}}}}}}}
                          .dump();
    ASSERT_TRUE(platform::AtomicFile::write(file, text));

    LocalKelo next;
    // Bad details do not make the file unreadable: the restore succeeds and the session is kept,
    // with "{}" in their place.
    ASSERT_TRUE(AccountsStateFile(file).restore(next.accountsService()));

    const auto sessions = next.accountsService().sessions().sessionsOf("1003");
    ASSERT_EQ(sessions.size(), 1U);
    EXPECT_EQ(sessions.front().details, "{}");
  }
}

TEST_F(AccountsStateFileTest, AnUnreadableFileIsSetAsideAndTheServerStartsEmpty) {
  std::vector<std::string> console;
  // The sink belongs to the whole process and refers to the local vector, so it has to be taken
  // off before the vector goes away.
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  const AccountsStateFile state(file);
  ASSERT_TRUE(state.save(service()));
  const auto saved = platform::AtomicFile::read(file, platform::AtomicFile::kDocumentBytes).value();
  // The saved text with the first value of `key` replaced.
  const auto withValue = [&saved](const std::string& key, const std::string& value) {
    // Skips the key, its two quotes, the colon and the space, hence the 4: for "format" the value
    // starts 10 characters after the match. The value ends at the next comma or line break. The
    // key must therefore be in the saved text with a space after its colon, and its value must be
    // a scalar or an empty list.
    const auto start = saved.find("\"" + key + "\": ") + key.size() + 4;
    return saved.substr(0, start) + value + saved.substr(saved.find_first_of(",\n", start));
  };
  // The cases run from text cut in half, through missing fields and wrong types, to numbers that a
  // careless conversion would accept. 4294967297 is 2^32 + 1 and would shrink to a valid format 1
  // in 32 bits; 18446744073709551615 is 2^64 - 1 and would turn into -1 as a signed 64-bit value;
  // 2.5 would be cut to 2. 1.0 equals 1 but is still refused, being written as a floating-point
  // number. The last case names a session kind that does not exist.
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
      withValue("texts", "{}"),
      withValue("revokedAccessTokens", "[7]"),
      withValue("recoveryNumbers", R"([{"mobile":"1","countryCode":"IN","encryptedMobile":"e","digest":"d",)"
                                   R"("sentCode":"1","verified":false,"codeSentAt":0,"wrongCodes":2.5}])"),
      withValue("sessions", R"([{"kind":"tablet","sessionId":"s","clientId":"","appName":"","deviceToken":"",)"
                            R"("details":"{}"}])"),
  };
  for (const auto& text : broken) {
    SCOPED_TRACE(text);
    // Removes the copy set aside in the previous round, so that the one found below is from this
    // round.
    std::filesystem::remove(file.string() + ".unreadable");
    ASSERT_TRUE(platform::AtomicFile::write(file, text));
    console.clear();

    LocalKelo next;
    EXPECT_FALSE(state.restore(next.accountsService()));

    // Several cases spoil one late field of an otherwise good file. Nothing read before the bad
    // field may stay behind in the server.
    EXPECT_TRUE(next.accountsService().accounts().kuids().empty());
    EXPECT_FALSE(std::filesystem::exists(file));
    // The text is kept unchanged under the new name, so a later save to the original path cannot
    // overwrite it.
    EXPECT_EQ(platform::AtomicFile::read(file.string() + ".unreadable", platform::AtomicFile::kDocumentBytes),
              text);
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console.front().find("is set aside as " + file.string() + ".unreadable"), std::string::npos)
        << console.front();
  }
  // Later tests in the process would otherwise write to a vector that no longer exists.
  platform::Console::setSink({});
}

TEST_F(AccountsStateFileTest, WithoutAFileThereIsNothingToPutBack) {
  LocalKelo next;
  // A missing file is the normal first start and counts as success, unlike an unreadable one.
  EXPECT_TRUE(AccountsStateFile(file).restore(next.accountsService()));
  EXPECT_TRUE(next.accountsService().accounts().kuids().empty());
}

}  // namespace
}  // namespace localkelo::testing
