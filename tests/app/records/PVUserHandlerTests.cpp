/*
 * Follows accounts through the shared handler: sign-in, the current account, the list of ids, the
 * summary of each account, launch sync and the migration of an older layout. The state lives in
 * the keychain as separate items, so the tests often write or break one item and watch how the
 * handler reads the others. Besides the keychain, the handler remembers the last record it read,
 * which is why the fixture starts each test with a fresh instance. A sign-in comes before the
 * account's own record exists, and several tests check that nothing fills that gap with the wrong
 * account.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/MultiUserUtil/PasswordPolicy.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/NotificationCenter.h"
#include "tests/app/records/AccountCoreFixture.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"

namespace {

using keyvant::KVKeyChainWrapper;
using keyvant::PVUser;
using keyvant::PVUserHandler;
using keyvant::StorageHelper;
using nlohmann::json;
using platform::PropertyValue;
using recordstest::kConfiguration;

// Service, app group and extension group of the items read below. The account records, PVUSER_
// plus the id, lie in E; the current id, the id list, the summary and the token items lie in A.
const std::string S = kConfiguration.bundleService();
const std::string A = kConfiguration.appGroup();
const std::string E = kConfiguration.extnGroup();

std::optional<std::string> appText(const std::string& key) {
  return KVKeyChainWrapper::stringForKey(key, S, A);
}
// Names neither service nor group, so it reads the default service across the groups. The
// single-account items such as KUID and EMAILID are found this way.
std::optional<std::string> defaultText(const std::string& key) {
  return KVKeyChainWrapper::stringForKey(key);
}
// Returns the undecoded bytes, so a test can prove that a record was not rewritten, or see one
// that would not decode.
std::optional<platform::Data> recordData(const std::string& kuid) {
  return KVKeyChainWrapper::dataForKey("PVUSER_" + kuid, S, E);
}

// Writes a new record holding only the id and the email, replacing whatever was saved for that id.
// It does not make the account current.
std::shared_ptr<PVUser> savedUser(const std::string& kuid, const std::string& email = "user@kelo.test") {
  auto user = std::make_shared<PVUser>(kuid);
  user->userEmail = email;
  user->save();
  return user;
}

void storeUnreadableRecord(const std::string& kuid) {
  // Valid JSON whose id is a number. Decoding fails on the type, so the item exists but gives no
  // account.
  KVKeyChainWrapper::setData(platform::dataFromString("{\"kuid\": 1}"), "PVUSER_" + kuid, S, E);
}

// A missing item, bytes that do not unarchive and an archive of another type all give nullopt.
std::optional<PropertyValue::Dictionary> storedSummary() {
  const auto data = KVKeyChainWrapper::dataForKey("KKeyvant_USERDETAILS", S, A);
  if (!data) return std::nullopt;
  const auto map = platform::KeyedUnarchiver::unarchive(*data, PropertyValue::Type::dictionary);
  if (!map) return std::nullopt;
  return *map->dictionaryValue();
}

// Lets a test store an archive of any shape, including shapes the handler would not write itself.
void storeArchive(const std::string& key, const PropertyValue& value) {
  KVKeyChainWrapper::setData(platform::KeyedArchiver::archivedData(value).value(), key, S, A);
}

// Set in the second process the flooded sign-in test starts from this binary.
constexpr const char* kFloodedAccountsVariable = "KEYVANT_TEST_FLOODED_ACCOUNTS";

// Tokens, secret, public key, display name and email contain the id, so an item left by another
// sign-in shows at once. Server, location and full name are the same for each account.
StorageHelper signInDetails(const std::string& kuid) {
  StorageHelper details;
  details.accessTokenData = platform::dataFromString("token-map-" + kuid);
  details.clientSecret = "secret-" + kuid;
  details.refreshToken = "refresh-" + kuid;
  details.oauthPublicKey = "pk-" + kuid;
  details.baseURL = "https://accounts.kelo.test";
  details.kuid = kuid;
  details.firstName = "Ada";
  details.lastName = "Lovelace";
  details.displayName = "ada" + kuid;
  details.userEmail = kuid + "@kelo.test";
  details.dclLocation = "us";
  details.xLocationMeta = platform::Data{1, 2, 3};
  return details;
}

// Gives each test its own handler and drops the shared one afterwards, so a remembered record
// cannot reach the next test.
class RecordsPVUserHandler : public recordstest::AccountCoreFixture {
 protected:
  ~RecordsPVUserHandler() override { PVUserHandler::resetShared(); }

  // The reset must come first; shared would otherwise hand out the instance that already exists,
  // with what it remembers.
  static std::shared_ptr<PVUserHandler> freshHandler() {
    PVUserHandler::resetShared();
    return PVUserHandler::shared();
  }

  // Initialised after the base class is constructed, so the handler is created on top of what that
  // constructor has prepared.
  std::shared_ptr<PVUserHandler> handler = freshHandler();
};

// ---- The current account ----

TEST_F(RecordsPVUserHandler, TheSharedStoreIsOneInstance) { EXPECT_EQ(PVUserHandler::shared(), handler); }

TEST_F(RecordsPVUserHandler, CurrentAccountIsReadAfreshOnEveryCall) {
  EXPECT_FALSE(handler->getCurrentUser());
  savedUser("1", "old@kelo.test");
  handler->setCurrentUserKuid("1");
  EXPECT_EQ(appText("KKeyvant_U0"), "1");

  const auto first = handler->getCurrentUser();
  ASSERT_TRUE(first);
  EXPECT_EQ(first->userEmail, "old@kelo.test");
  // Saved behind the handler's back. The next call must return a new object with the new email,
  // which rules out answering from memory while the item is readable.
  savedUser("1", "new@kelo.test");

  const auto second = handler->getCurrentUser();
  ASSERT_TRUE(second);
  EXPECT_NE(second, first);
  EXPECT_EQ(second->userEmail, "new@kelo.test");
}

TEST_F(RecordsPVUserHandler, WithoutACurrentIdThereIsNoCurrentAccount) {
  savedUser("1");
  handler->setCurrentUserKuid("1");
  ASSERT_TRUE(handler->getCurrentUser());

  // The record is still there and was read a moment ago, but without a current id neither it nor
  // the remembered copy may be used.
  KVKeyChainWrapper::removeItemForKey("KKeyvant_U0", S, A);

  EXPECT_FALSE(handler->getCurrentUser());
}

TEST_F(RecordsPVUserHandler, TheLastRecordReadStandsInWhileItsItemIsUnreadable) {
  std::vector<std::string> log;
  // The sink holds a reference to the local vector, so it has to be taken out again before the
  // test ends.
  platform::Console::setSink([&log](std::string_view line) { log.emplace_back(line); });
  savedUser("1");
  handler->setCurrentUserKuid("1");
  const auto read = handler->getCurrentUser();

  storeUnreadableRecord("1");
  // Compares pointers: the very object read earlier is returned, first while the item does not
  // decode and then after it has been deleted.
  EXPECT_EQ(handler->getCurrentUser(), read);
  KVKeyChainWrapper::removeItemForKey("PVUSER_1", S, E);
  EXPECT_EQ(handler->getCurrentUser(), read);

  // Setting the current id drops the remembered record, even when the id is the same. With the
  // item gone there is nothing left to return.
  handler->setCurrentUserKuid("1");
  EXPECT_FALSE(handler->getCurrentUser());
  platform::Console::setSink(nullptr);
  // Two calls fell back on the remembered record, but only one line was logged.
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("account 1"), std::string::npos);
}

TEST_F(RecordsPVUserHandler, TheLastRecordReadNeverStandsInForAnotherAccount) {
  savedUser("1");
  handler->setCurrentUserKuid("1");
  ASSERT_TRUE(handler->getCurrentUser());

  // A sign-in writes the new current id before the new record exists.
  ASSERT_TRUE(handler->setUserDataInKeyChain(signInDetails("2"), platform::Data{}));

  // Account 2 is current but has no record yet. Returning the remembered account 1 here would show
  // one person's data under the other's id.
  EXPECT_FALSE(handler->getCurrentUser());
  savedUser("2");
  ASSERT_TRUE(handler->getCurrentUser());
  EXPECT_EQ(handler->getCurrentUser()->kuid, "2");
}

// Reading by id never falls back: an unreadable record and a missing one both give null. It also
// leaves the current account unset.
TEST_F(RecordsPVUserHandler, GetUserReadsOnlyTheNamedRecord) {
  savedUser("1");
  storeUnreadableRecord("2");
  EXPECT_EQ(handler->getUser("1")->kuid, "1");
  EXPECT_FALSE(handler->getUser("2"));
  EXPECT_FALSE(handler->getUser("3"));
  EXPECT_FALSE(handler->getCurrentUser());
}

TEST_F(RecordsPVUserHandler, CallsFromSeveralThreadsAgree) {
  savedUser("1");
  savedUser("2");
  // Atomic because all four threads may count at once.
  std::atomic<int> strays = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    // The thread number is captured by value, since the loop variable goes on changing while the
    // threads run.
    threads.emplace_back([this, t, &strays] {
      for (int i = 0; i < 25; ++i) {
        if (t % 2 == 0) handler->setCurrentUserKuid(i % 2 == 0 ? "1" : "2");
        const auto user = handler->getCurrentUser();
        // Even threads switch the current id while all of them read. A null result is tolerated;
        // what must not appear is an id other than the two saved ones.
        if (user && user->kuid != "1" && user->kuid != "2") ++strays;
      }
    });
  }
  for (auto& thread : threads) thread.join();
  EXPECT_EQ(strays, 0);
}

// ---- The account list ----

TEST_F(RecordsPVUserHandler, TheIdListKeepsFirstOccurrencesAndVanishesWhenEmpty) {
  EXPECT_EQ(PVUserHandler::getKUIDsList(), std::nullopt);
  // Repeats are dropped at their later places: 1, 2, 1, 3, 2 is stored as 1, 2, 3.
  PVUserHandler::storeKUIDsList({"1", "2", "1", "3", "2"});
  EXPECT_EQ(PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1", "2", "3"}));

  PVUserHandler::storeKUIDsList({});

  EXPECT_EQ(PVUserHandler::getKUIDsList(), std::nullopt);
  // An empty list removes the item instead of storing an empty archive, so reading gives the same
  // nullopt as before the first sign-in.
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("KKeyvant_KUIDS", S, A), std::nullopt);
}

// One element of the wrong type rejects the whole list; the valid "1" beside the number is not
// salvaged. The saved users depend on this list and are then missing too.
TEST_F(RecordsPVUserHandler, AnIdListOfTheWrongShapeCountsAsMissing) {
  const struct {
    const char* name;
    std::optional<PropertyValue> archive;
  } cases[] = {
      {"a map", PropertyValue(PropertyValue::Dictionary{{"1", "x"}})},
      {"a list holding a number", PropertyValue(PropertyValue::Array{"1", 2})},
      {"not an archive", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    if (c.archive) {
      storeArchive("KKeyvant_KUIDS", *c.archive);
    } else {
      KVKeyChainWrapper::setData(platform::dataFromString("1,2"), "KKeyvant_KUIDS", S, A);
    }
    EXPECT_EQ(PVUserHandler::getKUIDsList(), std::nullopt);
    EXPECT_EQ(handler->getAllSavedUsers(), std::nullopt);
  }
}

TEST_F(RecordsPVUserHandler, SavedUsersFollowTheListWithStandInsForUnreadableRecords) {
  EXPECT_EQ(handler->getAllSavedUsers(), std::nullopt);
  savedUser("1");
  storeUnreadableRecord("3");
  // The list decides both order and size. Account 3 does not decode and account 2 has no record,
  // yet each keeps its place as a bare account with its id and a modePref of -1, so the list never
  // gets shorter than the ids.
  PVUserHandler::storeKUIDsList({"3", "1", "2"});

  const auto users = handler->getAllSavedUsers();

  ASSERT_TRUE(users);
  ASSERT_EQ(users->size(), 3u);
  EXPECT_EQ((*users)[0]->kuid, "3");
  EXPECT_EQ((*users)[0]->userEmail, std::nullopt);
  EXPECT_EQ((*users)[1]->userEmail, "user@kelo.test");
  EXPECT_EQ((*users)[2]->kuid, "2");
  EXPECT_EQ((*users)[2]->modePref, -1);
}

// ---- Sign-in ----

TEST_F(RecordsPVUserHandler, SignInWithoutAnIdWritesNothing) {
  StorageHelper details = signInDetails("1");
  details.kuid.reset();

  EXPECT_FALSE(handler->setUserDataInKeyChain(details, platform::dataFromString("x")));
  EXPECT_FALSE(handler->saveNewUser(details));

  // Covers all keys of the service, so a single item written before the id was checked would make
  // this fail.
  EXPECT_EQ(KVKeyChainWrapper::itemsForService(S), std::nullopt);
}

TEST_F(RecordsPVUserHandler, SignInWritesTheSingleSignOnLayout) {
  // The token data stored is the separate argument, "token-map", and not the accessTokenData
  // inside the details, which would read "token-map-7".
  ASSERT_TRUE(handler->setUserDataInKeyChain(signInDetails("7"), platform::dataFromString("token-map")));

  // Keys containing the id exist once per account, while KKeyvant_U0 and client_id are single
  // items that each sign-in overwrites.
  const struct {
    std::string key;
    std::optional<std::string> expected;
  } appItems[] = {
      {"KKeyvant_U0", "7"},
      {"client_id", kConfiguration.oauthClientID()},
      {S + "_7_client_secret", "secret-7"},
      {S + "_7_refresh_token", "refresh-7"},
      {S + "_7_access_token_dictionary", "token-map"},
      {"KeyvantSSO_7_dcl_location", "us"},
  };
  for (const auto& item : appItems) {
    SCOPED_TRACE(item.key);
    EXPECT_EQ(appText(item.key), item.expected);
  }
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("KeyvantSSO_7_dcl_meta", S, A), (platform::Data{1, 2, 3}));
  // These items carry no id in their key, so they describe only the account that signed in last.
  const struct {
    std::string key;
    std::optional<std::string> expected;
  } defaultItems[] = {
      {"oauth_public_key", "pk-7"},
      {"accounts-server", "https://accounts.kelo.test"},
      {"location", "us"},
      {"client_secret", "secret-7"},
      {"DISPLAY_NAME", "ada7"},
      {"EMAILID", "7@kelo.test"},
      {"Full_Name", "Ada Lovelace"},
      {"KUID", "7"},
  };
  for (const auto& item : defaultItems) {
    SCOPED_TRACE(item.key);
    EXPECT_EQ(defaultText(item.key), item.expected);
  }
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("X-Location-Meta"), (platform::Data{1, 2, 3}));
  EXPECT_EQ(PVUserHandler::getKUIDsList(), std::vector<std::string>{"7"});
  // The entry is positional: display name, email, photo, full name. An empty text holds the
  // photo's place until one is known.
  EXPECT_EQ(
      storedSummary(),
      (PropertyValue::Dictionary{{"7", PropertyValue::Array{"ada7", "7@kelo.test", "", "Ada Lovelace"}}}));
  // Storing the sign-in data does not create the account's record, so until that is saved the id
  // is listed and current without one.
  EXPECT_EQ(recordData("7"), std::nullopt);
}

// Missing texts become nulls so that later positions do not shift. The full name joins both parts
// with a blank, which stays when the last name is absent: "A ".
TEST_F(RecordsPVUserHandler, SignInSummaryKeepsMissingNamesAsNull) {
  StorageHelper details;
  details.kuid = "9";
  details.firstName = "A";

  ASSERT_TRUE(handler->setUserDataInKeyChain(details, platform::Data{}));

  EXPECT_EQ(defaultText("Full_Name"), "A ");
  EXPECT_EQ(storedSummary(),
            (PropertyValue::Dictionary{{"9", PropertyValue::Array{nullptr, nullptr, "", "A "}}}));
}

TEST_F(RecordsPVUserHandler, ASecondSignInIsAppendedAndBecomesCurrent) {
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  ASSERT_TRUE(handler->saveNewUser(signInDetails("2")));

  EXPECT_EQ(PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1", "2"}));
  EXPECT_EQ(appText("KKeyvant_U0"), "2");
  EXPECT_EQ(defaultText("KUID"), "2");
  // The first account's tokens survive the second sign-in because their key contains the id.
  EXPECT_EQ(appText(S + "_1_access_token_dictionary"), "token-map-1");
  const auto summary = storedSummary();
  ASSERT_TRUE(summary);
  EXPECT_EQ(summary->size(), 2u);
  EXPECT_EQ(summary->at("1"), (PropertyValue::Array{"ada1", "1@kelo.test", "", "Ada Lovelace"}));

  // Signing in again must neither add the id twice nor move it to the end.
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  EXPECT_EQ(PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(RecordsPVUserHandler, ASignInWhileTheAccountsListCannotBeReadSavesNothingAndSaysSo) {
  // Runs in a process of its own, because using up the descriptors would also hit everything else
  // in this one. GoogleTest skips DISABLED_ tests in ordinary runs; the pattern selects all of
  // this suite's, so another one added here would run in the child too. The lambda lets the
  // fixture keep pumping while it waits.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("RecordsPVUserHandler.DISABLED_*",
                                                  {std::string(kFloodedAccountsVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above, which runs out of descriptors; skipped when run on its own.
TEST_F(RecordsPVUserHandler, DISABLED_KeepsTheAccountsListWhileItCannotBeRead) {
  // Protects a run that switches disabled tests on by hand: without the variable this process is
  // not meant to be starved.
  if (std::getenv(kFloodedAccountsVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  {
    // The block frees the descriptors at its end; the keychain reads that follow need them again.
    const keyvanttest::ExhaustedDescriptors flood;
    // The list exists but cannot be read. Treating that like a missing list would store just "2"
    // and lose account 1, so the sign-in has to fail before it writes.
    EXPECT_FALSE(handler->saveNewUser(signInDetails("2")));
  }
  EXPECT_EQ(PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1"}));
  EXPECT_EQ(appText("KKeyvant_U0"), "1");
  // The failed attempt leaves nothing in the way, and the same sign-in succeeds once the list can
  // be read.
  ASSERT_TRUE(handler->saveNewUser(signInDetails("2")));
  EXPECT_EQ(PVUserHandler::getKUIDsList(), (std::vector<std::string>{"1", "2"}));
}

TEST_F(RecordsPVUserHandler, AbsentTextsKeepTheirItemsWhileAbsentDataRemovesThem) {
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  StorageHelper details;
  // Only the id and empty token data are set, so each other field shows what an absent value does
  // to the items of the first account.
  details.kuid = "2";
  details.accessTokenData = platform::Data{};

  ASSERT_TRUE(handler->saveNewUser(details));

  // The server address still comes from account 1, since absent text writes nothing. The public
  // key and the location data are deleted, so the key follows the rule for data although the
  // details hold it as text.
  EXPECT_EQ(defaultText("accounts-server"), "https://accounts.kelo.test");
  EXPECT_EQ(defaultText("oauth_public_key"), std::nullopt);
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("X-Location-Meta"), std::nullopt);
  EXPECT_EQ(appText(S + "_2_refresh_token"), std::nullopt);
}

TEST_F(RecordsPVUserHandler, SavingANewUserNeedsItsTokenData) {
  StorageHelper details = signInDetails("1");
  // saveNewUser takes the token data from the details and refuses to go on without it. Empty data,
  // as used in the test above, counts as present.
  details.accessTokenData.reset();
  EXPECT_FALSE(handler->saveNewUser(details));
  EXPECT_EQ(PVUserHandler::getKUIDsList(), std::nullopt);
}

// ---- The summary of an account ----

class RecordsPVUserHandlerSummary : public RecordsPVUserHandler {
 protected:
  // The order matters: the sign-in creates the summary entry, then the record gets its profile and
  // is saved. Setting the current id drops any remembered record, so the read that follows picks
  // up the finished one.
  RecordsPVUserHandlerSummary() {
    handler->saveNewUser(signInDetails("1"));
    user = savedUser("1", "ada@kelo.test");
    user->profile = std::make_shared<keyvant::PVProfile>();
    user->profile->displayName = "Ada";
    user->save();
    handler->setCurrentUserKuid("1");
    handler->getCurrentUser();
  }

  std::shared_ptr<PVUser> user;
};

TEST_F(RecordsPVUserHandlerSummary, RefreshesTheEntryWithOrWithoutAPhoto) {
  handler->updateUserDetails("1", platform::Data{9, 9});
  // The profile's display name fills both the first and the last place, replacing "ada1" and "Ada
  // Lovelace" from the sign-in.
  EXPECT_EQ(storedSummary()->at("1"),
            (PropertyValue::Array{"Ada", "ada@kelo.test", platform::Data{9, 9}, "Ada"}));

  handler->updateUserDetails("1", std::nullopt);
  // Without a photo the entry has three elements, not four with a blank. Readers must go by the
  // size, because the last name moves from index 3 to index 2.
  EXPECT_EQ(storedSummary()->at("1"), (PropertyValue::Array{"Ada", "ada@kelo.test", "Ada"}));
}

// The entry is the named account's, whichever account is current: another's stays as it was.
TEST_F(RecordsPVUserHandlerSummary, RefreshesTheNamedAccountsEntryWhetherOrNotItIsCurrent) {
  handler->saveNewUser(signInDetails("2"));
  savedUser("2", "ravi@kelo.test");
  handler->setCurrentUserKuid("2");
  // Taken before the update, to show that the entry of the current account is not touched by a
  // refresh of account 1.
  const auto current = storedSummary()->at("2");

  handler->updateUserDetails("1", platform::Data{7});

  EXPECT_EQ(storedSummary()->at("1"), (PropertyValue::Array{"Ada", "ada@kelo.test", platform::Data{7}, "Ada"}));
  EXPECT_EQ(storedSummary()->at("2"), current);
}

TEST_F(RecordsPVUserHandlerSummary, MissingProfileAndEmailShowAsUnknown) {
  // Replaces the record from the fixture with one that has neither profile nor email, so all three
  // texts fall back to "Unknown".
  auto bare = std::make_shared<PVUser>("1");
  bare->save();
  handler->getCurrentUser();

  handler->updateUserDetails("1", std::nullopt);

  EXPECT_EQ(storedSummary()->at("1"), (PropertyValue::Array{"Unknown", "Unknown", "Unknown"}));
}

TEST_F(RecordsPVUserHandlerSummary, LeavesTheSummaryAloneWhenItCannotPlaceTheEntry) {
  // Each arrange function replaces the whole summary, so the cases do not build on one another. In
  // the second case the broken entry belongs to account 2, yet it stops the update of account 1 as
  // well.
  const struct {
    const char* name;
    std::string kuid;
    std::function<void()> arrange;
  } cases[] = {
      {"no entry for the account", "1",
       [] {
         storeArchive("KKeyvant_USERDETAILS", PropertyValue::Dictionary{{"2", PropertyValue::Array{}}});
       }},
      {"an entry that is not a list", "1",
       [] {
         storeArchive("KKeyvant_USERDETAILS",
                      PropertyValue::Dictionary{{"1", PropertyValue::Array{}}, {"2", "x"}});
       }},
      // Signed out meanwhile: nothing is written back for it.
      {"no record of the account", "3",
       [] {
         storeArchive("KKeyvant_USERDETAILS",
                      PropertyValue::Dictionary{{"1", PropertyValue::Array{}}, {"3", PropertyValue::Array{}}});
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.arrange();
    const auto before = KVKeyChainWrapper::dataForKey("KKeyvant_USERDETAILS", S, A);
    handler->updateUserDetails(c.kuid, platform::Data{1});
    // Compares the archived bytes, so any change to the item would show, not just one to the named
    // entry.
    EXPECT_EQ(KVKeyChainWrapper::dataForKey("KKeyvant_USERDETAILS", S, A), before);
  }
}

// ---- Launch sync ----

json launchSync(const json& entry) { return {{"launchsync", json::array({entry})}, {"status_code", 200}}; }

TEST_F(RecordsPVUserHandler, LaunchSyncRebuildsTheDeviceAndAccountState) {
  savedUser("1");
  // Fills nearly every field the sync understands, so each assertion below ties one key of the
  // reply to one field. The policies are nested objects that become records of their own.
  const json reply = launchSync({{"device_details",
                                  {{"device_name", "Phone"},
                                   {"device_info", "iPhone 15"},
                                   {"app_version", "3.1"},
                                   {"os_version", "17.2"},
                                   {"apns_mode", "PRD"},
                                   {"device_token", "server-token"},
                                   {"is_primary", true},
                                   {"raw_device_token", "ab12"},
                                   {"secret", "JBSWY3DP"},
                                   {"setup_completed", true}}},
                                 {"user_details",
                                  {{"has_passphrase", true},
                                   {"passphrase_time", 1700000000000},
                                   {"tp_secret_sync", true},
                                   {"has_backup_number", true},
                                   {"restrict_signin", true},
                                   {"mode", 2},
                                   {"bio_type", 1},
                                   {"mode_pref", 2},
                                   {"primary_device_name", "Phone"},
                                   {"new_refresh_token", "rotated"},
                                   {"client_id", "1002.new"}}},
                                 {"policies",
                                  {{"password_policy", {{"min_length", 10}}},
                                   {"mfa_policy", {{"enable", true}, {"allowed_modes", "0,11"}}}}}});

  handler->setLaunchSyncData("1", reply);

  const auto user = handler->getUser("1");
  ASSERT_TRUE(user);
  ASSERT_TRUE(user->device);
  EXPECT_EQ(user->device->deviceName, "Phone");
  EXPECT_EQ(user->device->deviceModel, "iPhone 15");
  EXPECT_EQ(user->device->appVersion, "3.1");
  EXPECT_EQ(user->device->OSVersion, "17.2");
  EXPECT_EQ(user->device->apnsMode, "PRD");
  EXPECT_EQ(user->encryptedDeviceToken(), "server-token");
  EXPECT_TRUE(user->isPrimary());
  EXPECT_EQ(user->APNSToken, "ab12");
  EXPECT_EQ(user->totpSecret, "JBSWY3DP");
  // The reply says setup_completed is true, and isRecovery is its opposite; leaving that key out
  // turns recovery on.
  EXPECT_FALSE(user->isRecovery);
  EXPECT_EQ(user->hasPassphrase, true);
  EXPECT_EQ(user->newPassphraseTime, 1700000000000);
  EXPECT_EQ(user->isTPSyncEnabled, true);
  EXPECT_EQ(user->hasBackupNumber, true);
  EXPECT_TRUE(user->isRestrictSigninEnabled);
  EXPECT_TRUE(user->isPasswordless);
  EXPECT_TRUE(user->isBiometric);
  EXPECT_EQ(user->modePref, 2);
  EXPECT_EQ(user->primaryDeviceName, "Phone");
  EXPECT_EQ(user->refreshToken(), "rotated");
  // The client identifier is not part of the account record. It goes to the item shared by all
  // accounts, so a sync of one account changes it for the others.
  EXPECT_EQ(appText("client_id"), "1002.new");
  EXPECT_EQ(user->passwordPolicy->minLength, 10);
  EXPECT_TRUE(user->mfaPolicy->isBiometricAllowed);
  // The email is not in the reply and comes from the saved record, so the sync edits the account
  // instead of building a new one.
  EXPECT_EQ(user->userEmail, "user@kelo.test");
}

TEST_F(RecordsPVUserHandler, LaunchSyncModeDecidesTheMFAState) {
  // Mode 1 or 2 counts as signed up and 2 also means passwordless. Biometric needs a bio_type of 1
  // or 2, so 3 gives false, and an out-of-range preference such as 5 becomes -1. With mode 0,
  // absent or given as text, all three fields are reset whatever else was sent.
  const struct {
    json details;
    bool passwordless, biometric;
    std::int64_t modePref;
  } cases[] = {
      {{{"mode", 1}, {"mode_pref", 5}, {"bio_type", 2}}, false, true, -1},
      {{{"mode", 1}, {"mode_pref", 1}, {"bio_type", 3}}, false, false, 1},
      {{{"mode", 2}, {"mode_pref", -1}}, true, false, -1},
      {{{"mode", 0}, {"mode_pref", 2}, {"bio_type", 1}}, false, false, -1},
      {{{"mode_pref", 2}, {"bio_type", 1}}, false, false, -1},
      {{{"mode", "1"}, {"mode_pref", 2}}, false, false, -1},
      {{{"mode", 1}, {"mode_pref", "2"}}, false, false, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.details.dump());
    auto user = savedUser("1");
    // Starts from true, true and 0. No row expects all three of these, and none expects a
    // preference of 0, so a field the sync forgot to reset would show.
    user->isPasswordless = true;
    user->isBiometric = true;
    user->modePref = 0;
    user->save();
    handler->setLaunchSyncData("1", launchSync({{"user_details", c.details}}));
    const auto synced = handler->getUser("1");
    EXPECT_EQ(synced->isPasswordless, c.passwordless);
    EXPECT_EQ(synced->isBiometric, c.biometric);
    EXPECT_EQ(synced->modePref, c.modePref);
  }
}

TEST_F(RecordsPVUserHandler, LaunchSyncSkipsWhatIsMissingOrMistyped) {
  auto user = savedUser("1");
  // The old values are chosen so that keeping and clearing look different for each field.
  user->isTPSyncEnabled = true;
  user->newPassphraseTime = 5;
  user->passwordPolicy = std::make_shared<keyvant::PasswordPolicy>(json{{"min_length", 8}});
  user->primaryDeviceName = "Old";
  user->totpSecret = "old";
  user->setRefreshToken("kept");
  user->save();

  handler->setLaunchSyncData(
      "1", launchSync({{"device_details", {{"is_primary", "true"}, {"device_name", 4}}},
                       {"user_details",
                        {{"tp_secret_sync", false}, {"has_passphrase", false}, {"passphrase_time", 9}}},
                       {"policies", {{"password_policy", json::object()}, {"mfa_policy", "x"}}}}));

  const auto synced = handler->getUser("1");
  // Only true is taken over for this flag; the false in the reply does not switch it off.
  EXPECT_EQ(synced->isTPSyncEnabled, true);
  EXPECT_EQ(synced->hasPassphrase, false);
  // The new time of 9 is ignored because has_passphrase is false in the same reply, so the earlier
  // 5 stays.
  EXPECT_EQ(synced->newPassphraseTime, 5);
  // An empty policy object does not replace the stored policy, and a policy that is not an object
  // does not create one.
  EXPECT_EQ(synced->passwordPolicy->minLength, 8);
  EXPECT_FALSE(synced->mfaPolicy);
  // Not all gaps keep the old value: the primary device name and the secret are cleared when the
  // reply has a section for them but leaves them out.
  EXPECT_EQ(synced->primaryDeviceName, std::nullopt);
  EXPECT_EQ(synced->hasBackupNumber, false);
  EXPECT_TRUE(synced->isRecovery);
  EXPECT_EQ(synced->totpSecret, std::nullopt);
  // The mistyped name gives an empty text, not the "---" that PVDevice uses when it reads the
  // server's object itself.
  EXPECT_EQ(synced->device->deviceName, "");
  EXPECT_FALSE(synced->isPrimary());
  EXPECT_EQ(synced->refreshToken(), "kept");
}

TEST_F(RecordsPVUserHandler, LaunchSyncAsksForReauthentication) {
  savedUser("1");
  int posts = 0;
  // Observes only posts sent by this handler. The counter is read straight after each call, so the
  // post has to arrive before setLaunchSyncData returns.
  const auto token = platform::NotificationCenter::defaultCenter().addObserver(
      "isReauth", handler.get(), [&posts](const platform::Notification&) { ++posts; });

  handler->setLaunchSyncData("1", launchSync({{"user_details", {{"is_reauth", false}}}}));
  EXPECT_EQ(posts, 0);
  handler->setLaunchSyncData("1", launchSync({{"user_details", {{"is_reauth", true}}}}));
  EXPECT_EQ(posts, 1);
}

TEST_F(RecordsPVUserHandler, UnusableRepliesChangeNothing) {
  // The fourth reply has a usable first entry followed by a text. The whole list is refused, so
  // that first entry must not be applied either.
  const json replies[] = {
      json::object(),
      json{{"launchsync", json::array()}},
      json{{"launchsync", json::object()}},
      json{{"launchsync", json::array({{{"user_details", {{"mode", 1}}}}, "x"})}},
      json::array(),
  };
  savedUser("1");
  const auto before = recordData("1");
  for (const auto& reply : replies) {
    SCOPED_TRACE(reply.dump());
    handler->setLaunchSyncData("1", reply);
    EXPECT_EQ(recordData("1"), before);
  }
}

TEST_F(RecordsPVUserHandler, AnEmptyEntryStillSavesTheRecord) {
  // Written by hand without blanks after the colons. The encoder puts each key on its own indented
  // line, so finding that layout afterwards proves that the record was saved again although no
  // value changed.
  KVKeyChainWrapper::setData(
      platform::dataFromString(R"({"kuid":"1","isCurrentUser":false,"isBiometric":false,
      "modePref":-1,"isRecovery":false,"isPasswordless":false,"isRestrictSigninEnabled":false,
      "skippedBasicPromotion":false,"skippedSecondaryPromotion":false,"isHelpaSDKSignedIn":false,
      "installedApps":[],"noninstalledApps":[]})"),
      "PVUSER_1", S, E);
  handler->setLaunchSyncData("1", launchSync(json::object()));
  EXPECT_NE(platform::stringFromData(recordData("1").value()).find("\n  \"kuid\": \"1\""), std::string::npos);
}

TEST_F(RecordsPVUserHandler, ALaunchSyncForASignedOutAccountIsDropped) {
  // Every sign-in leaves the legacy id behind; the reply must not resurrect the account from it.
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  KVKeyChainWrapper::removeItemForKey("PVUSER_1", S, E);

  handler->setLaunchSyncData("1", launchSync({{"user_details", {{"mode", 1}}}}));

  EXPECT_EQ(recordData("1"), std::nullopt);
  // Migration deletes this item when it takes an account over, so finding it untouched shows that
  // the dropped reply did not start one.
  EXPECT_EQ(defaultText("KUID"), "1");
}

TEST_F(RecordsPVUserHandler, LaunchSyncForTheCurrentAccount) {
  savedUser("1");
  // No account is current yet, so the reply is dropped, even though exactly one account is saved
  // and could have been guessed.
  handler->setLaunchSyncDataToCurrentUser(launchSync({{"user_details", {{"restrict_signin", true}}}}));
  EXPECT_FALSE(handler->getUser("1")->isRestrictSigninEnabled);

  handler->setCurrentUserKuid("1");
  handler->setLaunchSyncDataToCurrentUser(launchSync({{"user_details", {{"restrict_signin", true}}}}));
  EXPECT_TRUE(handler->getUser("1")->isRestrictSigninEnabled);
}

// ---- Migration of the previous version's account ----

TEST_F(RecordsPVUserHandler, MigratesTheLegacyIdAlone) {
  // The id under the default service is enough to migrate; the other old items are optional and
  // leave empty fields when absent.
  KVKeyChainWrapper::setString("55", "KUID");

  const auto migrated = handler->migrateKeychainData();

  ASSERT_TRUE(migrated);
  EXPECT_EQ(migrated->kuid, "55");
  ASSERT_TRUE(migrated->profile);
  EXPECT_EQ(migrated->profile->displayName, std::nullopt);
  EXPECT_FALSE(migrated->skippedBasicPromotion);
  EXPECT_FALSE(migrated->skippedSecondaryPromotion);
  EXPECT_EQ(migrated->isMigrated, std::nullopt);
  EXPECT_EQ(PVUserHandler::getKUIDsList(), std::vector<std::string>{"55"});
  // The old id is removed as part of the migration, which makes it a one-time step: the second
  // call at the end finds nothing to do.
  EXPECT_EQ(defaultText("KUID"), std::nullopt);
  // Migration lists the account but does not make it current; the caller has to do that.
  EXPECT_EQ(appText("KKeyvant_U0"), std::nullopt);
  EXPECT_TRUE(handler->getUser("55"));
  EXPECT_EQ(utilityState->deviceToken, std::nullopt);
  EXPECT_FALSE(handler->migrateKeychainData());
}

TEST_F(RecordsPVUserHandler, MigratesEveryLegacyItem) {
  // Any one of these flags is enough to mark both promotions as skipped. Each pass sets one to
  // true and the other three to false, so a flag that was not read would fail its own pass.
  const char* flags[] = {"PushSetupCompleted", "QrCodeSetupComplted", "TOTPSetupCompleted",
                         "TouchIdSetupComplted"};
  for (const char* flag : flags) {
    SCOPED_TRACE(flag);
    // Has to be written again in each pass, because the previous migration deleted it.
    KVKeyChainWrapper::setString("55", "KUID");
    KVKeyChainWrapper::setString("https://accounts-pre.kelo.test", "accounts-server");
    KVKeyChainWrapper::setString("Ada", "DISPLAY_NAME");
    KVKeyChainWrapper::setString("ada@kelo.test", "EMAILID");
    KVKeyChainWrapper::setString("beef", "DeviceToken");
    for (const char* other : flags) KVKeyChainWrapper::setBool(other == flag, other);
    // The id is already listed, so this also checks that migrating does not list it twice.
    PVUserHandler::storeKUIDsList({"55"});
    // Removes the record saved by the previous pass. A readable record would stop the migration,
    // and the later passes would test nothing.
    KVKeyChainWrapper::removeItemForKey("PVUSER_55", S, E);

    const auto migrated = handler->migrateKeychainData();

    ASSERT_TRUE(migrated);
    const auto stored = handler->getUser("55");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->baseURL, "https://accounts-pre.kelo.test");
    EXPECT_EQ(stored->profile->displayName, "Ada");
    EXPECT_EQ(stored->userEmail, "ada@kelo.test");
    EXPECT_EQ(stored->APNSToken, "beef");
    EXPECT_TRUE(stored->skippedBasicPromotion);
    EXPECT_TRUE(stored->skippedSecondaryPromotion);
    // The old device token goes to two places, the account's APNSToken and the shared utility
    // state.
    EXPECT_EQ(utilityState->deviceToken, "beef");
    EXPECT_EQ(PVUserHandler::getKUIDsList(), std::vector<std::string>{"55"});
  }
}

TEST_F(RecordsPVUserHandler, MigrationNeverOverwritesALiveRecord) {
  // Each sign-in writes KUID, so the item that starts a migration also exists for accounts in
  // normal use. The readable record is what tells them apart.
  ASSERT_TRUE(handler->saveNewUser(signInDetails("1")));
  auto live = savedUser("1", "live@kelo.test");
  live->modePref = 0;
  live->save();
  const auto before = recordData("1");

  EXPECT_FALSE(handler->migrateKeychainData());

  EXPECT_EQ(recordData("1"), before);
  // The refused migration leaves the id in place as well, so it changes nothing at all for this
  // account.
  EXPECT_EQ(defaultText("KUID"), "1");
}

TEST_F(RecordsPVUserHandler, MigrationReplacesAnUnreadableRecord) {
  KVKeyChainWrapper::setString("1", "KUID");
  // An item that does not decode does not count as a live record. Migration writes over it, and
  // the account becomes readable again.
  storeUnreadableRecord("1");

  const auto migrated = handler->migrateKeychainData();

  ASSERT_TRUE(migrated);
  EXPECT_TRUE(handler->getUser("1"));
}

}  // namespace
