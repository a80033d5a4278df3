/*
 * Checks a persistent key-value store through its public calls: typed reads and conversions,
 * separate suites, reinstalls, damaged files, and writers in several threads and processes. The
 * fixture supplies a device directory, and the stores live below it, so switching the directory or
 * the container switches the store behind the same call. Tests that need a second process start
 * this binary again with a disabled test selected and pass it orders through environment
 * variables. Those children open the parent's directory, and the parent waits for them before it
 * checks the result.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/PropertyList.h"
#include "platform/foundation/UserDefaults.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"
#include "tests/support/PlatformFixture.h"

using platform::Data;
using platform::DeviceDirectory;
using platform::PropertyValue;
using platform::UserDefaults;
namespace fs = std::filesystem;

namespace {

// The app group's suite. Unlike the other suites tested here, it keeps its values through a
// reinstall of the app.
constexpr const char* kGroupSuite = "group.com.keyvant.shared";
constexpr int kKeysPerWriter = 40;
// A second process started from this test binary reads its orders from these variables.
constexpr const char* kWriterRootVariable = "KEYVANT_TEST_DEFAULTS_ROOT";
constexpr const char* kWriterPrefixVariable = "KEYVANT_TEST_DEFAULTS_PREFIX";
// Kept apart from the writer's root, so that setting one variable cannot start the other child's
// work.
constexpr const char* kFloodedRootVariable = "KEYVANT_TEST_DEFAULTS_FLOODED_ROOT";
// The standard store, the app group's and one beside the standard store.
const char* const kEverySuiteKind[] = {"", kGroupSuite, "com.keyvant.analytics"};

// The prefix keeps writers apart: keyFor("first.", 3) gives "first.3", which no writer with
// another prefix uses.
std::string keyFor(const std::string& prefix, int index) { return prefix + std::to_string(index); }

// Each set() is one separate write, so writers running at once have many chances to collide. A
// failed write is reported and the loop goes on. The value passed is the index, which lets
// expectKeys() tell a lost key from one holding the wrong number.
void writeKeys(UserDefaults defaults, const std::string& prefix) {
  for (int i = 0; i < kKeysPerWriter; ++i) EXPECT_TRUE(defaults.set(i, keyFor(prefix, i)));
}

// Counterpart of writeKeys(): it expects the same prefix and count, and must run only after the
// writer has finished.
void expectKeys(const UserDefaults& defaults, const std::string& prefix) {
  for (int i = 0; i < kKeysPerWriter; ++i) {
    EXPECT_EQ(defaults.object(keyFor(prefix, i)), PropertyValue(i)) << keyFor(prefix, i);
  }
}

class UserDefaultsTest : public testsupport::PlatformFixture {
 protected:
  // The main bundle is state of the whole process, and some tests replace it. Resetting it here
  // covers tests that end early on an ASSERT, and it happens before the base fixture is torn down.
  ~UserDefaultsTest() override { platform::Bundle::resetMain(); }
};

TEST_F(UserDefaultsTest, ValuesPersistAcrossInstances) {
  // A nested value, to show that a dictionary holding an array comes back equal as a whole.
  const PropertyValue::Dictionary profile{{"name", "Ann"}, {"tags", PropertyValue::Array{"a", "b"}}};
  {
    // The writer lives in an inner block, so it is gone before the reader is made and the values
    // must come from the store.
    UserDefaults writer("com.keyvant.settings");
    EXPECT_TRUE(writer.set(true, "enabled"));
    EXPECT_TRUE(writer.set(42, "count"));
    EXPECT_TRUE(writer.set(2.5, "ratio"));
    EXPECT_TRUE(writer.set("hello", "greeting"));
    EXPECT_TRUE(writer.set(Data{1, 2, 3}, "blob"));
    EXPECT_TRUE(writer.set(PropertyValue::Date{1'700'000'000}, "saved"));
    EXPECT_TRUE(writer.set(PropertyValue::Array{1, "two"}, "list"));
    EXPECT_TRUE(writer.set(profile, "profile"));
    EXPECT_TRUE(writer.synchronize());
  }
  const UserDefaults reader("com.keyvant.settings");
  EXPECT_TRUE(reader.boolForKey("enabled"));
  EXPECT_EQ(reader.integerForKey("count"), 42);
  EXPECT_EQ(reader.doubleForKey("ratio"), 2.5);
  EXPECT_EQ(reader.stringForKey("greeting"), "hello");
  EXPECT_EQ(reader.dataForKey("blob"), (Data{1, 2, 3}));
  EXPECT_EQ(reader.dateForKey("saved"), PropertyValue::Date{1'700'000'000});
  EXPECT_EQ(reader.arrayForKey("list"), (PropertyValue::Array{1, "two"}));
  EXPECT_EQ(reader.dictionaryForKey("profile"), profile);
  // Eight keys were set above, so any other size means a lost or stray entry.
  EXPECT_EQ(reader.dictionaryRepresentation().size(), 8U);
  // Suites are separate stores.
  EXPECT_FALSE(UserDefaults::standard().object("count"));
}

TEST_F(UserDefaultsTest, MissingKeysAndOtherTypesAnswerAbsentOrTheDefault) {
  auto& defaults = UserDefaults::standard();
  // The text looks like a number on purpose: the typed getters do not parse it, so integerForKey()
  // answers 0 and not 12.
  ASSERT_TRUE(defaults.set("12", "text"));
  EXPECT_FALSE(defaults.object("missing"));
  EXPECT_FALSE(defaults.boolForKey("missing"));
  EXPECT_EQ(defaults.integerForKey("text"), 0);
  EXPECT_EQ(defaults.doubleForKey("text"), 0.0);
  EXPECT_FALSE(defaults.boolForKey("text"));
  EXPECT_FALSE(defaults.dataForKey("text"));
  EXPECT_FALSE(defaults.arrayForKey("text"));
  EXPECT_FALSE(defaults.dictionaryForKey("text"));
  EXPECT_FALSE(defaults.dateForKey("text"));
  ASSERT_TRUE(defaults.set(12, "number"));
  // Conversion does not go the other way either: a stored number is not turned into text.
  EXPECT_FALSE(defaults.stringForKey("number"));
}

TEST_F(UserDefaultsTest, NumbersAndBooleansConvertIntoOneAnother) {
  // One stored value is read through three getters. Any number but zero reads as true, so -7 does
  // too. A fraction is cut off toward zero for integers, so 2.75 gives 2.
  const struct {
    PropertyValue stored;
    bool asBool;
    std::int64_t asInteger;
    double asDouble;
  } cases[] = {
      {true, true, 1, 1.0},
      {0, false, 0, 0.0},
      {-7, true, -7, -7.0},
      {2.75, true, 2, 2.75},
      // Out of the integer range: no undefined conversion, just the default.
      {1e300, true, 0, 1e300},
  };
  auto& defaults = UserDefaults::standard();
  for (const auto& [stored, asBool, asInteger, asDouble] : cases) {
    ASSERT_TRUE(defaults.set(stored, "number"));
    EXPECT_EQ(defaults.boolForKey("number"), asBool) << asDouble;
    EXPECT_EQ(defaults.integerForKey("number"), asInteger) << asDouble;
    EXPECT_EQ(defaults.doubleForKey("number"), asDouble);
  }
}

TEST_F(UserDefaultsTest, NullAndRemoveObjectDeleteTheKey) {
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("a", "first"));
  ASSERT_TRUE(defaults.set("b", "second"));
  // Storing a null value counts as removal and reports success, the same as removeObject() below.
  EXPECT_TRUE(defaults.set(PropertyValue(), "first"));
  EXPECT_TRUE(defaults.removeObject("second"));
  EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
}

TEST_F(UserDefaultsTest, AValueThatCannotBeStoredFailsAndKeepsTheOldOne) {
  PropertyValue deep = 1;
  // The loop runs from 0 through kMaxDepth, so the number ends up inside kMaxDepth + 1 nested
  // arrays, more than a stored value may have.
  for (int i = 0; i <= PropertyValue::kMaxDepth; ++i) deep = PropertyValue::Array{deep};
  auto& defaults = UserDefaults::standard();
  ASSERT_TRUE(defaults.set("old", "key"));
  EXPECT_FALSE(defaults.set(deep, "key"));
  // A refused write must leave the earlier value in place, not an empty or half-written entry.
  EXPECT_EQ(defaults.stringForKey("key"), "old");
}

TEST_F(UserDefaultsTest, AReinstallEmptiesTheAppStoresButNotTheAppGroup) {
  ASSERT_TRUE(UserDefaults::standard().set("app", "owner"));
  ASSERT_TRUE(UserDefaults("com.keyvant.suite").set("suite", "owner"));
  ASSERT_TRUE(UserDefaults(kGroupSuite).set("group", "owner"));
  // The reinstall takes place while the process keeps running, so the calls after it must not
  // answer from values read before.
  DeviceDirectory::reinstallApp();
  EXPECT_FALSE(UserDefaults::standard().object("owner"));
  EXPECT_FALSE(UserDefaults("com.keyvant.suite").object("owner"));
  EXPECT_EQ(UserDefaults(kGroupSuite).stringForKey("owner"), "group");
  // The store comes back to life after the reinstall.
  EXPECT_TRUE(UserDefaults::standard().set("again", "owner"));
  EXPECT_EQ(UserDefaults::standard().stringForKey("owner"), "again");
}

TEST_F(UserDefaultsTest, TheStandardStoreFollowsTheDeviceDirectory) {
  ASSERT_TRUE(UserDefaults::standard().set("first device", "where"));
  {
    // While this object lives, another directory is the device. At the end of the block the first
    // one is current again, and the last check finds its value.
    platform::TemporaryDeviceDirectory otherDevice;
    EXPECT_FALSE(UserDefaults::standard().object("where"));
    ASSERT_TRUE(UserDefaults::standard().set("second device", "where"));
  }
  EXPECT_EQ(UserDefaults::standard().stringForKey("where"), "first device");
}

// An extension's standard store sits in its own container, apart from the app's; suites are
// shared, and a reinstall of the app empties the extension's container too.
TEST_F(UserDefaultsTest, AnExtensionsStandardStoreIsItsOwn) {
  // Puts the app's container back however the test ends. The container is a setting of the whole
  // process, so later tests would otherwise use the extension's store.
  struct AppContainerBack {
    ~AppContainerBack() { UserDefaults::setStandardContainer(""); }
  } back;
  ASSERT_TRUE(UserDefaults::standard().set("app", "owner"));
  UserDefaults::setStandardContainer("com.keyvant.extension");
  EXPECT_FALSE(UserDefaults::standard().object("owner"));
  ASSERT_TRUE(UserDefaults::standard().set("extension", "owner"));
  // Written while the extension's container is active and read below from the app's, which shows
  // that the group suite does not depend on the container.
  ASSERT_TRUE(UserDefaults(kGroupSuite).set("extension", "group owner"));
  EXPECT_TRUE(fs::exists(DeviceDirectory::extensionPreferences("com.keyvant.extension") / "Standard.sqlite"));

  UserDefaults::setStandardContainer("");
  EXPECT_EQ(UserDefaults::standard().stringForKey("owner"), "app");
  EXPECT_EQ(UserDefaults(kGroupSuite).stringForKey("group owner"), "extension");
  UserDefaults::setStandardContainer("com.keyvant.extension");
  // An empty suite name means the standard store, so it follows the container just as standard()
  // does.
  EXPECT_EQ(UserDefaults("").stringForKey("owner"), "extension");
  DeviceDirectory::reinstallApp();
  EXPECT_FALSE(UserDefaults::standard().object("owner"));
}

TEST_F(UserDefaultsTest, RemovePersistentDomainEmptiesTheNamedStore) {
  // Builds a small app bundle with an identifier, because removePersistentDomain() must recognise
  // that name as the standard store.
  const fs::path app = device.path() / "Keyvant.app";
  fs::create_directories(app);
  ASSERT_TRUE(platform::PropertyList::writeFile(
      PropertyValue::Dictionary{{platform::Bundle::kIdentifierKey, "com.keyvant.app"}}, app / "Info.plist"));
  platform::Bundle::setMain(platform::Bundle(app));
  ASSERT_TRUE(UserDefaults::standard().set(1, "app"));
  ASSERT_TRUE(UserDefaults(kGroupSuite).set(1, "group"));

  // The call goes through the standard store but names the group, so the name decides what is
  // emptied and the app's own key stays.
  EXPECT_TRUE(UserDefaults::standard().removePersistentDomain(kGroupSuite));
  EXPECT_TRUE(UserDefaults(kGroupSuite).dictionaryRepresentation().empty());
  EXPECT_TRUE(UserDefaults::standard().object("app"));

  // The app's own identifier stands for the standard store.
  EXPECT_TRUE(UserDefaults::standard().removePersistentDomain("com.keyvant.app"));
  EXPECT_TRUE(UserDefaults::standard().dictionaryRepresentation().empty());
}

TEST_F(UserDefaultsTest, NoDomainIsRemovedWhileTheAppsIdentifierCannotBeRead) {
  const fs::path app = device.path() / "Keyvant.app";
  // An Info.plist that is there and cannot be read, as one out of descriptors.
  fs::create_directories(app / "Info.plist");
  platform::Bundle::setMain(platform::Bundle(app));
  ASSERT_TRUE(UserDefaults::standard().set(1, "app"));

  // With the identifier unreadable, there is no telling whether this name means the app's own
  // store or a suite, so the call fails and removes nothing.
  EXPECT_FALSE(UserDefaults::standard().removePersistentDomain("com.keyvant.app"));
  EXPECT_TRUE(UserDefaults::standard().object("app"));
  // The name was not taken for a suite either: no suite directory came into being.
  EXPECT_FALSE(fs::exists(DeviceDirectory::preferences() / "Suites"));
}

TEST_F(UserDefaultsTest, SuiteNamesCannotLeadOutOfTheDeviceDirectory) {
  // The device root lies one level inside the fixture's directory. A store that slips out by one
  // level therefore lands where the walk below finds it.
  const fs::path root = device.path() / "device";
  DeviceDirectory::use(root);
  // Such names are not refused: each must still work as a suite, with its file kept below the
  // root.
  for (const std::string name : {"../../../../../escaped", "group.x/../../../../escaped", ".."}) {
    UserDefaults suite(name);
    EXPECT_TRUE(suite.set("value", "key")) << name;
    EXPECT_EQ(suite.stringForKey("key"), "value") << name;
  }
  for (const auto& entry : fs::recursive_directory_iterator(device.path())) {
    EXPECT_TRUE(entry.path().string().starts_with(root.string())) << entry.path();
  }
}

TEST_F(UserDefaultsTest, ACorruptStoreIsSetAsideUntouchedAndAFreshOneTakesItsPlace) {
  std::vector<std::string> console;
  // Collects console lines, since the message about a damaged store is part of what is tested.
  platform::Console::setSink([&console](std::string_view line) { console.emplace_back(line); });
  ASSERT_TRUE(UserDefaults::standard().set(1, "key"));
  const fs::path store = DeviceDirectory::preferences() / "Standard.sqlite";
  ASSERT_TRUE(fs::exists(store));
  EXPECT_FALSE(UserDefaults::standard().hasSetAsideStore());

  // Twice: a second set-aside store keeps the first.
  const std::string garbage[] = {std::string(4096, 'x'), std::string(100, 'y')};
  const fs::path setAside[] = {store.string() + ".unreadable", store.string() + ".unreadable-2"};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    // Replaces the store's file under its own name. In the second round this destroys the fresh
    // store made in the first.
    ASSERT_TRUE(platform::AtomicFile::write(store, garbage[round]));
    // Only lines from this round may count toward the two expected below.
    console.clear();

    // This read is what meets the garbage and sets it aside, so it has to come before the checks
    // on the flag, the copy and the console.
    EXPECT_FALSE(UserDefaults::standard().object("key"));
    EXPECT_TRUE(UserDefaults::standard().hasSetAsideStore());
    EXPECT_EQ(platform::AtomicFile::read(setAside[round], platform::AtomicFile::kDocumentBytes),
              garbage[round]);
    ASSERT_EQ(console.size(), 2U);
    EXPECT_NE(console.back().find("cannot be read; it is set aside as " + setAside[round].string()), std::string::npos)
        << console.back();
    EXPECT_TRUE(UserDefaults::standard().set(2, "key"));
    EXPECT_EQ(UserDefaults::standard().integerForKey("key"), 2);
  }
  // The first copy is read again after both rounds, because the second one could have replaced it.
  EXPECT_EQ(platform::AtomicFile::read(setAside[0], platform::AtomicFile::kDocumentBytes), garbage[0]);
  // Drops the sink, which refers to the local vector, before that vector is destroyed.
  platform::Console::setSink({});
}

TEST_F(UserDefaultsTest, ThreadsWritingDifferentKeysLoseNothing) {
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    // The index is captured by value because the loop changes it while earlier threads are
    // running.
    writers.emplace_back([t] { writeKeys(UserDefaults::standard(), "thread" + std::to_string(t) + "."); });
  }
  // Reading starts only after all writers have ended, so a missing key is truly lost and not just
  // late.
  for (auto& writer : writers) writer.join();
  for (int t = 0; t < 4; ++t) expectKeys(UserDefaults::standard(), "thread" + std::to_string(t) + ".");
  // Four writers with 40 keys each make 160 entries. The count also catches stray keys, which
  // expectKeys() would not notice.
  EXPECT_EQ(UserDefaults::standard().dictionaryRepresentation().size(), 4U * kKeysPerWriter);
}

// The writer below, in a process of its own.
pid_t startWriterProcess(const fs::path& root, const std::string& prefix) {
  // The filter selects the disabled writer test below, and the NAME=value strings give it the
  // directory and the key prefix.
  return keyvanttest::startChildTestProcess("UserDefaultsWriterProcess.*",
                                            {std::string(kWriterRootVariable) + "=" + root.string(),
                                             std::string(kWriterPrefixVariable) + "=" + prefix});
}

TEST_F(UserDefaultsTest, TwoProcessesWritingOneAppGroupLoseNothing) {
  // Both children are started before the parent writes, so that the three writers can overlap on
  // one store.
  const pid_t first = startWriterProcess(device.path(), "first.");
  const pid_t second = startWriterProcess(device.path(), "second.");
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  writeKeys(UserDefaults(kGroupSuite), "parent.");

  // Waits for each child while pumpUntil() keeps the fixture's work going. The keys are checked
  // only after both have succeeded.
  for (const pid_t child : {first, second}) {
    EXPECT_TRUE(keyvanttest::childTestProcessSucceeded(
        child, [this](auto condition) { return pumpUntil(condition); }));
  }
  for (const char* prefix : {"first.", "second.", "parent."}) expectKeys(UserDefaults(kGroupSuite), prefix);
}

// The second process of the test above; skipped when run on its own.
TEST(UserDefaultsWriterProcess, DISABLED_WritesKeysIntoTheAppGroup) {
  // The DISABLED_ prefix keeps gtest from running this in a normal run. If disabled tests are
  // switched on by hand, the variables are unset and the test skips itself.
  const char* root = std::getenv(kWriterRootVariable);
  const char* prefix = std::getenv(kWriterPrefixVariable);
  if (root == nullptr || prefix == nullptr) GTEST_SKIP() << "runs only as a writer process";
  // Points this process at the parent's device directory. Without it the keys would go to another
  // store.
  DeviceDirectory::use(root);
  writeKeys(UserDefaults(kGroupSuite), prefix);
}

TEST_F(UserDefaultsTest, AStoreThatCannotBeOpenedForNowIsKeptWithEveryValue) {
  // Each kind of store gets its value before the child starts, so the child meets existing stores
  // and not new ones.
  for (const char* suite : kEverySuiteKind) ASSERT_TRUE(UserDefaults(suite).set("on", "AuthSyncEnable"));
  EXPECT_TRUE(keyvanttest::childTestProcessPasses(
      "UserDefaultsFloodedProcess.*", {std::string(kFloodedRootVariable) + "=" + device.path().string()},
      [this](auto condition) { return pumpUntil(condition); }));

  for (const char* suite : kEverySuiteKind) {
    SCOPED_TRACE(suite);
    // The child tried to write "off" and to remove the key while it had no descriptors. Neither
    // attempt may have reached the store.
    EXPECT_EQ(UserDefaults(suite).stringForKey("AuthSyncEnable"), "on");
    // A store that cannot be opened for the moment must not be treated as damaged, or its values
    // would vanish behind a fresh one.
    EXPECT_FALSE(UserDefaults(suite).hasSetAsideStore());
  }
}

// The process of the test above, which runs out of descriptors; skipped when run on its own.
TEST(UserDefaultsFloodedProcess, DISABLED_FailsEachCallUntilDescriptorsAreBack) {
  const char* root = std::getenv(kFloodedRootVariable);
  if (root == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  DeviceDirectory::use(root);
  for (const char* suite : kEverySuiteKind) {
    SCOPED_TRACE(suite);
    UserDefaults defaults(suite);
    {
      // Holds the descriptors until the end of this block. The checks inside rely on no file being
      // openable.
      const keyvanttest::ExhaustedDescriptors flood;
      EXPECT_FALSE(defaults.object("AuthSyncEnable"));
      // holdsKey() has three answers: true, false, and nullopt when the store cannot be read. A
      // plain false here would pass a failed read off as a missing key.
      EXPECT_EQ(defaults.holdsKey("AuthSyncEnable"), std::nullopt);
      EXPECT_EQ(defaults.holdsKey("never set"), std::nullopt);
      EXPECT_FALSE(defaults.set("off", "AuthSyncEnable"));
      EXPECT_FALSE(defaults.removeObject("AuthSyncEnable"));
      EXPECT_TRUE(defaults.dictionaryRepresentation().empty());
    }
    // The same object answers again once descriptors are back, so a failed open is not remembered
    // as final.
    EXPECT_EQ(defaults.stringForKey("AuthSyncEnable"), "on");
    EXPECT_EQ(defaults.holdsKey("AuthSyncEnable"), true);
    EXPECT_EQ(defaults.holdsKey("never set"), false);
  }
}

}  // namespace
