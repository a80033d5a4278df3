/*
 * Exercises appending through a file handle, watching its open descriptor, and creating files with
 * a protection class, using real files in the fixture's device folder. The watch tests share one
 * path: a file is created and opened, a watch on its descriptor adds to a counter through the main
 * queue, and the test then pumps until the counter moves, or drains that queue to show that it
 * stays put.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <sstream>

#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileHandle.h"
#include "platform/foundation/FileProtection.h"
#include "platform/foundation/FileWatch.h"
#include "tests/support/PlatformFixture.h"

namespace {

using platform::DispatchQueue;
using platform::FileHandle;
using platform::FileWatch;

class FileWatchTest : public testsupport::PlatformFixture {
 protected:
  static std::unique_ptr<FileHandle> openNew(const std::filesystem::path& file) {
    std::ofstream(file) << "first\n";
    return FileHandle::forWritingAtPath(file);
  }

  std::unique_ptr<FileWatch> watchOpenFile() {
    return FileWatch::watch(handle->fileDescriptor(), DispatchQueue::main(), [this] { ++reports; });
  }

  // Declared before the handle because members are initialised in this order and openNew needs the
  // finished path.
  const std::filesystem::path path = device.path() / "watched.log";
  std::unique_ptr<FileHandle> handle = openNew(path);
  int reports = 0;
};

TEST_F(FileWatchTest, AHandleAppendsAtTheEndAndKnowsItsOffset) {
  ASSERT_TRUE(handle);
  // The 6 bytes of "first\n" give the starting offset; the 7 of "second\n" then take it to 13.
  EXPECT_EQ(handle->seekToEndOfFile(), 6u);
  EXPECT_TRUE(handle->writeData("second\n"));
  EXPECT_EQ(handle->offsetInFile(), 13u);
  handle->synchronizeFile();
  handle->closeFile();
  EXPECT_EQ(handle->fileDescriptor(), -1);
  EXPECT_FALSE(handle->writeData("late\n"));
  std::stringstream text;
  text << std::ifstream(path).rdbuf();
  EXPECT_EQ(text.str(), "first\nsecond\n");
  EXPECT_FALSE(FileHandle::forWritingAtPath(device.path() / "missing.log"));
}

TEST_F(FileWatchTest, DeletingOrRenamingTheOpenFileIsReported) {
  for (const bool rename : {false, true}) {
    // The second round needs a new file because the first removed the one at this path. The
    // earlier round's watch is already destroyed when its handle is replaced here.
    handle = openNew(path);
    reports = 0;
    const auto watch = watchOpenFile();
    ASSERT_TRUE(watch);
    if (rename) {
      std::filesystem::rename(path, device.path() / "moved.log");
    } else {
      std::filesystem::remove(path);
    }
    EXPECT_TRUE(pumpUntil([&] { return reports > 0; })) << rename;
  }
}

TEST_F(FileWatchTest, WritingToTheFileIsNotReportedAndNothingComesAfterCancel) {
  ASSERT_TRUE(handle);
  auto watch = watchOpenFile();
  ASSERT_TRUE(watch);
  // The write, the mode change and the rename all come before the pump, so a separate report for
  // either of the first two would take the count past 1.
  handle->writeData("more\n");
  std::filesystem::permissions(path, std::filesystem::perms::owner_read, std::filesystem::perm_options::remove);
  std::filesystem::rename(path, device.path() / "moved.log");
  EXPECT_TRUE(pumpUntil([&] { return reports > 0; }));
  EXPECT_EQ(reports, 1);  // the write and the mode change were not reports; the rename was
  reports = 0;
  watch->cancel();
  // The handle still has the renamed file open, so without the cancel this deletion would be a
  // change worth a report.
  std::filesystem::remove(device.path() / "moved.log");
  drainMain();
  EXPECT_EQ(reports, 0);
}

TEST_F(FileWatchTest, AFileCreatedWithAProtectionClassKeepsIt) {
  using Protection = platform::FileProtection::Class;
  const auto log = device.path() / "Logs" / "first.log";
  EXPECT_FALSE(platform::FileProtection::createFile(log, Protection::completeUnlessOpen));  // no folder
  std::filesystem::create_directories(log.parent_path());
  std::ofstream(log) << "older text";
  // The file exists by now: the call still succeeds, empties its 10 bytes and sets the class.
  ASSERT_TRUE(platform::FileProtection::createFile(log, Protection::completeUntilFirstUserAuthentication));
  EXPECT_EQ(std::filesystem::file_size(log), 0u);
  EXPECT_EQ(platform::FileProtection::protectionOfItem(log), Protection::completeUntilFirstUserAuthentication);
  // A path with a "." step names the same file and has to find the same class, so comparing raw
  // path text would not be enough.
  EXPECT_EQ(platform::FileProtection::protectionOfItem(device.path() / "Logs" / "." / "first.log"),
            Protection::completeUntilFirstUserAuthentication);
  EXPECT_EQ(platform::FileProtection::protectionOfItem(path), std::nullopt);
  platform::FileProtection::reset();
  EXPECT_EQ(platform::FileProtection::protectionOfItem(log), std::nullopt);
}

}  // namespace
