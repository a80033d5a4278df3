/*
 * Exercises a key/value layer over the platform keychain, both its static calls and the buffered
 * Store built on them. The static tests write through the wrapper and check the result through it
 * or through storedPasswords, which asks the keychain directly and so also shows groups and
 * accessibility. The Store tests follow a value from the pending buffer into the keychain, with
 * synchronize as the step between. The tests share the service names "svc" and "other" and expect
 * to find them empty at the start, so state left behind by one test would break the counts in
 * another.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/security/Keychain.h"
#include "tests/app/records/AccountCoreFixture.h"

namespace {

namespace sec = platform::security;
using keyvant::KVKeyChainWrapper;
using platform::Data;
using platform::dataFromString;

const std::string kService = "svc";
const std::string kOtherService = "other";
// Tests pass these two groups explicitly. An item stored without a group lands in
// recordstest::kAppDefaultGroup instead.
const std::string kSharedGroup = recordstest::kConfiguration.extnGroup();
const std::string kAppGroup = recordstest::kConfiguration.appGroup();

// Every generic password of `service` as the keychain holds it, in every group of the app.
std::vector<sec::KeychainItem> storedPasswords(const std::string& service) {
  // No access group is set, so a match in one group does not hide a copy of the same key in
  // another. Counts taken from the result therefore reveal duplicates.
  sec::KeychainQuery query;
  query.itemClass = sec::ItemClass::genericPassword;
  query.service = service;
  query.matchLimit = sec::MatchLimit::all;
  query.returnAttributes = true;
  query.returnData = true;
  std::vector<sec::KeychainItem> found;
  // The status is dropped: when nothing matches, the vector stays empty, and callers test for
  // that.
  sec::Keychain::shared()->copyMatching(query, &found);
  return found;
}

class RecordsKVKeyChainWrapper : public recordstest::AccountCoreFixture {};

// The key goes into both account and generic, and a call without a group creates the item in the
// default group. Looking at the raw item pins this layout, which a read through the wrapper would
// not show.
TEST_F(RecordsKVKeyChainWrapper, StoringANewKeyCreatesOneItemAddressedByTheKey) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("value", "key", kService));

  const auto items = storedPasswords(kService);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].account, "key");
  EXPECT_EQ(items[0].generic, dataFromString("key"));
  EXPECT_EQ(items[0].accessible, sec::Accessibility::afterFirstUnlock);
  EXPECT_EQ(items[0].accessGroup, recordstest::kAppDefaultGroup);
  EXPECT_EQ(items[0].valueData, dataFromString("value"));
}

TEST_F(RecordsKVKeyChainWrapper, StoringAgainReplacesOnlyTheValue) {
  sec::KeychainItem existing;
  existing.itemClass = sec::ItemClass::genericPassword;
  existing.service = kService;
  existing.account = "key";
  existing.generic = dataFromString("key");
  // Differs on purpose from the afterFirstUnlock that the wrapper gives new items. If setString
  // deleted and re-added the item, the accessibility would change and the check below would fail.
  existing.accessible = sec::Accessibility::whenUnlocked;
  existing.valueData = dataFromString("old");
  ASSERT_EQ(sec::Keychain::shared()->add(existing), sec::errSecSuccess);

  ASSERT_TRUE(KVKeyChainWrapper::setString("new", "key", kService));

  const auto items = storedPasswords(kService);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0].accessible, sec::Accessibility::whenUnlocked);
  EXPECT_EQ(items[0].valueData, dataFromString("new"));
}

TEST_F(RecordsKVKeyChainWrapper, StoringNoDataRemovesTheItemAndAlwaysSucceeds) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("value", "key", kService));

  EXPECT_TRUE(KVKeyChainWrapper::setData(std::nullopt, "key", kService));
  EXPECT_TRUE(storedPasswords(kService).empty());
  // The second call finds nothing to remove and still returns true, so a caller cannot tell from
  // the result whether an item existed.
  EXPECT_TRUE(KVKeyChainWrapper::setData(std::nullopt, "key", kService));
  EXPECT_TRUE(storedPasswords(kService).empty());
}

// Absent text is refused and leaves the item alone, whereas absent data passed to setData deletes
// it. Swapping one call for the other changes what nullopt does.
TEST_F(RecordsKVKeyChainWrapper, StoringNoTextFailsAndKeepsTheStoredItem) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("value", "key", kService));

  EXPECT_FALSE(KVKeyChainWrapper::setString(std::nullopt, "key", kService));
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService), "value");
}

TEST_F(RecordsKVKeyChainWrapper, ReadsBackWhatWasStored) {
  // The zero byte would cut the value short if it passed through a C string, and 0xFF cannot occur
  // in UTF-8, so the bytes must travel as plain data.
  const Data bytes = {0x00, 0xFF, 0x10};
  ASSERT_TRUE(KVKeyChainWrapper::setData(bytes, "data", kService, kSharedGroup));
  ASSERT_TRUE(KVKeyChainWrapper::setString("grüße", "text", kService, kAppGroup));

  EXPECT_EQ(KVKeyChainWrapper::dataForKey("data", kService, kSharedGroup), bytes);
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("text", kService, kAppGroup), "grüße");
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("missing", kService), std::nullopt);
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("data", kOtherService), std::nullopt);
  // The key exists under this service, but in kSharedGroup; naming another group must not find it.
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("data", kService, kAppGroup), std::nullopt);
}

TEST_F(RecordsKVKeyChainWrapper, TextThatIsNotUTF8ReadsAsAbsentAndFalse) {
  // The three values are a lead byte without its continuation, an overlong encoding, and "True"
  // followed by a stray byte. The last one shows that the whole value must decode before it is
  // compared: a prefix match would wrongly give true.
  for (const Data& bytes : {Data{0xC3}, Data{0xC0, 0x80}, Data{'T', 'r', 'u', 'e', 0xFF}}) {
    ASSERT_TRUE(KVKeyChainWrapper::setData(bytes, "key", kService));
    EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService), std::nullopt);
    EXPECT_FALSE(KVKeyChainWrapper::boolForKey("key", kService));
  }
}

TEST_F(RecordsKVKeyChainWrapper, BooleansAreTrueOnlyForTheExactText) {
  const struct {
    std::optional<std::string> stored;
    bool expected;
  } cases[] = {
      {std::nullopt, false}, {"True", true},   {"true", false}, {"TRUE", false},
      {"False", false},      {"True ", false}, {"1", false},    {"", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored.value_or("<no item>"));
    // Clears the previous row's value; otherwise the row without an item would read whatever was
    // left. The result is ignored because removal succeeds with or without an item.
    KVKeyChainWrapper::removeItemForKey("flag", kService);
    if (c.stored) {
      ASSERT_TRUE(KVKeyChainWrapper::setString(*c.stored, "flag", kService));
    }
    EXPECT_EQ(KVKeyChainWrapper::boolForKey("flag", kService), c.expected);
  }
}

TEST_F(RecordsKVKeyChainWrapper, BooleansAreStoredAsTheirTexts) {
  KVKeyChainWrapper::setBool(true, "flag", kService);
  // Reads the raw bytes instead of calling boolForKey, so a matching mistake in writer and reader
  // could not cancel out. The capital letter matters, since "true" reads as false.
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("flag", kService), dataFromString("True"));
  KVKeyChainWrapper::setBool(false, "flag", kService);
  EXPECT_EQ(KVKeyChainWrapper::dataForKey("flag", kService), dataFromString("False"));
}

TEST_F(RecordsKVKeyChainWrapper, RemovingSucceedsWhetherOrNotThereWasAnItem) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("value", "key", kService));

  EXPECT_TRUE(KVKeyChainWrapper::removeItemForKey("key", kService));
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService), std::nullopt);
  EXPECT_TRUE(KVKeyChainWrapper::removeItemForKey("key", kService));
}

TEST_F(RecordsKVKeyChainWrapper, AGroupOutsideTheEntitlementsFailsEveryOperation) {
  const std::string stranger = "TEAM.group.stranger";
  EXPECT_FALSE(KVKeyChainWrapper::setString("value", "key", kService, stranger));
  // Removing a missing item in a permitted group returns true, so false here reports the refused
  // group and not the absence of the item.
  EXPECT_FALSE(KVKeyChainWrapper::removeItemForKey("key", kService, stranger));
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, stranger), std::nullopt);
  EXPECT_EQ(KVKeyChainWrapper::itemsForService(kService, stranger), std::nullopt);
}

TEST_F(RecordsKVKeyChainWrapper, WithoutAGroupReadsAndWritesSpanEveryGroup) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("shared", "key", kService, kSharedGroup));
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService), "shared");

  ASSERT_TRUE(KVKeyChainWrapper::setString("app", "key", kService, kAppGroup));
  // With copies in both groups, a write without a group updates each of them to "both" and adds no
  // third item in the default group. That is why the count below stays at 2.
  ASSERT_TRUE(KVKeyChainWrapper::setString("both", "key", kService));

  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, kSharedGroup), "both");
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, kAppGroup), "both");
  EXPECT_EQ(storedPasswords(kService).size(), 2u);

  EXPECT_TRUE(KVKeyChainWrapper::removeItemForKey("key", kService));
  EXPECT_TRUE(storedPasswords(kService).empty());
}

TEST_F(RecordsKVKeyChainWrapper, OperationsWithoutAServiceUseTheDefaultService) {
  // Puts the built-in default service back first, so the expected name does not depend on an
  // earlier setDefaultService.
  KVKeyChainWrapper::reset();
  EXPECT_EQ(KVKeyChainWrapper::defaultService(), "com.kelo.iamlogin");
  ASSERT_TRUE(KVKeyChainWrapper::setString("before", "key"));

  KVKeyChainWrapper::setDefaultService(kService);
  // Changing the default only redirects later calls. The item written before stays under the old
  // service and is still found when that service is named.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key"), std::nullopt);
  ASSERT_TRUE(KVKeyChainWrapper::setString("after", "key"));

  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", "com.kelo.iamlogin"), "before");
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService), "after");
  ASSERT_EQ(storedPasswords(kService).size(), 1u);
  EXPECT_EQ(storedPasswords(kService)[0].accessGroup, recordstest::kAppDefaultGroup);
}

TEST_F(RecordsKVKeyChainWrapper, ListsTheItemsOfOneServiceWithTheirValues) {
  // A service without items gives nullopt, not an empty list, so callers must test the optional
  // before using it.
  EXPECT_EQ(KVKeyChainWrapper::itemsForService(kService), std::nullopt);
  ASSERT_TRUE(KVKeyChainWrapper::setString("1", "a", kService, kAppGroup));
  ASSERT_TRUE(KVKeyChainWrapper::setString("2", "b", kService, kSharedGroup));
  ASSERT_TRUE(KVKeyChainWrapper::setString("3", "c", kOtherService));

  const auto all = KVKeyChainWrapper::itemsForService(kService);
  ASSERT_TRUE(all);
  ASSERT_EQ(all->size(), 2u);
  // The checks by index count on "a" coming before "b", which holds for the order of storing as
  // well as for the order of the account names.
  EXPECT_EQ((*all)[0].account, "a");
  EXPECT_EQ((*all)[0].valueData, dataFromString("1"));
  EXPECT_EQ((*all)[1].account, "b");
  EXPECT_EQ((*all)[1].accessGroup, kSharedGroup);

  const auto shared = KVKeyChainWrapper::itemsForService(kService, kSharedGroup);
  ASSERT_TRUE(shared);
  ASSERT_EQ(shared->size(), 1u);
  EXPECT_EQ((*shared)[0].account, "b");
}

// The service argument does not narrow the removal: the item under kOtherService and both keys
// disappear too. Callers must expect to lose everything the app can reach, not just one service.
TEST_F(RecordsKVKeyChainWrapper, RemovingAllItemsOfAServiceRemovesEverythingIncludingKeys) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("1", "a", kService));
  ASSERT_TRUE(KVKeyChainWrapper::setString("2", "b", kOtherService, kSharedGroup));
  sec::KeyPairParameters parameters;
  parameters.keySizeInBits = 1024;
  // Only permanent keys are kept in the keychain. Without this flag on both halves the search for
  // keys below would find nothing even if the removal had skipped them.
  parameters.privateKeyAttrs.isPermanent = true;
  parameters.privateKeyAttrs.applicationTag = dataFromString("com.kelo.privateKey");
  parameters.publicKeyAttrs.isPermanent = true;
  parameters.publicKeyAttrs.applicationTag = dataFromString("com.kelo.publicKey");
  ASSERT_EQ(sec::Keychain::shared()->generateKeyPair(parameters, nullptr), sec::errSecSuccess);

  EXPECT_TRUE(KVKeyChainWrapper::removeAllItemsForService(kService));

  EXPECT_TRUE(storedPasswords(kService).empty());
  EXPECT_TRUE(storedPasswords(kOtherService).empty());
  sec::KeychainQuery keys;
  keys.itemClass = sec::ItemClass::key;
  EXPECT_EQ(sec::Keychain::shared()->copyMatching(keys), sec::errSecItemNotFound);
  // The keychain is already empty here, and clearing it again still counts as success.
  EXPECT_TRUE(KVKeyChainWrapper::removeAllItems());
}

class RecordsKVKeyChainStore : public recordstest::AccountCoreFixture {
 protected:
  // GoogleTest builds a new fixture object for each test, so the pending buffer starts empty. The
  // store is bound to kService and kSharedGroup, and direct checks must name both to look at the
  // same item.
  KVKeyChainWrapper::Store store{kService, kSharedGroup};
};

TEST_F(RecordsKVKeyChainStore, WritesWaitForSynchronize) {
  store.setString("pending", "key");
  EXPECT_EQ(store.stringForKey("key"), "pending");
  // The store already answers with its own pending value while the keychain has none. A Store
  // dropped before synchronize would not have shown its writes to other readers.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, kSharedGroup), std::nullopt);

  store.synchronize();

  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, kSharedGroup), "pending");
}

// The subscript operator and set go through the same buffer as stringForKey and setString:
// "stored" comes from the keychain until "pending" covers it.
TEST_F(RecordsKVKeyChainStore, APendingValueComesBeforeTheStoredOne) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("stored", "key", kService, kSharedGroup));
  EXPECT_EQ(store["key"], "stored");

  store.set("key", "pending");

  EXPECT_EQ(store["key"], "pending");
}

TEST_F(RecordsKVKeyChainStore, RemovingAPendingValueLeavesTheStoredItem) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("stored", "key", kService, kSharedGroup));
  store.setString("pending", "key");

  // The first removal drops only the buffered value, so the stored one shows through again. The
  // second finds nothing buffered and takes the stored value away, so two calls are needed to be
  // rid of both.
  store.removeItemForKey("key");
  EXPECT_EQ(store.stringForKey("key"), "stored");

  store.removeItemForKey("key");
  EXPECT_EQ(store.stringForKey("key"), std::nullopt);
}

TEST_F(RecordsKVKeyChainStore, AbsentValuesDoNotBecomePending) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("stored", "key", kService, kSharedGroup));
  // Absent text is ignored, as in the static setString. Absent data, in contrast, has removed the
  // stored item by the time synchronize returns.
  store.setString(std::nullopt, "key");
  EXPECT_EQ(store.stringForKey("key"), "stored");

  store.setData(std::nullopt, "key");
  store.synchronize();
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kService, kSharedGroup), std::nullopt);
}

TEST_F(RecordsKVKeyChainStore, RemovingAllDropsPendingAndStoredValues) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("elsewhere", "key", kOtherService));
  store.setString("pending", "key");

  store.removeAllItems();
  // If removeAllItems had left the buffer filled, this call would write "pending" back and the
  // next check would find it.
  store.synchronize();

  EXPECT_EQ(store.stringForKey("key"), std::nullopt);
  // The store is bound to one service and group, yet its removal also reaches the item of another
  // service, as removeAllItemsForService does.
  EXPECT_EQ(KVKeyChainWrapper::stringForKey("key", kOtherService), std::nullopt);
}

TEST_F(RecordsKVKeyChainStore, ADefaultStoreUsesTheDefaultServiceWithoutAGroup) {
  const auto defaultStore = KVKeyChainWrapper::keyChainStore();
  EXPECT_EQ(defaultStore.service(), recordstest::kConfiguration.bundleService());
  EXPECT_EQ(defaultStore.accessGroup(), std::nullopt);
  // A Store given no service takes the default one even when a group is named; the two arguments
  // fall back separately.
  EXPECT_EQ(KVKeyChainWrapper::Store(std::nullopt, kSharedGroup).service(),
            KVKeyChainWrapper::defaultService());
}

TEST_F(RecordsKVKeyChainStore, DescribesEachStoredItem) {
  ASSERT_TRUE(KVKeyChainWrapper::setString("readable", "text", kService, kSharedGroup));
  // 0xFF can never start UTF-8 text, so this value is shown as hex in angle brackets, <ff01>,
  // while the readable one is printed as text.
  ASSERT_TRUE(KVKeyChainWrapper::setData(Data{0xFF, 0x01}, "bytes", kService, kSharedGroup));

  const std::string description = store.description();

  EXPECT_NE(description.find("Service = svc; Account = text; AccessGroup = " + kSharedGroup +
                             "; Value = readable;"),
            std::string::npos)
      << description;
  EXPECT_NE(description.find("Account = bytes; AccessGroup = " + kSharedGroup + "; Value = <ff01>;"),
            std::string::npos)
      << description;
}

}  // namespace
