/*
 * Exercises the on-disk archives of KAFileManager: where they lie, how payloads are added and
 * taken back, and how user folders are moved. Most tests write with archive, read with unarchieve
 * and look at the file in between, because a read also consumes it. A failed read has to leave the
 * file and the payloads in it alone. Two tests run out of descriptors, which would hit the whole
 * process, so they start a second one from this binary and pick its test by an environment
 * variable.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "KAnalytics/common/KAFileManager.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/kanalytics/AnalyticsFixture.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"
#include "tests/support/FailingReads.h"

namespace {

using kanalytics::KAFileManager;
using platform::PropertyValue;
namespace fs = std::filesystem;

// Set for a second process started from this test binary, which runs out of descriptors.
constexpr const char* kFloodedVariable = "KEYVANT_TEST_FLOODED_ARCHIVES";
// The same for one whose first look at the app's name meets the flood.
constexpr const char* kFloodedNameVariable = "KEYVANT_TEST_FLOODED_APP_NAME";

class KAFileManagerTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // filePathForAnalytics answers the path without the "v2" that the file on disk carries, so the
  // suffix is added here. The path contains the app's name, so calling this may read the bundle.
  static fs::path eventsArchive(std::int64_t mamId) {
    return fs::path(KAFileManager::filePathForAnalytics("events", mamId).string() + "v2");
  }
};

TEST_F(KAFileManagerTest, ArchivesLieUnderTheLibraryOrTheAppGroup) {
  EXPECT_EQ(eventsArchive(17), platform::DeviceDirectory::library() /
                                   "Caches/KAnalytics/Analytics/Pad/17/kanalytics-events.plistv2");
  KAFileManager::sharedInstance().setExtensionAppGroup("group.kelo.pad");
  EXPECT_EQ(eventsArchive(17), platform::DeviceDirectory::appGroupContainer("group.kelo.pad") /
                                   "Library/Caches/KAnalytics/Analytics/Pad/17/kanalytics-events.plistv2");
  EXPECT_EQ(KAFileManager::dirPathForCrash(), KAFileManager::rootDir() / "Crash/Pad/Reports");
  EXPECT_EQ(KAFileManager::fileNameForType(1347), "non_fatal");
  // A type without a file gives an empty optional, which a caller has to check before using the
  // name.
  EXPECT_FALSE(KAFileManager::fileNameForType(1341));
}

TEST_F(KAFileManagerTest, ReadingConsumesTheArchiveAndACorruptOneGoes) {
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("one")}, 17));
  EXPECT_EQ(KAFileManager::unarchieve(1338, 17), PropertyValue(PropertyValue::Array{"one"}));
  EXPECT_FALSE(KAFileManager::unarchieve(1338, 17));

  // These bytes decode to nothing and would fail at every later read, so the file is dropped. A
  // file that cannot be opened or read for the moment is kept instead.
  std::ofstream(eventsArchive(17)) << "not an archive";
  EXPECT_FALSE(KAFileManager::unarchieve(1338, 17));
  EXPECT_FALSE(fs::exists(eventsArchive(17)));
}

TEST_F(KAFileManagerTest, ALaterArchiveAddsToTheFileInsteadOfReplacingIt) {
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("first")}, 17));
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("second")}, 17));
  // The old entries come first, so archive has to read the file before it can write it.
  EXPECT_EQ(KAFileManager::unarchieve(1338, 17), PropertyValue(PropertyValue::Array{"first", "second"}));
}

TEST_F(KAFileManagerTest, AnArchiveThatCannotBeReadForNowIsNeitherReplacedNorRemoved) {
  // The pattern matches both disabled tests of this suite, but the child gets one variable, so the
  // other test skips itself.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("KAFileManagerTest.DISABLED_*",
                                                  {std::string(kFloodedVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above; skipped when run on its own.
TEST_F(KAFileManagerTest, DISABLED_KeepsEveryPayloadWhileOutOfDescriptors) {
  if (std::getenv(kFloodedVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("first")}, 17));
  // Named before the flood: the app's name, in the path, is read from its bundle.
  const auto events = KAFileManager::filePathForAnalytics("events", 17);
  {
    const keyvanttest::ExhaustedDescriptors flood;
    // Without the existing entries a write would leave "second" alone in the file and lose
    // "first", so archive refuses. The payload stays the caller's to keep.
    EXPECT_FALSE(KAFileManager::archive(1338, {PropertyValue("second")}, 17));
    EXPECT_FALSE(KAFileManager::readArchive(events));
    EXPECT_FALSE(KAFileManager::unarchiveFromFile(events, true));
  }
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("third")}, 17));
  EXPECT_EQ(KAFileManager::unarchieve(1338, 17), PropertyValue(PropertyValue::Array{"first", "third"}));
  EXPECT_FALSE(fs::exists(eventsArchive(17)));
}

// The archive as a failing disk leaves it: it opens, and its reads fail.
TEST_F(KAFileManagerTest, AnArchiveWhoseReadsFailIsNeitherReplacedNorRemovedAndIsReadOnceItCanBe) {
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("first")}, 17));
  const auto archived = platform::AtomicFile::read(eventsArchive(17), platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(archived);
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(eventsArchive(17)));
  const auto events = KAFileManager::filePathForAnalytics("events", 17);

  EXPECT_FALSE(KAFileManager::archive(1338, {PropertyValue("second")}, 17));
  EXPECT_FALSE(KAFileManager::readArchive(events));
  EXPECT_FALSE(KAFileManager::unarchiveFromFile(events, true));
  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(eventsArchive(17)));

  ASSERT_TRUE(platform::AtomicFile::write(eventsArchive(17), *archived));
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("third")}, 17));
  // "second" was refused and is not retried, so just the entries written while the file could be
  // read are there.
  EXPECT_EQ(KAFileManager::unarchieve(1338, 17), PropertyValue(PropertyValue::Array{"first", "third"}));
}

TEST_F(KAFileManagerTest, NoFolderIsMovedWhileTheAppsNameCannotBeRead) {
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("KAFileManagerTest.DISABLED_MovesNoFolder*",
                                                  {std::string(kFloodedNameVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above; skipped when run on its own.
TEST_F(KAFileManagerTest, DISABLED_MovesNoFolderUntilTheAppsNameIsRead) {
  if (std::getenv(kFloodedNameVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  ASSERT_TRUE(KAFileManager::archive(1338, {PropertyValue("first")}, 17));
  // User 17 now has an archive to rename and user 19 a folder in the old root to migrate, so both
  // calls below have something they could move.
  ASSERT_TRUE(fs::create_directories(KAFileManager::oldRootDir() / "19"));
  // As a start would, the bundle has not read its Info.plist yet when the flood comes.
  platform::Bundle::setMain(platform::Bundle(platform::Bundle::main().bundlePath()));
  {
    const keyvanttest::ExhaustedDescriptors flood;
    // Both calls need the app's name for their paths. The bundle set above has not read it, so
    // that first read fails here and they must answer false.
    EXPECT_FALSE(KAFileManager::renameAnalyticsDir("17", "18", true));
    EXPECT_FALSE(KAFileManager::migrateDataToNewPath("19"));
  }
  EXPECT_TRUE(fs::exists(eventsArchive(17)));
  EXPECT_TRUE(fs::exists(KAFileManager::oldRootDir() / "19"));
  // The normal path has the app's name between "Analytics" and the user, as in Analytics/Pad/17.
  // Built with no name it would be this one.
  EXPECT_FALSE(fs::exists(KAFileManager::rootDir() / "Analytics" / "19"));

  // Nothing is reset in between, so the failed read of the name must not have been remembered.
  EXPECT_TRUE(KAFileManager::renameAnalyticsDir("17", "18", true));
  EXPECT_EQ(KAFileManager::unarchieve(1338, 18), PropertyValue(PropertyValue::Array{"first"}));
  EXPECT_TRUE(KAFileManager::migrateDataToNewPath("19"));
  EXPECT_TRUE(fs::exists(KAFileManager::dirPathForAnalytics() / "19"));
}

TEST_F(KAFileManagerTest, AFailedWriteIsReported) {
  fs::create_directories(KAFileManager::dirPathForAnalytics());
  // A plain file named 17 keeps the folder from being made. Were true returned here, a caller
  // could drop records that are stored nowhere.
  std::ofstream(KAFileManager::dirPathForAnalytics() / "17") << "a file where the user's folder belongs";
  EXPECT_FALSE(KAFileManager::archive(1338, {PropertyValue("lost?")}, 17));
}

TEST_F(KAFileManagerTest, RenameKeepsTheSourceWhenTheDestinationExists) {
  ASSERT_TRUE(KAFileManager::createAnalyticsDir("1"));
  ASSERT_TRUE(KAFileManager::createAnalyticsDir("2"));
  // The destination is taken, so nothing is merged or overwritten.
  EXPECT_FALSE(KAFileManager::renameAnalyticsDir("1", "2", true));
  EXPECT_TRUE(fs::exists(KAFileManager::dirPathForAnalytics() / "1"));
  EXPECT_TRUE(KAFileManager::renameAnalyticsDir("1", "3", true));
  EXPECT_FALSE(fs::exists(KAFileManager::dirPathForAnalytics() / "1"));
  EXPECT_TRUE(fs::exists(KAFileManager::dirPathForAnalytics() / "3"));
  // No source means nothing to move, which counts as success. So does a folder renamed to itself,
  // although its destination exists.
  EXPECT_TRUE(KAFileManager::renameAnalyticsDir("missing", "4", true));
  EXPECT_TRUE(KAFileManager::renameAnalyticsDir("3", "3", true));
}

TEST_F(KAFileManagerTest, MigrationMovesTheOldLayout) {
  fs::create_directories(KAFileManager::oldRootDir() / "17");
  EXPECT_TRUE(KAFileManager::migrateDataToNewPath("17"));
  EXPECT_TRUE(fs::exists(KAFileManager::dirPathForAnalytics() / "17"));
  EXPECT_FALSE(fs::exists(KAFileManager::oldRootDir() / "17"));
}

TEST_F(KAFileManagerTest, CrashAndFeedbackFiles) {
  EXPECT_TRUE(KAFileManager::getListOfCrashes().empty());
  ASSERT_TRUE(KAFileManager::createCrashDir(""));
  ASSERT_TRUE(KAFileManager::archiveCrashReport({{"reason", "boom"}}, "r1"));
  // macOS leaves such files in folders; the list must not take it for a report.
  std::ofstream(KAFileManager::dirPathForCrash() / ".DS_Store") << "";
  EXPECT_EQ(KAFileManager::getListOfCrashes(), std::vector<std::string>{"r1"});
  EXPECT_EQ(KAFileManager::unarchiveCrashReportForFileName("r1"),
            (PropertyValue::Dictionary{{"reason", "boom"}}));

  ASSERT_TRUE(KAFileManager::createFeedbackDir("f1"));
  // No id is passed: the "feedbackId" entry tells which feedback this is, and "f1" finds it again
  // below.
  ASSERT_TRUE(KAFileManager::archiveFeedback({{"feedbackId", "f1"}, {"text", "hi"}}));
  EXPECT_EQ(KAFileManager::unarchiveFeedback("f1")->at("text"), PropertyValue("hi"));
  EXPECT_EQ(KAFileManager::filesCount("f1"), 1u);
  EXPECT_EQ(KAFileManager::filesCount("none"), 0u);
  EXPECT_TRUE(KAFileManager::removeFileFromPath(KAFileManager::dirPathForFeedback() / "none"));
}

}  // namespace
