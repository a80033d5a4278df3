/*
 * Exercises bounded reading and owner-only writing of files against a real temporary device
 * directory. The reading tests compare the thread's count of bytes read before and after a call,
 * which shows how much was read and not just what was returned. The last test looks at the mode
 * bits of a replaced file and of the device's folders.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/DeviceDirectory.h"
#include "tests/support/BytesRead.h"

namespace {

namespace fs = std::filesystem;
using platform::AtomicFile;

class AtomicFileTest : public testing::Test {
 protected:
  static unsigned modeOf(const fs::path& path) {
    struct stat status {};
    // The mask drops the file type and keeps the permission, set-id and sticky bits. A failed stat
    // gives 0, which matches neither mode expected below.
    return ::stat(path.c_str(), &status) == 0 ? status.st_mode & 07777u : 0u;
  }

  platform::TemporaryDeviceDirectory device;
  // Must stay declared after the directory, because members are initialised in that order and this
  // one uses its path.
  const fs::path file = device.path() / "kept";
};

TEST_F(AtomicFileTest, ReadsAFileUpToItsBoundWholeAndRefusesOneByteMoreUnread) {
  ASSERT_TRUE(AtomicFile::write(file, std::string(1024, 'k')));
  EXPECT_EQ(AtomicFile::read(file, 1024), std::string(1024, 'k'));

  ASSERT_TRUE(AtomicFile::write(file, std::string(1025, 'k')));
  // Starts with the other reason, so finding tooLarge below proves that the read set it.
  auto failure = AtomicFile::ReadFailure::unreadable;
  const auto before = keyvanttest::bytesReadByThisThread();
  EXPECT_EQ(AtomicFile::read(file, 1024, &failure), std::nullopt);
  EXPECT_LT(keyvanttest::bytesReadByThisThread() - before, 1024u) << "its size alone tells";
  EXPECT_EQ(failure, AtomicFile::ReadFailure::tooLarge);

  EXPECT_EQ(AtomicFile::read(device.path() / "absent", 1024, &failure), std::nullopt);
  // The variable still held tooLarge from the read before, so this value too was set by the call.
  EXPECT_EQ(failure, AtomicFile::ReadFailure::unreadable);
}

// A file that says nothing of its size, or grows while read, is read no further than its bound.
TEST_F(AtomicFileTest, StopsReadingAFileThatHoldsMoreThanItsSizeSaysAtTheBound) {
  const fs::path unsized = "/proc/self/maps";
  // The kernel reports size 0 for this file although it has content, so its size cannot reveal
  // that it is too large.
  ASSERT_EQ(fs::file_size(unsized), 0u);
  ASSERT_GT(AtomicFile::readPrefix(unsized, 64 * 1024).value_or("").size(), 8u * 1024) << "holds far more";
  auto failure = AtomicFile::ReadFailure::unreadable;
  const auto before = keyvanttest::bytesReadByThisThread();
  EXPECT_EQ(AtomicFile::read(unsized, 100, &failure), std::nullopt);
  EXPECT_LT(keyvanttest::bytesReadByThisThread() - before, 1024u);
  EXPECT_EQ(failure, AtomicFile::ReadFailure::tooLarge);

  const auto prefix = AtomicFile::readPrefix(unsized, 100);
  ASSERT_TRUE(prefix);
  EXPECT_EQ(prefix->size(), 100u);
}

// What the phone and its servers keep (tokens, passwords, seeds) is read by no other user.
TEST_F(AtomicFileTest, AWrittenFileAndThePhonesFoldersAreTheOwnersAlone) {
  // The file exists first with mode 0644, so the write has to tighten an existing file and not
  // just create a new one.
  std::ofstream(file).close();
  fs::permissions(
      file, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read | fs::perms::others_read);
  ASSERT_TRUE(AtomicFile::write(file, "secret"));
  EXPECT_EQ(modeOf(file), 0600u) << "a replaced file too";

  for (const auto& folder :
       {device.path(), platform::DeviceDirectory::appContainer(), platform::DeviceDirectory::caches(),
        platform::DeviceDirectory::temporaryDirectory(),
        platform::DeviceDirectory::appGroupContainer("group.keyvant")}) {
    EXPECT_EQ(modeOf(folder), 0700u) << folder;
  }
}

}  // namespace
