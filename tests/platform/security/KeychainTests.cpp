/*
 * Exercises the keychain's storage rules: duplicates, malformed requests, searching, updating,
 * deleting, damaged databases, threads and injected faults. A typical test adds items through a
 * keychain entitled to two groups, performs one operation, checks its status, and then searches
 * again to see what is really stored. Table tests open a temporary device directory per case,
 * which gives the same keychain object an empty database. Console sinks, faults and the shared
 * keychain's configuration outlive a single call, so tests that set them also undo them.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/security/Keychain.h"
#include "platform/security/RsaKey.h"
#include "platform/sqlite/SqliteConnection.h"
#include "tests/platform/security/KeychainTestItems.h"
#include "tests/support/PlatformFixture.h"

namespace fs = std::filesystem;
namespace sec = platform::security;
using keychaintest::allPasswords;
using keychaintest::kAppGroup;
using keychaintest::kAppGroups;
using keychaintest::kSharedGroup;
using keychaintest::password;
using keychaintest::passwordsFound;
using platform::dataFromString;

namespace {

using Passwords = std::map<std::string, std::string>;

// The fixture has the same name as the class under test, so the tests write sec::Keychain when
// they mean the latter.
class Keychain : public testsupport::PlatformFixture {
 protected:
  // Small keys: these tests are about storage, not key strength.
  static void SetUpTestSuite() { keys = sec::RsaKey::generatePair(512).value(); }
  static void TearDownTestSuite() { keys = {}; }

  // Leaves the key class and type unset, as the keychain derives them from the reference. A null
  // value gives a key item with no key, which the malformed cases use.
  static sec::KeychainItem key(const std::string& tag, const std::shared_ptr<sec::RsaKey>& value) {
    sec::KeychainItem item;
    item.itemClass = sec::ItemClass::key;
    item.applicationTag = dataFromString(tag);
    item.valueRef = value;
    return item;
  }

  // Static, so the pair is generated once for the suite and shared by its tests.
  static inline sec::RsaKeyPair keys;
  // The app's own group comes first and is therefore where items without a group are stored.
  sec::Keychain keychain{kAppGroups};
};

// For passwords, class, service, account and group decide identity; for keys, the tag and key
// class do. The label does not count, so two items differing in label and value still collide.
TEST_F(Keychain, AddFindsDuplicatesByEachClassPrimaryKey) {
  auto labelled = [](sec::KeychainItem item, const std::string& label) {
    item.label = label;
    return item;
  };
  auto ofClass = [](sec::KeychainItem item, sec::ItemClass itemClass) {
    item.itemClass = itemClass;
    return item;
  };
  // Clears the account altogether, to compare an absent account with an empty one.
  sec::KeychainItem noAccount = password("svc", "", "v");
  noAccount.account.reset();
  const struct {
    const char* name;
    sec::KeychainItem first;
    sec::KeychainItem second;
    sec::OSStatus expected;
  } cases[] = {
      {"same service, account and group", password("svc", "acct", "1"), password("svc", "acct", "2"),
       sec::errSecDuplicateItem},
      {"default group named", password("svc", "acct", "1"), password("svc", "acct", "2", kAppGroup),
       sec::errSecDuplicateItem},
      {"absent account is the empty one", password("svc", "", "1"), noAccount, sec::errSecDuplicateItem},
      {"other attributes differ", labelled(password("svc", "acct", "1"), "a"),
       labelled(password("svc", "acct", "2"), "b"), sec::errSecDuplicateItem},
      {"another account", password("svc", "acct", "1"), password("svc", "other", "2"), sec::errSecSuccess},
      {"another service", password("svc", "acct", "1"), password("other", "acct", "2"), sec::errSecSuccess},
      {"another group", password("svc", "acct", "1"), password("svc", "acct", "2", kSharedGroup),
       sec::errSecSuccess},
      {"another class", password("svc", "acct", "1"),
       ofClass(password("svc", "acct", "2"), sec::ItemClass::internetPassword), sec::errSecSuccess},
      {"same tag and key class", key("tag", keys.privateKey), key("tag", keys.privateKey),
       sec::errSecDuplicateItem},
      {"same tag, other key class", key("tag", keys.privateKey), key("tag", keys.publicKey),
       sec::errSecSuccess},
      {"other tag", key("tag", keys.privateKey), key("other", keys.privateKey), sec::errSecSuccess},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Redirects storage to an empty directory until the end of this case, so an item from one case
    // cannot be a duplicate in the next.
    platform::TemporaryDeviceDirectory device;
    ASSERT_EQ(keychain.add(c.first), sec::errSecSuccess);
    EXPECT_EQ(keychain.add(c.second), c.expected);

    // With no group named, this can match both items in the "another group" case. The oldest comes
    // first, so index 0 is still the first item.
    sec::KeychainQuery first(c.first);
    first.returnData = true;
    std::vector<sec::KeychainItem> found;
    ASSERT_EQ(keychain.copyMatching(first, &found), sec::errSecSuccess);
    // Key items were added by reference and have no value data to compare with.
    if (!c.first.valueRef) {
      EXPECT_EQ(found.at(0).valueData, c.first.valueData) << "the first item was overwritten";
    }
  }
}

// Each request below has one defect and must be answered with errSecParam.
TEST_F(Keychain, RejectsMalformedRequestsAndStoresNothing) {
  auto withoutClass = password("svc", "acct", "v");
  withoutClass.itemClass.reset();
  auto keyWithoutKey = key("tag", nullptr);
  // The bytes are a valid private key, but nothing says which class of key they are.
  auto keyDataWithoutClass = key("tag", nullptr);
  keyDataWithoutClass.valueData = keys.privateKey->externalRepresentation();
  // States the class, so that the unusable bytes are the one thing wrong.
  auto keyWithGarbage = keyDataWithoutClass;
  keyWithGarbage.keyClass = sec::KeyClass::privateKey;
  keyWithGarbage.valueData = dataFromString("not a key");
  // Refused although the data and the reference describe the same key.
  auto keyWithDataAndRef = key("tag", keys.privateKey);
  keyWithDataAndRef.valueData = keys.privateKey->externalRepresentation();
  // A private key labelled public: the stated class must agree with the reference.
  auto keyClassContradicted = key("tag", keys.privateKey);
  keyClassContradicted.keyClass = sec::KeyClass::publicKey;
  auto passwordWithRef = password("svc", "acct", "v");
  passwordWithRef.valueRef = keys.privateKey;
  sec::KeychainQuery noClass;
  sec::KeychainQuery passwords = allPasswords();
  // Used as the changes of an update on generic passwords; an item cannot change class.
  sec::KeychainItem otherClass;
  otherClass.itemClass = sec::ItemClass::certificate;
  sec::KeychainItem keyClassOnly;
  keyClassOnly.keyClass = sec::KeyClass::publicKey;
  sec::KeychainQuery keysQuery;
  keysQuery.itemClass = sec::ItemClass::key;

  const struct {
    const char* name;
    // The lambdas capture by reference, so the items above must stay alive until the loop has
    // called them.
    std::function<sec::OSStatus()> call;
  } cases[] = {
      {"add without a class", [&] { return keychain.add(withoutClass); }},
      {"add a key item without its key", [&] { return keychain.add(keyWithoutKey); }},
      {"add key data of no stated class", [&] { return keychain.add(keyDataWithoutClass); }},
      {"add key data that is no key", [&] { return keychain.add(keyWithGarbage); }},
      {"add a key by data and by reference", [&] { return keychain.add(keyWithDataAndRef); }},
      {"add a key under the other key class", [&] { return keychain.add(keyClassContradicted); }},
      {"add a password holding a key", [&] { return keychain.add(passwordWithRef); }},
      {"search without a class", [&] { return keychain.copyMatching(noClass); }},
      {"update without a class", [&] { return keychain.update(noClass, password("s", "a", "v")); }},
      {"update into another class", [&] { return keychain.update(passwords, otherClass); }},
      {"update with nothing to set", [&] { return keychain.update(passwords, sec::KeychainItem()); }},
      {"update a key's class without its key", [&] { return keychain.update(keysQuery, keyClassOnly); }},
      {"delete without a class", [&] { return keychain.remove(noClass); }},
  };
  // The keychain is empty here, yet updates and deletes answer errSecParam and not
  // errSecItemNotFound, so the request is judged before the lack of a match is reported.
  for (const auto& c : cases) EXPECT_EQ(c.call(), sec::errSecParam) << c.name;

  // These are the two classes the refused adds named, so anything they had stored would be found
  // here.
  for (auto itemClass : {sec::ItemClass::genericPassword, sec::ItemClass::key}) {
    sec::KeychainQuery any;
    any.itemClass = itemClass;
    EXPECT_EQ(keychain.copyMatching(any), sec::errSecItemNotFound);
  }
}

TEST_F(Keychain, MatchLimitPicksTheOldestOrEveryMatch) {
  // The order of adding is what the checks below rely on.
  for (const char* account : {"a", "b", "c"}) ASSERT_EQ(keychain.add(password("svc", account, account)), 0);
  ASSERT_EQ(keychain.add(password("elsewhere", "d", "d")), 0);

  auto query = allPasswords();
  query.service = "svc";
  std::vector<sec::KeychainItem> found;
  ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
  ASSERT_EQ(found.size(), 3U);
  // Account i must be the letter 'a' + i, so 'a', 'b', 'c' for 0 to 2: results come back in the
  // order they were added.
  for (std::size_t i = 0; i < found.size(); ++i) EXPECT_EQ(found[i].account, std::string(1, char('a' + i)));

  query.matchLimit = sec::MatchLimit::one;
  // The vector still holds three items from the search before; one afterwards shows that a search
  // replaces its contents and does not append.
  ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].account, "a");

  // Without a return flag a search only answers whether something matches.
  sec::KeychainQuery exists;
  exists.itemClass = sec::ItemClass::genericPassword;
  exists.account = "b";
  EXPECT_EQ(keychain.copyMatching(exists, &found), sec::errSecSuccess);
  EXPECT_TRUE(found.empty());

  // Puts two blank items in the vector, to show that a search finding nothing empties it as well.
  found.resize(2);
  query.service = "missing";
  EXPECT_EQ(keychain.copyMatching(query, &found), sec::errSecItemNotFound);
  EXPECT_TRUE(found.empty());
}

TEST_F(Keychain, ReturnsOnlyWhatTheQueryAsksFor) {
  ASSERT_EQ(keychain.add(password("svc", "acct", "secret")), 0);
  ASSERT_EQ(keychain.add(key("tag", keys.privateKey)), 0);
  const struct {
    sec::ItemClass itemClass;
    // One flag per kind of result, followed below by a check that exactly the requested kinds are
    // filled in.
    bool data, attributes, ref;
  } cases[] = {
      {sec::ItemClass::genericPassword, true, false, false},
      {sec::ItemClass::genericPassword, false, true, false},
      {sec::ItemClass::key, false, false, true},
      {sec::ItemClass::key, true, true, true},
  };
  for (const auto& c : cases) {
    sec::KeychainQuery query;
    query.itemClass = c.itemClass;
    query.returnData = c.data;
    query.returnAttributes = c.attributes;
    query.returnRef = c.ref;
    std::vector<sec::KeychainItem> found;
    ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(found[0].valueData.has_value(), c.data);
    // The class is itself an attribute, so it is absent when attributes were not asked for, even
    // though the query named it.
    EXPECT_EQ(found[0].itemClass.has_value(), c.attributes);
    EXPECT_EQ(found[0].valueRef != nullptr, c.ref);
  }
}

TEST_F(Keychain, AttributesComeBackAsStoredAndDeleteTheirItem) {
  // The length is explicit because the text starts with a zero byte: one zero, five letters and
  // 0xff make 7. Without it the string would end before its first character.
  auto full = password("svc", "acct", std::string("\0bytes\xff", 7), kSharedGroup);
  full.generic = platform::Data{0, 1, 0, 255};
  full.label = "Label ✓";
  full.accessible = sec::Accessibility::afterFirstUnlockThisDeviceOnly;
  auto minimal = password("", "", "");
  minimal.service.reset();
  minimal.account.reset();
  // What the keychain fills in for the bare item: empty service and account, its first group, and
  // whenUnlocked.
  auto storedMinimal = minimal;
  storedMinimal.service = "";
  storedMinimal.account = "";
  storedMinimal.accessGroup = kAppGroup;
  storedMinimal.accessible = sec::Accessibility::whenUnlocked;
  auto keyItem = key("device-key", keys.privateKey);
  keyItem.label = "device";
  // Class and type were never set on the added key; they are worked out from the reference.
  auto storedKey = keyItem;
  storedKey.valueRef = nullptr;
  storedKey.keyClass = sec::KeyClass::privateKey;
  storedKey.keyType = sec::KeyType::rsa;
  storedKey.accessGroup = kAppGroup;
  storedKey.accessible = sec::Accessibility::whenUnlocked;

  const struct {
    const char* name;
    sec::KeychainItem added;
    // Typed as attributes only, so the values and key references of the items assigned here are
    // cut off and take no part in the comparison.
    sec::KeychainAttributes stored;
  } cases[] = {
      {"every attribute set", full, full},
      {"defaults filled in", minimal, storedMinimal},
      {"a key", keyItem, storedKey},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TemporaryDeviceDirectory device;
    ASSERT_EQ(keychain.add(c.added), sec::errSecSuccess);
    // A bystander that the delete at the end of the case must not touch.
    ASSERT_EQ(keychain.add(password("sibling", "sibling", "kept")), sec::errSecSuccess);

    sec::KeychainQuery query;
    query.itemClass = c.added.itemClass;
    query.matchLimit = sec::MatchLimit::all;
    query.returnAttributes = true;
    query.returnData = true;
    // Keeps the sibling out of the result. The bare item is found by its stored empty service; for
    // the key no service is set, and the class alone excludes the sibling.
    query.service = c.stored.service;
    std::vector<sec::KeychainItem> found;
    ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
    ASSERT_EQ(found.size(), 1U);
    EXPECT_EQ(static_cast<const sec::KeychainAttributes&>(found[0]), c.stored);
    if (!c.added.valueRef) {
      EXPECT_EQ(found[0].valueData, c.added.valueData);
    }

    // Attributes returned by a search can be turned straight back into a query for that same item.
    EXPECT_EQ(keychain.remove(sec::KeychainQuery(found[0])), sec::errSecSuccess);
    EXPECT_EQ(keychain.copyMatching(sec::KeychainQuery(found[0])), sec::errSecItemNotFound);
    EXPECT_EQ(passwordsFound(keychain), (Passwords{{"sibling", "kept"}}));
  }
}

// Each case updates the same two seeded items and then compares everything left, so a failed
// update must show no partial change.
TEST_F(Keychain, UpdateStatusesAndWhatIsLeft) {
  auto accountIs = [](const std::string& account) {
    sec::KeychainQuery query;
    query.itemClass = sec::ItemClass::genericPassword;
    query.account = account;
    return query;
  };
  auto serviceIs = [](const std::string& service) {
    sec::KeychainQuery query;
    query.itemClass = sec::ItemClass::genericPassword;
    query.service = service;
    return query;
  };
  // Builds an item with just the given attribute set; what stays unset is left alone by the
  // update.
  auto setting = [](const std::function<void(sec::KeychainItem&)>& change) {
    sec::KeychainItem changes;
    change(changes);
    return changes;
  };
  const auto newValue = setting([](auto& c) { c.valueData = dataFromString("new"); });
  const Passwords seeded{{"a", "1"}, {"b", "2"}};
  const struct {
    const char* name;
    sec::KeychainQuery query;
    sec::KeychainItem changes;
    sec::OSStatus expected;
    // The expected accounts and values after the update. Renaming "b" to "c" keeps its value "2",
    // while renaming it to "a" collides and leaves both items as seeded.
    Passwords left;
  } cases[] = {
      {"one item's value", accountIs("a"), newValue, sec::errSecSuccess, {{"a", "new"}, {"b", "2"}}},
      {"every match", serviceIs("svc"), newValue, sec::errSecSuccess, {{"a", "new"}, {"b", "new"}}},
      {"a new account",
       accountIs("b"),
       setting([](auto& c) { c.account = "c"; }),
       sec::errSecSuccess,
       {{"a", "1"}, {"c", "2"}}},
      {"nothing matches", accountIs("z"), newValue, sec::errSecItemNotFound, seeded},
      {"onto another item's key", accountIs("b"), setting([](auto& c) { c.account = "a"; }),
       sec::errSecDuplicateItem, seeded},
      {"into a group not ours", accountIs("a"), setting([](auto& c) { c.accessGroup = "TEAM.other"; }),
       sec::errSecMissingEntitlement, seeded},
      {"searching a group not ours",
       [&] {
         // Built in a lambda called on the spot, since the query needs a group on top of what
         // accountIs() sets.
         auto query = accountIs("a");
         query.accessGroup = "TEAM.other";
         return query;
       }(),
       newValue, sec::errSecMissingEntitlement, seeded},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    platform::TemporaryDeviceDirectory device;
    // Both items share one service, so the "every match" case reaches them together and the
    // account queries reach one.
    for (const auto& [account, value] : seeded) ASSERT_EQ(keychain.add(password("svc", account, value)), 0);
    EXPECT_EQ(keychain.update(c.query, c.changes), c.expected);
    EXPECT_EQ(passwordsFound(keychain), c.left);
  }
}

TEST_F(Keychain, UpdateReplacesAKeyByReference) {
  const auto other = sec::RsaKey::generatePair(512).value();
  ASSERT_EQ(keychain.add(key("tag", keys.privateKey)), sec::errSecSuccess);
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::key;
  query.applicationTag = dataFromString("tag");
  sec::KeychainItem changes;
  // Supplies a new key and no tag or class; the item is still found by its old tag afterwards.
  changes.valueRef = other.privateKey;
  ASSERT_EQ(keychain.update(query, changes), sec::errSecSuccess);

  query.returnRef = true;
  std::vector<sec::KeychainItem> found;
  ASSERT_EQ(keychain.copyMatching(query, &found), sec::errSecSuccess);
  const platform::Data digest(20, 7);
  auto signature = found.at(0).valueRef->rawSign(digest);
  ASSERT_TRUE(signature.has_value());
  // Verifying with the second pair's public key proves the replacement: a signature made by the
  // original private key would not pass.
  EXPECT_TRUE(other.publicKey->rawVerify(digest, *signature));
}

TEST_F(Keychain, DeleteRemovesEveryMatch) {
  for (const char* account : {"a", "b"}) ASSERT_EQ(keychain.add(password("svc", account, "v")), 0);
  ASSERT_EQ(keychain.add(password("other", "c", "v")), 0);
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::genericPassword;
  query.service = "svc";
  EXPECT_EQ(keychain.remove(query), sec::errSecSuccess);
  EXPECT_EQ(passwordsFound(keychain), (Passwords{{"c", "v"}}));
  // A repeated delete finds nothing and says so, unlike a repeated removeAll.
  EXPECT_EQ(keychain.remove(query), sec::errSecItemNotFound);
}

TEST_F(Keychain, RemoveAllClearsEveryClassInTheCallersGroupsOnly) {
  // Holds a group that the fixture's keychain lacks, so its item must survive the clearing.
  const sec::Keychain stranger({"TEAM.group.stranger"});
  ASSERT_EQ(stranger.add(password("svc", "acct", "stranger's")), 0);
  // Keys are missing from this list because they need a reference, and are added separately below.
  const sec::ItemClass classes[] = {sec::ItemClass::genericPassword, sec::ItemClass::internetPassword,
                                    sec::ItemClass::certificate, sec::ItemClass::identity};
  for (auto itemClass : classes) {
    // Service, account and group are the same each time; the class alone keeps these from being
    // duplicates. They go to the shared group while the key goes to the default one, so both
    // groups have something to clear.
    auto item = password("svc", "acct", "v", kSharedGroup);
    item.itemClass = itemClass;
    ASSERT_EQ(keychain.add(item), sec::errSecSuccess);
  }
  ASSERT_EQ(keychain.add(key("tag", keys.privateKey)), sec::errSecSuccess);

  EXPECT_EQ(keychain.removeAll(), sec::errSecSuccess);
  for (auto itemClass : {sec::ItemClass::genericPassword, sec::ItemClass::internetPassword,
                         sec::ItemClass::certificate, sec::ItemClass::identity, sec::ItemClass::key}) {
    sec::KeychainQuery any;
    any.itemClass = itemClass;
    EXPECT_EQ(keychain.copyMatching(any), sec::errSecItemNotFound);
  }
  EXPECT_EQ(passwordsFound(stranger), (Passwords{{"acct", "stranger's"}}));
  // Clearing an already empty keychain counts as success.
  EXPECT_EQ(keychain.removeAll(), sec::errSecSuccess);
}

TEST_F(Keychain, ItemsSurviveAReinstallAndFollowTheDeviceDirectory) {
  ASSERT_EQ(keychain.add(password("svc", "acct", "kept")), 0);
  platform::DeviceDirectory::reinstallApp();
  // A new object, so the item must come from storage and not from anything the first one
  // remembers.
  const sec::Keychain afterReinstall(kAppGroups);
  EXPECT_EQ(passwordsFound(afterReinstall), (Passwords{{"acct", "kept"}}));
  {
    // The same keychain object now sees an empty device: the database location follows the current
    // directory rather than being fixed at construction. Leaving the scope brings the item back.
    platform::TemporaryDeviceDirectory otherDevice;
    EXPECT_EQ(afterReinstall.copyMatching(allPasswords()), sec::errSecItemNotFound);
  }
  EXPECT_EQ(passwordsFound(afterReinstall), (Passwords{{"acct", "kept"}}));
}

TEST_F(Keychain, AnUnreadableDatabaseIsSetAsideUntouchedAndAFreshOneTakesItsPlace) {
  std::vector<std::string> console;
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  const fs::path database = platform::DeviceDirectory::keychainDatabase();
  // Twice: a second set-aside database keeps the first.
  const std::string garbage[] = {std::string(4096, 'x'), std::string(100, 'y')};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // The expected name of the set-aside copy: ".unreadable" first, then ".unreadable-2" because
    // the first name is taken.
    const fs::path aside = database.string() + (round == 0 ? ".unreadable" : ".unreadable-2");
    // In the second round this overwrites the working database made in the first, so the item "v0"
    // is lost with it.
    ASSERT_TRUE(platform::AtomicFile::write(database, garbage[round]));
    console.clear();

    // The first access meets the damaged file and answers like an empty keychain, not with an
    // error.
    EXPECT_EQ(keychain.copyMatching(allPasswords()), sec::errSecItemNotFound);
    EXPECT_EQ(platform::AtomicFile::read(aside, platform::AtomicFile::kDocumentBytes), garbage[round]);
    // Exactly one line: later accesses go to the fresh database and have nothing to report.
    ASSERT_EQ(console.size(), 1U);
    EXPECT_NE(console[0].find("cannot be read; it is set aside as " + aside.string()), std::string::npos)
        << console[0];
    ASSERT_EQ(keychain.add(password("svc", "acct", "v" + std::to_string(round))), sec::errSecSuccess);
    EXPECT_EQ(passwordsFound(keychain), (Passwords{{"acct", "v" + std::to_string(round)}}));
  }
  // Checked after both rounds, to show that setting aside the second file did not overwrite the
  // first.
  EXPECT_EQ(
      platform::AtomicFile::read(database.string() + ".unreadable", platform::AtomicFile::kDocumentBytes),
      garbage[0]);
  // The sink writes to a local vector, so it is removed before that vector goes away.
  platform::Console::setSink({});
}

TEST_F(Keychain, ADatabaseOfAnotherLayoutIsLeftAlone) {
  {
    // The inner scope closes this connection before the keychain opens the same file.
    auto connection = platform::sqlite::SqliteConnection::open(platform::DeviceDirectory::keychainDatabase(),
                                                               std::chrono::seconds(1));
    // user_version is a number SQLite keeps for the application. Setting it gives a perfectly
    // readable database whose layout the keychain does not accept.
    ASSERT_TRUE(connection && connection->execute("PRAGMA user_version = 7"));
  }
  // Reads and writes both fail with an I/O status. Replacing the file is reserved for databases
  // that cannot be read, so data in another layout stays in place.
  EXPECT_EQ(keychain.add(password("svc", "acct", "v")), sec::errSecIO);
  EXPECT_EQ(keychain.copyMatching(allPasswords()), sec::errSecIO);
  EXPECT_FALSE(fs::exists(platform::DeviceDirectory::keychainDatabase().string() + ".unreadable"));
}

TEST_F(Keychain, ThreadsFindingTheDatabaseUnreadableTogetherSetItAsideOnceAndLoseNothing) {
  const fs::path database = platform::DeviceDirectory::keychainDatabase();
  ASSERT_TRUE(platform::AtomicFile::write(database, std::string(4096, 'x')));
  std::vector<std::thread> writers;
  std::atomic<int> added = 0;
  for (int t = 0; t < 4; ++t) {
    // The thread number is copied because the loop variable moves on; the rest is shared by
    // reference and outlives the threads, which are joined below.
    writers.emplace_back([&, t] {
      if (keychain.add(password("svc", "thread" + std::to_string(t), "v")) == sec::errSecSuccess) ++added;
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(added, 4);
  // Had a thread set aside a database another had already replaced, that other thread's item would
  // be gone and the count below 4.
  EXPECT_EQ(passwordsFound(keychain).size(), 4U);
  EXPECT_TRUE(fs::exists(database.string() + ".unreadable"));
  // A second copy would mean that a fresh database had been mistaken for the damaged one.
  EXPECT_FALSE(fs::exists(database.string() + ".unreadable-2"));
}

// For tests of the shared keychain, whose configuration is process-wide and must not reach the
// next test, even when an assertion ends this one early.
class KeychainShared : public testsupport::PlatformFixture {
 protected:
  ~KeychainShared() override { sec::Keychain::reset(); }
};

TEST_F(KeychainShared, IsEntitledToNothingUntilConfigured) {
  // With no groups there is nowhere to put an item, so the add is refused.
  EXPECT_EQ(sec::Keychain::shared()->add(password("svc", "acct", "v")), sec::errSecMissingEntitlement);

  sec::Keychain::configure(kAppGroups);
  EXPECT_EQ(sec::Keychain::shared()->accessGroups(), kAppGroups);
  ASSERT_EQ(sec::Keychain::shared()->add(password("svc", "acct", "v")), sec::errSecSuccess);
  EXPECT_EQ(passwordsFound(*sec::Keychain::shared()), (Passwords{{"acct", "v"}}));

  sec::Keychain::reset();
  // A search behaves differently from an add here: over no groups it simply finds nothing, though
  // the item was found a moment ago.
  EXPECT_EQ(sec::Keychain::shared()->copyMatching(allPasswords()), sec::errSecItemNotFound);
}

TEST_F(Keychain, ModifyDataHandsOverTheStoredDataAndStoresTheAnswer) {
  // Names the second group rather than the default, so the check at the end can tell that a new
  // item took its group from the query.
  sec::KeychainQuery item = allPasswords(kSharedGroup);
  item.service = "svc";
  item.account = "acct";
  // Records what each callback was given, with nullopt for no stored item.
  std::vector<std::optional<std::string>> seen;
  const auto appending = [&seen](const std::string& text) {
    // The text is copied because the returned lambda outlives this call, while the record is
    // shared by reference.
    return [&seen, text](const std::optional<platform::Data>& current) -> std::optional<platform::Data> {
      seen.push_back(current ? std::optional(platform::stringFromData(*current)) : std::nullopt);
      return dataFromString(platform::stringFromData(current.value_or(platform::Data())) + text);
    };
  };
  const auto declining =
      [&seen](const std::optional<platform::Data>& current) -> std::optional<platform::Data> {
    seen.push_back(current ? std::optional(platform::stringFromData(*current)) : std::nullopt);
    // Answering nullopt means leave things as they are, and still counts as success.
    return std::nullopt;
  };

  // Declined with nothing stored: still nothing.
  EXPECT_EQ(keychain.modifyData(item, sec::Accessibility::afterFirstUnlock, declining), sec::errSecSuccess);
  EXPECT_EQ(keychain.copyMatching(item), sec::errSecItemNotFound);
  // A new item takes the query's attributes and the accessibility asked for.
  ASSERT_EQ(keychain.modifyData(item, sec::Accessibility::afterFirstUnlock, appending("a")),
            sec::errSecSuccess);
  // An existing one keeps its own.
  ASSERT_EQ(keychain.modifyData(item, sec::Accessibility::whenUnlocked, appending("b")), sec::errSecSuccess);
  EXPECT_EQ(keychain.modifyData(item, sec::Accessibility::whenUnlocked, declining), sec::errSecSuccess);
  // In call order: declining and appending "a" both met no item, appending "b" met "a", and the
  // last decline met "ab".
  EXPECT_EQ(seen, (std::vector<std::optional<std::string>>{std::nullopt, std::nullopt, "a", "ab"}));
  std::vector<sec::KeychainItem> found;
  ASSERT_EQ(keychain.copyMatching(item, &found), sec::errSecSuccess);
  ASSERT_EQ(found.size(), 1U);
  EXPECT_EQ(found[0].valueData, dataFromString("ab"));
  EXPECT_EQ(found[0].accessGroup, kSharedGroup);
  // The accessibility from creation stands, although the later calls asked for whenUnlocked.
  EXPECT_EQ(found[0].accessible, sec::Accessibility::afterFirstUnlock);

  seen.clear();
  // Three requests that must be refused before the callback runs: a key query, a query without a
  // class, and one for a group the keychain does not hold.
  sec::KeychainQuery keyItem;
  keyItem.itemClass = sec::ItemClass::key;
  sec::KeychainQuery foreign = item;
  foreign.accessGroup = "TEAM.someone.else";
  EXPECT_EQ(keychain.modifyData(keyItem, sec::Accessibility::whenUnlocked, appending("c")), sec::errSecParam);
  EXPECT_EQ(keychain.modifyData(sec::KeychainQuery{}, sec::Accessibility::whenUnlocked, appending("c")),
            sec::errSecParam);
  EXPECT_EQ(keychain.modifyData(foreign, sec::Accessibility::whenUnlocked, appending("c")),
            sec::errSecMissingEntitlement);
  EXPECT_TRUE(seen.empty());
}

// Reading and writing must be one indivisible step. If two threads could both read 4, both would
// store 5 and an increment would vanish.
TEST_F(Keychain, ThreadsModifyingOneItemLoseNoChange) {
  sec::KeychainQuery counter = allPasswords();
  counter.service = "svc";
  counter.account = "counter";
  const auto increment = [](const std::optional<platform::Data>& current) -> std::optional<platform::Data> {
    // A missing item counts as 0, so whichever thread comes first creates the counter.
    const int value = current ? std::stoi(platform::stringFromData(*current)) : 0;
    return dataFromString(std::to_string(value + 1));
  };
  constexpr int kThreads = 3;
  constexpr int kIncrements = 15;
  std::vector<std::thread> writers;
  std::atomic<int> failures = 0;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&] {
      for (int i = 0; i < kIncrements; ++i) {
        if (keychain.modifyData(counter, sec::Accessibility::afterFirstUnlock, increment) !=
            sec::errSecSuccess)
          ++failures;
      }
    });
  }
  for (auto& writer : writers) writer.join();
  EXPECT_EQ(failures, 0);
  // Three threads of 15 increments must give 45; a lower number means a lost change.
  EXPECT_EQ(passwordsFound(keychain), (Passwords{{"counter", std::to_string(kThreads * kIncrements)}}));
}

TEST_F(Keychain, AWriteFaultFailsOnlyTheWritesItRefusesUntilCleared) {
  // Clears the fault on every way out of the test, including an assertion that returns early.
  struct FaultCleared {
    ~FaultCleared() { sec::Keychain::setWriteFault({}); }
  } cleared;
  ASSERT_EQ(keychain.add(password("svc", "kept", "1")), sec::errSecSuccess);
  ASSERT_EQ(keychain.add(password("svc", "refused", "1")), sec::errSecSuccess);
  // Receives the attributes of the item being written; success lets the write through, any other
  // status becomes its result.
  sec::Keychain::setWriteFault([](const sec::KeychainAttributes& item) {
    return item.account == "refused" ? sec::errSecIO : sec::errSecSuccess;
  });
  sec::KeychainQuery refused = allPasswords();
  refused.account = "refused";
  sec::KeychainItem changed;
  changed.valueData = dataFromString("2");

  EXPECT_EQ(keychain.update(refused, changed), sec::errSecIO);
  // Uses the other group so that the add is no duplicate and the fault is the reason it fails.
  EXPECT_EQ(keychain.add(password("svc", "refused", "3", kSharedGroup)), sec::errSecIO);
  sec::KeychainQuery kept = allPasswords();
  kept.account = "kept";
  EXPECT_EQ(keychain.update(kept, changed), sec::errSecSuccess);
  // "refused" still reads "1": neither the update nor the add was stored. The item in the other
  // group would have shown as "3", since the later find wins in this map.
  EXPECT_EQ(passwordsFound(keychain), (Passwords{{"kept", "2"}, {"refused", "1"}}));

  sec::Keychain::setWriteFault({});
  EXPECT_EQ(keychain.update(refused, changed), sec::errSecSuccess);
  EXPECT_EQ(passwordsFound(keychain), (Passwords{{"kept", "2"}, {"refused", "2"}}));
}

TEST_F(Keychain, AReadFaultFailsOnlyTheSearchesItRefuses) {
  struct FaultCleared {
    ~FaultCleared() { sec::Keychain::setReadFault({}); }
  } cleared;
  ASSERT_EQ(keychain.add(password("svc", "kept", "1")), sec::errSecSuccess);
  ASSERT_EQ(keychain.add(password("svc", "refused", "1")), sec::errSecSuccess);
  // Receives the query's attributes, not those of stored items, so a search that names no account
  // passes even if it would return the refused item.
  sec::Keychain::setReadFault([](const sec::KeychainAttributes& query) {
    return query.account == "refused" ? sec::errSecIO : sec::errSecSuccess;
  });
  sec::KeychainQuery refused = allPasswords();
  refused.account = "refused";
  sec::KeychainQuery kept = allPasswords();
  kept.account = "kept";

  EXPECT_EQ(keychain.copyMatching(refused), sec::errSecIO);
  EXPECT_EQ(keychain.copyMatching(kept), sec::errSecSuccess);
  // Writes go through: the fault is for what searches answer.
  sec::KeychainItem changed;
  changed.valueData = dataFromString("2");
  EXPECT_EQ(keychain.update(refused, changed), sec::errSecSuccess);

  sec::Keychain::setReadFault({});
  // "2" shows that the update made while the fault was set really reached storage.
  EXPECT_EQ(passwordsFound(keychain), (Passwords{{"kept", "1"}, {"refused", "2"}}));
}

TEST_F(Keychain, AWriteFaultRefusesAModificationBeforeItReads) {
  struct FaultCleared {
    ~FaultCleared() { sec::Keychain::setWriteFault({}); }
  } cleared;
  // Refuses whatever is written, so the result cannot depend on the item.
  sec::Keychain::setWriteFault([](const sec::KeychainAttributes&) { return sec::errSecIO; });
  sec::KeychainQuery item = allPasswords();
  item.service = "svc";
  item.account = "acct";
  bool asked = false;
  EXPECT_EQ(keychain.modifyData(item, sec::Accessibility::whenUnlocked,
                                [&asked](const auto&) {
                                  asked = true;
                                  return std::optional(dataFromString("v"));
                                }),
            sec::errSecIO);
  // The refusal comes before the callback, so a caller's function with side effects has not run
  // when the write is turned down.
  EXPECT_FALSE(asked);
  // Searches are not affected by a write fault, so this answer shows that nothing was stored.
  EXPECT_EQ(keychain.copyMatching(item), sec::errSecItemNotFound);
}

}  // namespace
