/*
 * Checks the sync of authenticator secrets between a phone and an account's list on a local
 * server. A typical test signs the sync account in, puts entries on the phone and on the server,
 * runs a sync, and compares both sides, the change and delete marks, the last synced time and the
 * recorded requests. A sync fetches the list, merges it with the phone's, stores the result and
 * uploads it in place of the old list. The marks tell the merge which edits were made here, so the
 * tests follow them through refused, failed and overlapping syncs as well.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <ostream>
#include <string>
#include <tuple>

#include "app/Authenticator/AuthenticatorEntryKey.h"
#include "app/Authenticator/AuthenticatorSecretsItem.h"
#include "app/Authenticator/AuthenticatorSyncMarker.h"
#include "app/Authenticator/SecretCipher.h"
#include "app/Authenticator/TPSecretList.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"
#include "app/Utils/KeyPairViewController.h"
#include "localkelo/accounts/AccountsReplies.h"
#include "platform/crypto/Aes128.h"
#include "platform/foundation/Base32.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/net/NetworkRouting.h"
#include "tests/app/authenticator/SecretSyncFixture.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/support/SignedInAccount.h"
#include "tests/support/UnreadableKeychainItems.h"

namespace authenticatortest {
namespace {

using keyvant::PVAuthenticatorSecret;

class SecretSyncTest : public SecretSyncFixture {
 protected:
  const std::string kuid = "2001";

  // The stored entry with that secret, marker and deleted ones included.
  std::shared_ptr<PVAuthenticatorSecret> stored(const std::string& secret) {
    return store().getAuthObjectWithSecret(secret);
  }
  // Secrets in stored order, the sync marker included, which getAllAuthSecrets leaves out. An
  // entry without a secret gets a placeholder, so it still counts in a comparison.
  std::vector<std::string> storedSecrets() {
    std::vector<std::string> secrets;
    const auto entries = store().getKeychainSecrets().value();
    for (const auto& record : entries) secrets.push_back(record->secret.value_or("<none>"));
    return secrets;
  }
  std::optional<std::int64_t> lastSyncedTime() {
    // Asks for the object first, so a time that was never written comes back as nullopt and cannot
    // pass for a number.
    const auto value = platform::UserDefaults::standard().object("LastSyncedTime");
    if (!value) return std::nullopt;
    return platform::UserDefaults::standard().integerForKey("LastSyncedTime");
  }
  std::size_t uploads() {
    std::size_t count = 0;
    // A delete-all is also sent as a POST, told apart by its override header, so such requests are
    // left out of the count.
    for (const auto& request : tpsecretRequests())
      count += request.method == "POST" && !request.header("X-HTTP-Method-Override");
    return count;
  }
};

TEST_F(SecretSyncTest, FirstSyncUploadsTheDeviceEntriesWithAMarkerAndKeepsThem) {
  signInSyncAccount(kuid);
  auto eight = entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test", true);
  // Eight digits and 60 seconds differ from the 6 and 30 that entry() sets, so a sync that fell
  // back to those values would show.
  eight->digits = 8;
  eight->timePeriod = 60;
  ASSERT_TRUE(store().addAuthSecret(eight));
  ASSERT_TRUE(store().addAuthSecret(entry("Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test", true)));

  const auto [reply, error] = sync();
  ASSERT_FALSE(error) << error->description();
  EXPECT_EQ(serverEntries(kuid), (std::vector<ServerEntry>{{"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"},
                                                           {"Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test"},
                                                           marker()}));
  EXPECT_EQ(storedSecrets(),
            (std::vector<std::string>{"JBFHX9CSUMMI2IFV", "GEZDGNBVGY3TQOJQ", "qvnxqvnxqvnxqvnxqvnx"}));
  EXPECT_FALSE(stored("JBFHX9CSUMMI2IFV")->didChange.value_or(false));
  EXPECT_EQ(lastSyncedTime(), clock->nowMilliseconds());

  const auto requests = tpsecretRequests();
  ASSERT_EQ(requests.size(), 2u);
  EXPECT_EQ(requests[0].method, "GET");
  EXPECT_EQ(requests[0].queryItem("device_token"), deviceTokenOf(kuid));
  const auto body = nlohmann::json::parse(requests[1].body);
  ASSERT_TRUE(body["tpsecret_all"].is_array());
  // Each entry goes up with how it makes codes; the marker, as older phones sent it, without.
  const std::vector<nlohmann::json> rules = {{{"period", 60}, {"digits", 8}, {"algorithm", "SHA1"}},
                                             {{"period", 30}, {"digits", 6}, {"algorithm", "SHA1"}},
                                             nlohmann::json::object()};
  ASSERT_EQ(body["tpsecret_all"].size(), rules.size());
  for (std::size_t place = 0; place < rules.size(); ++place) {
    // Works on a copy: the three text members are checked and taken off, so what is left must
    // match the rules exactly. For the marker that is an empty object.
    auto record = body["tpsecret_all"][place];
    EXPECT_TRUE(record["app_secret"].is_string() && record["app_name"].is_string() &&
                record["label"].is_string());
    for (const auto* names : {"app_secret", "app_name", "label"}) record.erase(names);
    EXPECT_EQ(record, rules[place]) << place;
  }

  // From the second sync on, an entry keeps the period, digits and algorithm it was made with.
  ASSERT_FALSE(sync().second);
  EXPECT_EQ(stored("JBFHX9CSUMMI2IFV")->digits, 8);
  EXPECT_EQ(stored("JBFHX9CSUMMI2IFV")->timePeriod, 60);
}

TEST_F(SecretSyncTest, MergeOutcomes) {
  signInSyncAccount(kuid);
  // The issuer names the case. The marker comes first here, and Lookalike merely contains the
  // marker's text inside a longer secret, so it must count as an ordinary entry.
  seedServer(kuid, {marker(),
                    {"Unmarked", "AAAAAAAA", "server label"},
                    {"Changed", "BBBBBBBB", "server"},
                    {"Deleted", "CCCCCCCC", "server"},
                    {"ServerOnly", "DDDDDDDD", "server"},
                    {"Lookalike", "XqvnxqvnxqvnxqvnxqvnxY", "holds the marker"}});
  // An element encrypted under another passphrase is not read, and goes back as it came.
  auto records = server().tpSecrets().list(kuid).value();
  records.push_back(
      {keyvant::SecretCipher::aesEncrypt("EEEEEEEE", "another", "qetuvbnmx", 1).value(), "Other", "x"});
  server().tpSecrets().replaceList(kuid, records);

  // Same secret as the server's Unmarked under other names, with no change mark, and with code
  // rules the server's element does not carry.
  auto unmarked = entry("Device name", "AAAAAAAA", "device label");
  unmarked->digits = 8;
  unmarked->algorithm = "SHA256";
  auto noSecret = entry("NoSecret", "", "none");
  noSecret->secret.reset();
  // Renamed here: the old names wait, marked deleted, beside the new ones.
  store().saveAuthCodesInKeychain({unmarked, entry("Changed", "BBBBBBBB", "server", false, true),
                                   entry("Changed on device", "BBBBBBBB", "device", true),
                                   entry("Deleted", "CCCCCCCC", "server", false, true),
                                   entry("DeviceOnly", "FFFFFFFF", "device", true),
                                   entry("DeletedLocalOnly", "GGGGGGGG", "device", true, true), noSecret});

  ASSERT_FALSE(sync().second);
  // The order shows how the list is built: the unread element, then the server's entries in their
  // order, then those changed here, then the marker. Changed and Deleted fall away because the
  // phone holds the same secret and names marked deleted; DeletedLocalOnly was not on the server
  // and just disappears.
  EXPECT_EQ(serverEntries(kuid),
            (std::vector<ServerEntry>{{"Other", std::nullopt, "x"},
                                      {"Unmarked", "AAAAAAAA", "server label"},
                                      {"ServerOnly", "DDDDDDDD", "server"},
                                      {"Lookalike", "XqvnxqvnxqvnxqvnxqvnxY", "holds the marker"},
                                      {"Changed on device", "BBBBBBBB", "device"},
                                      {"DeviceOnly", "FFFFFFFF", "device"},
                                      marker()}));
  const auto kept = store().getAllAuthSecrets().value();
  ASSERT_EQ(kept.size(), 6u);
  EXPECT_EQ(kept[0]->issuer, "Unmarked");
  // With no change mark on the phone the server's names win, but digits and algorithm stay the
  // phone's, since the server's element says nothing of them.
  EXPECT_EQ(kept[0]->email, "server label");
  EXPECT_EQ(kept[0]->digits, 8);
  EXPECT_EQ(kept[0]->algorithm, "SHA256");
  // An entry known just from the server, without code rules, gets 30 seconds, 6 digits and SHA1.
  EXPECT_EQ(kept[1]->timePeriod, 30);
  EXPECT_EQ(kept[1]->digits, 6);
  EXPECT_EQ(kept[1]->algorithm, "SHA1");
  EXPECT_EQ(kept[5]->issuer, "NoSecret");  // not uploaded, still kept
  for (const auto& record : kept)
    EXPECT_FALSE(record->didChange.value_or(false) || record->didDelete.value_or(false));
  EXPECT_EQ(stored("CCCCCCCC"), nullptr);
  EXPECT_EQ(stored("GGGGGGGG"), nullptr);
}

TEST_F(SecretSyncTest, APhonesListThatCannotBeReadForNowIsNeitherMergedNorUploaded) {
  signInSyncAccount(kuid);
  const ServerEntry bank = {"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"};
  seedServer(kuid, {marker(), bank});
  auto eight = entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test");
  eight->digits = 8;
  // Mail waits for an upload, and Bank's eight digits are known to the phone alone: an unreadable
  // list taken for an empty one would lose both.
  store().saveAuthCodesInKeychain({eight, entry("Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test", true)});

  Failure error;
  {
    // The block bounds the fault: reads of this keychain item fail until the object goes out of
    // scope, so the checks below see the real list.
    const keyvanttest::UnreadableKeychainItems unreadable(
        [](const auto& query) { return query.account == keyvant::AuthenticatorSecretsItem::kKey; });
    error = sync().second;
  }

  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(),
            "The secrets on this phone cannot be read now. Nothing was synced: try again later.");
  // The failure must stop the sync ahead of any write: no upload, no new time, and no marker among
  // the stored secrets.
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(serverEntries(kuid), (std::vector<ServerEntry>{marker(), bank}));
  EXPECT_EQ(lastSyncedTime(), std::nullopt);
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"JBFHX9CSUMMI2IFV", "GEZDGNBVGY3TQOJQ"}));
  EXPECT_EQ(stored("JBFHX9CSUMMI2IFV")->digits, 8);
  EXPECT_TRUE(stored("GEZDGNBVGY3TQOJQ")->didChange.value());

  // Once the list reads again, the same sync takes the phone's entries in.
  ASSERT_FALSE(sync().second);
  EXPECT_EQ(serverEntries(kuid),
            (std::vector<ServerEntry>{bank, {"Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test"}, marker()}));
  EXPECT_EQ(storedSecrets(),
            (std::vector<std::string>{"JBFHX9CSUMMI2IFV", "GEZDGNBVGY3TQOJQ", "qvnxqvnxqvnxqvnxqvnx"}));
  EXPECT_EQ(stored("JBFHX9CSUMMI2IFV")->digits, 8);
}

TEST_F(SecretSyncTest, AListMadeUnderAnotherPassphraseIsNeitherReadNorReplaced) {
  signInSyncAccount(kuid);
  // Even the marker is encrypted under the other passphrase, so the account's own passphrase opens
  // nothing in this list.
  seedServer(kuid, {marker(), {"Theirs", "AAAAAAAA", "x"}}, "reset elsewhere");
  ASSERT_TRUE(store().addAuthSecret(entry("Mine", "BBBBBBBB", "y", true)));

  const auto [reply, error] = sync();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(), "Invalid passphrase");
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(serverEntries(kuid, "reset elsewhere")->size(), 2u);
  EXPECT_TRUE(stored("BBBBBBBB")->didChange.value());
  EXPECT_EQ(lastSyncedTime(), std::nullopt);
}

// A fetch answered without its list, or with it in another shape, is no backup without secrets:
// nothing goes up over the list the server keeps, and the sync says it failed. A list that is there
// and empty holds none, and the phone's entries go up.
TEST_F(SecretSyncTest, AFetchWithoutItsListReplacesNothing) {
  signInSyncAccount(kuid);
  const ServerEntry bank = {"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"};
  seedServer(kuid, {marker(), bank});
  ASSERT_TRUE(store().addAuthSecret(entry("Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test", true)));
  const auto replyWith = [](nlohmann::json members) {
    return localkelo::AccountsReplies::resource(200, "tpsecret", std::move(members));
  };
  // One reply has no tpsecret member, the other has an object where the list should be an array.
  for (const auto& unreadable :
       {replyWith(nlohmann::json::object()), replyWith({{"tpsecret", {{"app_secret", "x"}}}})}) {
    SCOPED_TRACE(unreadable.body);
    // Answers just the next GET in the server's place; the list the server keeps is untouched and
    // can be compared afterwards.
    kelo.accounts().answerNext("GET", kTPSecretPath, {unreadable});
    const auto error = sync().second;
    ASSERT_TRUE(error);
    EXPECT_EQ(error->localizedDescription(),
              "The data couldn't be read because it isn't in the correct format.");
    EXPECT_EQ(uploads(), 0u);
    EXPECT_EQ(serverEntries(kuid), (std::vector<ServerEntry>{marker(), bank}));
    EXPECT_TRUE(stored("GEZDGNBVGY3TQOJQ")->didChange.value());
    EXPECT_EQ(lastSyncedTime(), std::nullopt);
  }

  // The reply says the list is empty though the server still holds Bank. The phone believes it and
  // uploads, which replaces that list, and so Bank is missing from the result below.
  kelo.accounts().answerNext("GET", kTPSecretPath, {replyWith({{"tpsecret", nlohmann::json::array()}})});
  ASSERT_FALSE(sync().second);
  EXPECT_EQ(uploads(), 1u);
  EXPECT_EQ(serverEntries(kuid),
            (std::vector<ServerEntry>{{"Mail", "GEZDGNBVGY3TQOJQ", "me@mail.test"}, marker()}));
}

// The bytes of a text under the sync cipher, whatever they are: text or not.
std::string sealed(const std::string& bytes, const std::string& passphrase) {
  const auto block = [](std::string text) {
    // Cuts or zero-fills to the key size, for the key and the IV alike: the 13 bytes of "correct
    // horse" get 3 zero bytes, the 9 of the IV text get 7.
    text.resize(platform::crypto::Aes128::kKeySize, '\0');
    return platform::dataFromString(text);
  };
  // Uses AES directly because aesEncrypt returns nullopt for bytes that are not UTF-8.
  const auto ciphertext =
      platform::crypto::Aes128(platform::crypto::Aes128::Mode::CBC, platform::crypto::Aes128::Padding::PKCS7)
          .encrypt(platform::dataFromString(bytes), block(passphrase), block("qetuvbnmx"));
  return platform::Base32::encode(ciphertext.value());
}

// The upload replaces the server's list: what the phone cannot read goes back as it came, ahead of
// the marker so the passphrase still opens the list, and one secret under two names stays two.
TEST_F(SecretSyncTest, ASyncWritesBackWhatItCannotRead) {
  // Three ways of being unreadable: the key does not fit, the decrypted bytes are not UTF-8, or
  // the secret opens but the element asks for ten digits.
  const localkelo::TPSecretRecord otherPassphrase{
      keyvant::SecretCipher::aesEncrypt("EEEEEEEE", "another", "qetuvbnmx", 1).value(), "Other", "x"};
  const localkelo::TPSecretRecord notText{sealed("\xff\xfe secret", kPassphrase), "Bytes", "y"};
  localkelo::TPSecretRecord rulesNoRowFollows{
      keyvant::SecretCipher::aesEncrypt("GEZDGNBVGY3TQOJQ", kPassphrase, "qetuvbnmx", 1).value(), "Mail", "z"};
  rulesNoRowFollows.digits = 10;
  const ServerEntry bank = {"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"};
  const ServerEntry bankAtWork = {"Bank", "JBFHX9CSUMMI2IFV", "me@work.test"};
  // The readable entries are seeded under the passphrase, the unreadable ones appended as raw
  // records, and after is what the server must hold once the phone, starting with onDevice, has
  // synced.
  struct Case {
    const char* name;
    std::vector<ServerEntry> readable;
    std::vector<localkelo::TPSecretRecord> unreadable;
    std::vector<std::shared_ptr<PVAuthenticatorSecret>> onDevice;
    std::vector<ServerEntry> after;
  };
  const Case cases[] = {
      {"under another passphrase",
       {marker(), bank},
       {otherPassphrase},
       {},
       {{"Other", std::nullopt, "x"}, bank, marker()}},
      {"a secret that is not text",
       {marker(), bank},
       {notText},
       {},
       {{"Bytes", std::nullopt, "y"}, bank, marker()}},
      {"code rules no row can follow",
       {marker(), bank},
       {rulesNoRowFollows},
       {},
       {{"Mail", "GEZDGNBVGY3TQOJQ", "z"}, bank, marker()}},
      {"one secret, two names", {marker(), bank, bankAtWork}, {}, {}, {bank, bankAtWork, marker()}},
      {"one secret, two names, one renamed here",
       {marker(), bank, bankAtWork},
       {},
       {entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"),
        entry("Bank", "JBFHX9CSUMMI2IFV", "me@work.test", false, true),
        entry("Bank", "JBFHX9CSUMMI2IFV", "edited", true)},
       {bank, {"Bank", "JBFHX9CSUMMI2IFV", "edited"}, marker()}},
  };
  // One fixture serves all the cases, so each round overwrites the phone's list and the server's.
  // In the last case the phone holds the work name marked deleted and the same secret marked
  // changed as "edited": the delete mark drops the server's work element alone, because it matches
  // secret and names, and the first name stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    signInSyncAccount(kuid);
    store().saveAuthCodesInKeychain(c.onDevice);
    seedServer(kuid, c.readable);
    // Unreadable elements after the marker: the list as another phone of the account may leave it.
    auto records = server().tpSecrets().list(kuid).value();
    records.insert(records.end(), c.unreadable.begin(), c.unreadable.end());
    server().tpSecrets().replaceList(kuid, records);

    ASSERT_FALSE(sync().second);
    EXPECT_EQ(serverEntries(kuid), c.after);
    const auto afterSync = server().tpSecrets().list(kuid).value();
    // Looks for the raw records, since serverEntries shows a secret that does not open as absent
    // and could not tell whether its ciphertext was altered.
    for (const auto& record : c.unreadable) EXPECT_NE(std::ranges::find(afterSync, record), afterSync.end());
    // The list written opens with the passphrase, and the next sync leaves it as it is.
    const auto [accepted, error] = verifyPassphrase(kPassphrase);
    // The check accepts the list since the sync put the unread element ahead of the marker; in
    // PassphraseCheck one that comes after it is refused.
    EXPECT_TRUE(accepted);
    EXPECT_FALSE(error) << error->description();
    EXPECT_EQ(server().tpSecrets().list(kuid), afterSync);
  }
}

// An element that tells how its entry makes codes stands for that one entry; one an older phone
// wrote, without them, for every entry of its secret and names on the phone.
TEST_F(SecretSyncTest, AnElementWithCodeRulesStandsForItsOwnEntry) {
  signInSyncAccount(kuid);
  const ServerEntry bank = {"Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"};
  seedServer(kuid, {marker(), bank});
  auto records = server().tpSecrets().list(kuid).value();
  // The last record is Bank, and the copy keeps its ciphertext, names and missing period, so the
  // two elements differ just in digits and algorithm.
  auto eightDigits = records.back();
  eightDigits.digits = 8;
  eightDigits.algorithm = "SHA256";
  records.push_back(eightDigits);
  server().tpSecrets().replaceList(kuid, records);
  // The same secret and names as the other phone entry, but 60 seconds in place of 30, so the code
  // rules are what tells the two apart.
  auto minute = entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test");
  minute->timePeriod = 60;
  store().saveAuthCodesInKeychain({entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test"), minute});

  ASSERT_FALSE(sync().second);
  using Rules = std::tuple<std::optional<std::int64_t>, std::optional<std::int64_t>, std::optional<std::string>>;
  std::vector<Rules> kept;
  const auto onPhone = store().getAllAuthSecrets().value();
  for (const auto& code : onPhone) kept.emplace_back(code->timePeriod, code->digits, code->algorithm);
  // The element without rules covers both phone entries, 30 and 60 seconds, and both stay. The one
  // with rules matches neither, so it becomes a third entry, its absent period read as 30.
  EXPECT_EQ(kept, (std::vector<Rules>{{30, 6, "SHA1"}, {60, 6, "SHA1"}, {30, 8, "SHA256"}}));
  std::vector<Rules> uploaded;
  const auto backup = server().tpSecrets().list(kuid).value();
  for (const auto& record : backup) uploaded.emplace_back(record.period, record.digits, record.algorithm);
  // Each entry now goes up with its own rules, so the single element without them has become two.
  // The empty tuple is the marker.
  EXPECT_EQ(uploaded, (std::vector<Rules>{{30, 6, "SHA1"}, {60, 6, "SHA1"}, {30, 8, "SHA256"}, {}}));
}

TEST_F(SecretSyncTest, ACallThatCannotBeSentCompletesWithAnError) {
  struct Case {
    const char* name;
    std::function<void()> arrange;
  };
  // Each case takes away one thing a sync needs: a preferred account, a signed-in account behind
  // that preference, or a passphrase to encrypt with.
  const std::vector<Case> cases = {
      {"no sync account", [this] { signIn(kuid); }},
      {"sync account signed out",
       [this] {
         signIn(kuid);
         platform::UserDefaults::standard().set(std::string("9999"), "PreferredSyncAccountKUID");
       }},
      {"no passphrase", [this] { signInSyncAccount(kuid, std::nullopt); }},
  };
  for (const auto& testCase : cases) {
    // The preference would otherwise carry over from the case before.
    platform::UserDefaults::standard().removeObject("PreferredSyncAccountKUID");
    testCase.arrange();
    const auto [reply, error] = sync();
    EXPECT_TRUE(error) << testCase.name;
    EXPECT_FALSE(reply) << testCase.name;
    // The request log runs through the whole test, so it must still be empty after the last case:
    // the sync gives up before it fetches.
    EXPECT_TRUE(tpsecretRequests().empty()) << testCase.name;
  }
}

TEST_F(SecretSyncTest, EachRequestIsSignedForTheAccountWhoseTokenItCarries) {
  // A second account is the current one, so a request that took its token from the current account
  // would show up here.
  signIn("3001");
  signInSyncAccount(kuid);
  signIn("3001");  // current again; the sync account stays preferred
  ASSERT_FALSE(sync().second);
  servicestest::CompletionProbe<Reply, Failure, std::string> deleted;
  store().deleteAllTPSecrets(*change(keyvant::AuthenticatorDataHandler::backupChange()), deleted.callback());
  awaitOnMain(deleted);
  EXPECT_FALSE(deleted.value<1>());
  const auto requests = tpsecretRequests();
  ASSERT_EQ(requests.size(), 3u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.queryItem("device_token"), deviceTokenOf(kuid)) << request.method;
    EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken " + accessTokenOf(kuid));
  }
}

// The sync account lives in another data centre than the current account: its token and device
// signature go to its own server, and nothing to the current account's.
TEST_F(SecretSyncTest, EveryRequestGoesToTheSyncAccountsOwnServer) {
  // A second local server with its own port and certificate authority. The routing sends its host
  // name there and trusts its certificates, so the app can reach it by an ordinary URL.
  localkelo::LocalKelo europe;
  auto& routing = platform::net::NetworkRouting::shared();
  ASSERT_TRUE(routing.mapHost("accounts-eu.kelo.test", "127.0.0.1", europe.accounts().port()));
  ASSERT_TRUE(routing.trustCertificateAuthority(europe.certificateAuthorityPEM()));
  signIn("3001");
  // Registers the account with the second server and leaves 3001 current. The tokens are those the
  // fixture derives from the account, so the checks below can use deviceTokenOf and accessTokenOf.
  ASSERT_TRUE(apptest::signInAccount(europe.accountsService(), servicestest::kConfiguration,
                                     {.kuid = kuid,
                                      .pushToken = servicestest::kPushToken,
                                      .deviceToken = deviceTokenOf(kuid),
                                      .accessToken = accessTokenOf(kuid),
                                      .clientSecret = servicestest::kClientSecret,
                                      .expiresAtMilliseconds = clock->nowMilliseconds() + 3'600'000,
                                      .makeCurrent = false}));
  auto record = keyvant::PVUserHandler::shared()->getUser(kuid);
  // The record's base URL ties the account to the other server, so it has to be saved before the
  // first sync.
  record->baseURL = "https://accounts-eu.kelo.test";
  record->passPhrase = kPassphrase;
  record->save();
  platform::UserDefaults::standard().set(kuid, "PreferredSyncAccountKUID");
  ASSERT_TRUE(store().addAuthSecret(entry("Bank", "JBFHX9CSUMMI2IFV", "me@bank.test", true)));

  ASSERT_FALSE(sync().second);
  EXPECT_TRUE(verifyPassphrase(kPassphrase).first);
  // An accepted check starts a sync of its own. Letting it finish keeps its GET and POST ahead of
  // the switch requests in the log.
  ASSERT_TRUE(waitUntilIdle());
  for (const bool enabled : {true, false}) {
    servicestest::CompletionProbe<Reply, Failure, std::string> probe;
    const auto change = this->change(keyvant::AuthenticatorDataHandler::backupChange());
    enabled ? store().enableTPSync(*change, probe.callback()) : store().disableTPSync(*change, probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<1>());
  }
  servicestest::CompletionProbe<Reply, Failure, std::string> deleted;
  store().deleteAllTPSecrets(*change(keyvant::AuthenticatorDataHandler::backupChange()), deleted.callback());
  awaitOnMain(deleted);
  EXPECT_FALSE(deleted.value<1>());

  // Expected by step: GET and POST for the sync, GET for the check, GET and POST for the sync it
  // starts, a PUT for each switch, and POST for the delete.
  std::vector<std::string> methods;
  for (const auto& request : europe.accounts().requests()) {
    if (request.path != kTPSecretPath) continue;
    methods.push_back(request.method);
    EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken " + accessTokenOf(kuid));
    EXPECT_EQ(request.queryItem("device_token"), deviceTokenOf(kuid));
  }
  // Sync, check and the sync it starts, both switches, delete-all: each answered, so each signed
  // as the server that registered the device wants.
  EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST", "GET", "GET", "POST", "PUT", "PUT", "POST"}));
  EXPECT_TRUE(tpsecretRequests().empty());
  EXPECT_EQ(europe.accountsService().tpSecrets().syncEnabled(kuid), false);
  EXPECT_EQ(europe.accountsService().tpSecrets().list(kuid), std::nullopt);
}

TEST_F(SecretSyncTest, SyncsRunOneAtATimeEachWithItsOwnAnswer) {
  signInSyncAccount(kuid);
  ASSERT_TRUE(store().addAuthSecret(entry("First", "AAAAAAAA", "a", true)));
  servicestest::CompletionProbe<Reply, Failure> first;
  servicestest::CompletionProbe<Reply, Failure> second;
  // Both calls are made before the main queue runs again, so the second one arrives while the
  // first is still open.
  store().syncAuthenticatorCodesWithServer(first.callback());
  store().syncAuthenticatorCodesWithServer(second.callback());
  pumpUntil([&] { return first.called() && second.called(); });
  EXPECT_FALSE(first.value<1>());
  EXPECT_FALSE(second.value<1>());
  std::vector<std::string> methods;
  for (const auto& request : tpsecretRequests()) methods.push_back(request.method);
  // Overlapping syncs would log two GETs in a row. The second does its own fetch and upload,
  // though nothing changed in between, instead of sharing the first one's answer.
  EXPECT_EQ(methods, (std::vector<std::string>{"GET", "POST", "GET", "POST"}));
}

TEST_F(SecretSyncTest, ChangesMadeWhileTheUploadIsUnderWayAreKept) {
  signInSyncAccount(kuid);
  ASSERT_TRUE(store().addAuthSecret(entry("Kept", "AAAAAAAA", "a", true)));
  ASSERT_TRUE(store().addAuthSecret(entry("Deleted meanwhile", "BBBBBBBB", "b", true)));
  servicestest::CompletionProbe<Reply, Failure> probe;
  // Starts the sync without waiting, so the test can act between the merge and the upload's
  // answer.
  store().syncAuthenticatorCodesWithServer(probe.callback());
  // The merge stores the marker; its upload's answer comes in a later turn of the main queue.
  ASSERT_TRUE(
      pumpUntil([&] { return stored(std::string(keyvant::AuthenticatorSyncMarker::kSecret)) != nullptr; }));
  // Makes sure the upload is still open; had it completed, the changes below would be ordinary
  // ones and prove nothing.
  ASSERT_FALSE(probe.called());
  // Three changes the upload does not carry: a new secret, a second name for a secret being
  // uploaded, and the deletion of another one being uploaded.
  ASSERT_TRUE(store().addAuthSecret(entry("Added meanwhile", "CCCCCCCC", "c", true)));
  ASSERT_TRUE(store().addAuthSecret(entry("Kept", "AAAAAAAA", "a at work", true)));
  store().deleteAuthObjectWithSecret("BBBBBBBB");
  awaitOnMain(probe);
  ASSERT_FALSE(probe.value<1>());

  // The finished upload may clear marks just for what it sent; clearing these as well would hide
  // the changes from the next sync.
  EXPECT_TRUE(stored("CCCCCCCC")->didChange.value());
  EXPECT_TRUE(stored("BBBBBBBB")->didDelete.value());
  // The second name added meanwhile stays beside the first, which the upload took.
  const auto kept = store().getAllAuthSecrets().value();
  // The marker and the entry marked deleted are not listed, so Added meanwhile is at 1 and the
  // second name at 2.
  ASSERT_EQ(kept.size(), 3u);
  EXPECT_EQ(kept[0]->email, "a");
  EXPECT_FALSE(kept[0]->didChange.value());
  EXPECT_EQ(kept[2]->email, "a at work");
  EXPECT_TRUE(kept[2]->didChange.value());
  ASSERT_FALSE(sync().second);
  // The deleted entry is gone from the server. The marker was stored before the two entries were
  // added, and it stands ahead of them here too.
  EXPECT_EQ(serverEntries(kuid), (std::vector<ServerEntry>{{"Kept", "AAAAAAAA", "a"},
                                                           marker(),
                                                           {"Added meanwhile", "CCCCCCCC", "c"},
                                                           {"Kept", "AAAAAAAA", "a at work"}}));
}

TEST_F(SecretSyncTest, AFailedUploadLeavesMarksAndLastSyncedTime) {
  signInSyncAccount(kuid);
  // Gives the token the READ scope alone, so the fetch goes through and the upload is refused.
  server().tokens().addAccessToken(
      {kuid, accessTokenOf(kuid), clock->nowMilliseconds() + 3'600'000, {"idpserver.tpsecret.READ"}});
  ASSERT_TRUE(store().addAuthSecret(entry("Mine", "AAAAAAAA", "a", true)));
  store().deleteAuthObjectWithSecret("AAAAAAAA");
  ASSERT_TRUE(store().addAuthSecret(entry("Other", "BBBBBBBB", "b", true)));

  const auto [reply, error] = sync();
  EXPECT_TRUE(error);
  EXPECT_EQ(lastSyncedTime(), std::nullopt);
  // Both marks outlive the failure, so a later sync can still carry the deletion and the new
  // entry.
  EXPECT_TRUE(stored("AAAAAAAA")->didDelete.value());
  EXPECT_TRUE(stored("BBBBBBBB")->didChange.value());
  EXPECT_TRUE(stored(std::string(keyvant::AuthenticatorSyncMarker::kSecret)));  // kept from the first sync on
  EXPECT_EQ(server().tpSecrets().list(kuid), std::nullopt);
}

TEST_F(SecretSyncTest, PassphraseCheck) {
  signInSyncAccount(kuid);
  // No list: any passphrase is accepted, and a sync follows.
  auto [accepted, error] = verifyPassphrase("anything");
  EXPECT_TRUE(accepted);
  EXPECT_FALSE(error);
  // The sync that follows runs in the background. Its upload, any open work and the callbacks on
  // the main queue must be done before the next list is seeded, or it could overwrite that list.
  ASSERT_TRUE(pumpUntil([&] { return server().tpSecrets().list(kuid).has_value(); }));
  ASSERT_TRUE(waitUntilIdle());
  drainMain();

  struct Case {
    std::vector<ServerEntry> list;
    std::string typed;
    bool accepted;
  };
  // An empty list is refused even with the right passphrase, unlike the missing list above, for
  // which anything is accepted.
  const std::vector<Case> cases = {
      {{marker(), {"A", "AAAAAAAA", "a"}}, kPassphrase, true},
      {{marker(), {"A", "AAAAAAAA", "a"}}, "wrong", false},
      {{}, kPassphrase, false},
  };
  for (const auto& testCase : cases) {
    seedServer(kuid, testCase.list);
    EXPECT_EQ(verifyPassphrase(testCase.typed).first, testCase.accepted) << testCase.typed;
    // An accepted passphrase starts a sync, which has to end before the next case seeds its list.
    ASSERT_TRUE(waitUntilIdle());
    drainMain();
  }
  // The marker, then an element that does not open with the typed passphrase.
  seedServer(kuid, {marker()});
  // The account's passphrase opens the marker, but the element after it was made under another
  // one, and the check refuses the list as a whole.
  auto records = server().tpSecrets().list(kuid).value();
  records.push_back(
      {keyvant::SecretCipher::aesEncrypt("CCCCCCCC", "another", "qetuvbnmx", 1).value(), "C", "c"});
  server().tpSecrets().replaceList(kuid, records);
  EXPECT_FALSE(verifyPassphrase(kPassphrase).first);
}

TEST_F(SecretSyncTest, FetchAndMergeWithAGivenPassphraseStoresWithoutUploading) {
  // Signs in without a preferred account or a passphrase: the call below gets the passphrase as an
  // argument and sets the preference itself.
  signIn(kuid);
  seedServer(kuid, {marker(), {"Server", "AAAAAAAA", "a"}}, "old one");
  ASSERT_TRUE(store().addAuthSecret(entry("Device", "BBBBBBBB", "b", true)));

  servicestest::CompletionProbe<bool, Failure> probe;
  store().verifyOldPassphraseAndSaveAuthCodes("old one", probe.callback());
  awaitOnMain(probe);
  EXPECT_TRUE(probe.value<0>());
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("PreferredSyncAccountKUID"), kuid);
  // Server entries come first, the phone's own after them. Unlike a sync, this stores no marker.
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"AAAAAAAA", "BBBBBBBB"}));
  EXPECT_EQ(uploads(), 0u);

  servicestest::CompletionProbe<bool, Failure> refused;
  store().verifyOldPassphraseAndSaveAuthCodes("wrong", refused.callback());
  awaitOnMain(refused);
  EXPECT_FALSE(refused.value<0>());
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"AAAAAAAA", "BBBBBBBB"}));
}

// A server list holding the same entries over and over: each is kept once, on the device and on
// the server, by the sync and by the fetch-and-merge.
TEST_F(SecretSyncTest, RepeatedServerEntriesAreKeptOnce) {
  signInSyncAccount(kuid);
  // The marker and 4000 elements, well past the 1000 a phone keeps, but just two distinct entries:
  // repeats must be folded before the bound is applied, or the sync would refuse the list.
  std::vector<ServerEntry> repeated = {marker()};
  for (int round = 0; round < 2000; ++round) {
    repeated.push_back({"Bank", "AAAAAAAA", "me@bank.test"});
    repeated.push_back({"Mail", "BBBBBBBB", "me@mail.test"});
  }
  seedServer(kuid, repeated);

  ASSERT_FALSE(sync().second);
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"AAAAAAAA", "BBBBBBBB", "qvnxqvnxqvnxqvnxqvnx"}));
  EXPECT_EQ(serverEntries(kuid),
            (std::vector<ServerEntry>{
                {"Bank", "AAAAAAAA", "me@bank.test"}, {"Mail", "BBBBBBBB", "me@mail.test"}, marker()}));

  // The sync has reduced the server's list to one of each, so the phone is emptied and the repeats
  // are seeded again for the second path.
  store().saveAuthCodesInKeychain({});
  seedServer(kuid, repeated);
  servicestest::CompletionProbe<bool, Failure> merged;
  store().verifyOldPassphraseAndSaveAuthCodes(kPassphrase, merged.callback());
  awaitOnMain(merged);
  ASSERT_TRUE(merged.value<0>());
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"AAAAAAAA", "BBBBBBBB"}));
}

// A server list past what the phone keeps is never written back: the upload replaces the whole
// list, so a cut one would delete the secrets past the bound. The fetch-and-merge takes the first
// ones and the console says so.
TEST_F(SecretSyncTest, AServerListPastTheBoundIsLeftAsItIs) {
  std::vector<std::string> log;
  platform::Console::setSink([&log](std::string_view line) { log.emplace_back(line); });
  // The sink holds a reference to log. The restorer is declared after log and so destroyed before
  // it, and it also runs when an assertion returns early.
  struct SinkRestorer {
    ~SinkRestorer() { platform::Console::setSink(nullptr); }
  } restorer;
  signInSyncAccount(kuid);
  const auto bound = keyvant::TPSecretList::kMaximumEntries;
  std::vector<ServerEntry> many = {marker()};
  // The index runs up to and including the bound, which gives 1001 distinct entries: one too many,
  // with the marker not counted.
  for (std::size_t index = 0; index <= bound; ++index)
    many.push_back({"Service", "SECRET" + std::to_string(index), "me@service.test"});
  seedServer(kuid, many);
  const auto before = server().tpSecrets().list(kuid);
  ASSERT_TRUE(store().addAuthSecret(entry("Mine", "DEVICEONLY", "me", true)));

  const auto [reply, error] = sync();
  ASSERT_TRUE(error);
  EXPECT_EQ(error->localizedDescription(),
            "Your backup holds more than 1000 secrets, more than this phone can show. It was not synced "
            "and is kept as it is.");
  EXPECT_EQ(server().tpSecrets().list(kuid), before);
  EXPECT_EQ(uploads(), 0u);
  EXPECT_EQ(storedSecrets(), (std::vector<std::string>{"DEVICEONLY"}));
  EXPECT_EQ(lastSyncedTime(), std::nullopt);

  servicestest::CompletionProbe<bool, Failure> restored;
  store().verifyOldPassphraseAndSaveAuthCodes(kPassphrase, restored.callback());
  awaitOnMain(restored);
  ASSERT_TRUE(restored.value<0>());
  platform::Console::setSink(nullptr);
  const auto kept = storedSecrets();
  // With the bound at 1000, SECRET0 to SECRET999 fill places 0 to 999 and the phone's own entry
  // follows at 1000. The bound limits what is taken from the server, not the phone's total, and
  // the marker uses up no place.
  ASSERT_EQ(kept.size(), bound + 1);
  EXPECT_EQ(kept[bound - 1], "SECRET" + std::to_string(bound - 1));
  EXPECT_EQ(kept[bound], "DEVICEONLY");
  EXPECT_EQ(server().tpSecrets().list(kuid), before);
  EXPECT_EQ(std::count(log.begin(), log.end(),
                       "The secret list holds more than 1000 secrets: only the first 1000 are taken"),
            1)
      << ::testing::PrintToString(log);
}

TEST_F(SecretSyncTest, SwitchAndDeleteAllReachTheServer) {
  signIn(kuid);
  for (const bool enabled : {true, false}) {
    servicestest::CompletionProbe<Reply, Failure, std::string> probe;
    const auto change = this->change(keyvant::AuthenticatorDataHandler::backupChange());
    enabled ? store().enableTPSync(*change, probe.callback()) : store().disableTPSync(*change, probe.callback());
    awaitOnMain(probe);
    EXPECT_FALSE(probe.value<1>());
    EXPECT_EQ(server().tpSecrets().syncEnabled(kuid), enabled);
    const auto body = nlohmann::json::parse(tpsecretRequests().back().body);
    // The switch travels as the text true or false, not as a JSON boolean.
    EXPECT_EQ(body, (nlohmann::json{{"tpsecret", {{"sync_tpsecret", enabled ? "true" : "false"}}}}));
  }
  // Signing in alone did not choose a sync account: the switch calls did, and the choice stays
  // after the switch goes off.
  EXPECT_EQ(platform::UserDefaults::standard().stringForKey("PreferredSyncAccountKUID"), kuid);

  setPassphrase(kuid, kPassphrase);
  ASSERT_FALSE(sync().second);
  ASSERT_TRUE(server().tpSecrets().list(kuid));
  servicestest::CompletionProbe<Reply, Failure, std::string> deleted;
  store().deleteAllTPSecrets(*change(keyvant::AuthenticatorDataHandler::backupChange()), deleted.callback());
  awaitOnMain(deleted);
  EXPECT_FALSE(deleted.value<1>());
  EXPECT_EQ(tpsecretRequests().back().header("X-HTTP-Method-Override"), "DELETE");
  EXPECT_EQ(server().tpSecrets().list(kuid), std::nullopt);
  EXPECT_TRUE(verifyPassphrase("any after the delete").first);  // the empty-list answer
}

// What makes the backup another than the one the phone last synced with.
enum class AnotherBackup {
  // The preference moves to an account whose list lacks the entry.
  anotherAccounts,
  // Another phone cleared the list and set a passphrase anew, the same one, and the launch sync
  // brought the server's new time of it.
  aPassphraseSetAnew,
  // The phone deletes the list, then another one takes its place.
  thisPhoneClearedIt,
  // The same passphrase is checked again against a changed list; after that, a missing entry must
  // not be taken for one deleted elsewhere.
  thePassphraseTypedAnew,
  // An element the passphrase does not open may be the entry's own.
  anElementItCannotRead,
  noList,
};

// Starts from a first sync that has put Bank on both sides. make() then brings about one of the
// situations above, and the test syncs again.
class UnchangedEntryAgainstAnotherBackup : public SecretSyncTest,
                                           public ::testing::WithParamInterface<AnotherBackup> {
 protected:
  static constexpr const char* kBank = "JBFHX9CSUMMI2IFV";

  // A list of another phone's, under the passphrase, that lacks this phone's Bank.
  void seedOthersList(const std::string& account) {
    seedServer(account, {marker(), {"Other", "KRSXG5CTMVRXEZLU", "o"}});
  }
  void make(AnotherBackup backup) {
    switch (backup) {
      case AnotherBackup::anotherAccounts:
        signInSyncAccount("3001");
        return seedOthersList("3001");
      case AnotherBackup::aPassphraseSetAnew: {
        const auto record = keyvant::PVUserHandler::shared()->getUser(kuid);
        // Stands for the time the launch sync would bring. The list seeded next is under the same
        // passphrase and account, so this time is what marks it as another backup.
        record->newPassphraseTime = 1'700'000'000'000;
        record->save();
        return seedOthersList(kuid);
      }
      case AnotherBackup::thisPhoneClearedIt: {
        servicestest::CompletionProbe<Reply, Failure, std::string> deleted;
        store().deleteAllTPSecrets(*change(keyvant::AuthenticatorDataHandler::backupChange()), deleted.callback());
        // The delete must be answered before the new list is seeded, or it could remove that list
        // instead.
        awaitOnMain(deleted);
        return seedOthersList(kuid);
      }
      case AnotherBackup::thePassphraseTypedAnew:
        seedOthersList(kuid);
        EXPECT_TRUE(verifyPassphrase(kPassphrase).first);
        return;
      case AnotherBackup::anElementItCannotRead: {
        // Starts from the list the first sync wrote. Bank is swapped for an element of the same
        // names whose ciphertext the account's passphrase does not open, so the phone cannot tell
        // that the entry is gone.
        auto records = server().tpSecrets().list(kuid).value();
        std::erase_if(records, [](const auto& record) { return record.appName == "Bank"; });
        const auto unreadable = keyvant::SecretCipher::aesEncrypt(kBank, "other words", "qetuvbnmx", 1);
        records.push_back({unreadable.value(), "Bank", "me@bank.test"});
        return server().tpSecrets().replaceList(kuid, records);
      }
      case AnotherBackup::noList:
        return server().tpSecrets().removeList(kuid);
    }
  }
};

// An entry the phone synced and kept unchanged is removed only when the very backup it was synced
// with no longer holds it: against another backup, one the phone cannot wholly read, or no backup
// at all, it goes up again.
TEST_P(UnchangedEntryAgainstAnotherBackup, GoesUpAgain) {
  signInSyncAccount(kuid);
  ASSERT_TRUE(store().addAuthSecret(entry("Bank", kBank, "me@bank.test", true)));
  ASSERT_FALSE(sync().second);
  // With the change mark still set the entry would go up as an edit, and the cases would prove
  // nothing about unchanged ones.
  ASSERT_FALSE(stored(kBank)->didChange.value_or(false));
  make(GetParam());

  const auto [reply, error] = sync();
  ASSERT_FALSE(error) << error->description();
  const auto shown = store().getAllAuthSecrets().value();
  EXPECT_TRUE(std::ranges::any_of(shown, [](const auto& held) { return held->secret == kBank; }));
  // Read back from the preference, as one case has switched the sync to 3001.
  const auto account = platform::UserDefaults::standard().stringForKey("PreferredSyncAccountKUID").value();
  const auto held = serverEntries(account).value();
  EXPECT_NE(std::ranges::find(held, ServerEntry{"Bank", kBank, "me@bank.test"}), held.end())
      << ::testing::PrintToString(held);
}

std::string nameOf(AnotherBackup backup) {
  // Indexed by the enumerator's value, so the names must stay in the order of the enum, with one
  // for each value.
  constexpr const char* kNames[] = {"AnotherAccounts",       "APassphraseSetAnew",    "ThisPhoneClearedIt",
                                    "ThePassphraseTypedAnew", "AnElementItCannotRead", "NoList"};
  return kNames[static_cast<int>(backup)];
}

// GoogleTest finds this by argument-dependent lookup and prints the name in place of the raw
// value.
void PrintTo(AnotherBackup backup, std::ostream* out) { *out << nameOf(backup); }

// The last argument gives each case its test name; GoogleTest wants these unique and free of
// spaces.
INSTANTIATE_TEST_SUITE_P(Backups, UnchangedEntryAgainstAnotherBackup,
                         ::testing::Values(AnotherBackup::anotherAccounts, AnotherBackup::aPassphraseSetAnew,
                                           AnotherBackup::thisPhoneClearedIt, AnotherBackup::thePassphraseTypedAnew,
                                           AnotherBackup::anElementItCannotRead, AnotherBackup::noList),
                         [](const auto& info) { return nameOf(info.param); });

// Two phones of one account, each with its own device directory and registration.
TEST_F(SecretSyncTest, TwoDevicesShareTheirCodesThroughTheServer) {
  // Kept so the test can return to the first phone's directory at the end.
  const auto phoneA = platform::DeviceDirectory::root();
  signInSyncAccount(kuid);
  ASSERT_TRUE(store().addAuthSecret(entry("Kept", "AAAAAAAA", "a", true)));
  ASSERT_TRUE(store().addAuthSecret(entry("Edited", "BBBBBBBB", "before", true)));
  ASSERT_TRUE(store().addAuthSecret(entry("Deleted", "CCCCCCCC", "c", true)));
  ASSERT_FALSE(sync().second);
  // The key comes from a throwaway entry that repeats the secret and the old names of the stored
  // one.
  ASSERT_TRUE(store().renameAuthObject(keyvant::AuthenticatorEntryKey(*entry("Edited", "BBBBBBBB", "before")),
                                       "Edited", "after"));
  store().deleteAuthObjectWithSecret("CCCCCCCC");
  ASSERT_TRUE(store().addAuthSecret(entry("Added", "DDDDDDDD", "d", true)));
  // Carries the rename, the deletion and the addition to the server in one upload.
  ASSERT_FALSE(sync().second);

  // From here the process plays the second phone: fresh storage, its own device token and its own
  // registration. The key reference held by the class belongs to the first phone and is dropped so
  // that it does not serve the second.
  platform::TemporaryDeviceDirectory phoneB;
  keyvant::KeyPairViewController::resetClassPrivateKeyRef();
  keyvant::PVUtil::shared()->setDeviceToken("0b0b0b0b");
  signIn(kuid, true, "0b0b0b0b", "dt-b-" + kuid);
  platform::UserDefaults::standard().set(kuid, "PreferredSyncAccountKUID");
  // The second phone has been given no passphrase yet, so the check must work on the typed one
  // alone; the passphrase is stored afterwards for the sync.
  EXPECT_FALSE(verifyPassphrase("wrong").first);
  EXPECT_TRUE(verifyPassphrase(kPassphrase).first);
  setPassphrase(kuid, kPassphrase);
  ASSERT_FALSE(sync().second);
  const auto codes = store().getAllAuthSecrets().value();
  // The rename arrives in the old entry's place and the deleted entry does not arrive at all:
  // Kept, Edited, Added.
  ASSERT_EQ(codes.size(), 3u);
  EXPECT_EQ(codes[0]->secret, "AAAAAAAA");
  EXPECT_EQ(codes[1]->email, "after");
  EXPECT_EQ(codes[2]->secret, "DDDDDDDD");
  EXPECT_EQ(tpsecretRequests().back().queryItem("device_token"), "dt-b-" + kuid);

  // Storage and key reference go back to the first phone before phoneB is destroyed, and open work
  // is waited for while that object still exists.
  platform::DeviceDirectory::use(phoneA);
  keyvant::KeyPairViewController::resetClassPrivateKeyRef();
  ASSERT_TRUE(waitUntilIdle());
}

}  // namespace
}  // namespace authenticatortest
