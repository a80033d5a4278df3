/*
 * Verifies that a stored file can be reached only by a plain name inside its folder, never by a
 * path or through a link. One test judges names alone; the folder tests build a directory holding
 * a regular file, a subfolder, a symbolic link and a named pipe, then look up, read and remove
 * entries by name. A file outside the folder serves as the target that must survive untouched.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/foundation/KeptName.h"

namespace {

namespace fs = std::filesystem;
using platform::KeptName;
using Entry = KeptName::Entry;
using Failure = KeptName::ReadFailure;

TEST(KeptNameTest, OnlyANameThePhoneWritesIsPlain) {
  struct Case {
    std::string name;
    bool plain;
  };
  // The limit is 255 bytes, the longest file name common Linux file systems accept, so 255 passes
  // and 256 fails. Leading dots are allowed as long as the name is not "." or ".." itself. The
  // name with a zero byte is given its length, 9, because otherwise the string would end at
  // "name", which is plain.
  const Case cases[] = {
      {"0F1E2D3C-4B5A-4697-8877-665544332211", true},
      {"app 2.log", true},
      {"feedbackInfo.plist", true},
      {"..hidden", true},
      {std::string(255, 'n'), true},
      {"", false},
      {".", false},
      {"..", false},
      {"../../../../Keychain/keychain.sqlite", false},
      {"/etc/passwd", false},
      {"sub/name", false},
      {"name/", false},
      {"..\\..\\keychain.sqlite", false},
      {std::string("name\0.png", 9), false},
      {std::string(256, 'n'), false},
  };
  for (const auto& row : cases) EXPECT_EQ(KeptName::isPlain(row.name), row.plain) << row.name;
}

class KeptNameFolderTest : public testing::Test {
 protected:
  // The members below are initialised before this body runs, so the paths are ready. Creating
  // "inner" also creates the parent folders. The pipe has no writer, so a plain blocking open for
  // reading would hang on it.
  KeptNameFolderTest() {
    fs::create_directories(folder / "inner");
    std::ofstream(folder / "kept") << "kept bytes";
    std::ofstream(outside) << "not the folder's";
    fs::create_symlink(outside, folder / "link");
    ::mkfifo((folder / "pipe").c_str(), 0600);
  }

  platform::TemporaryDeviceDirectory device;
  const fs::path folder = device.path() / "Reports" / "7001";
  const fs::path outside = device.path() / "outside.sqlite";
};

// What each name finds, what a read of it gives and what a removal leaves: a link, a pipe, a folder
// and a path are nobody's file, and what a link or path leads to is never read nor removed.
TEST_F(KeptNameFolderTest, ReadsAndRemovesOnlyARegularFileUnderAPlainName) {
  // Gives "../../outside.sqlite", a relative path that does lead to an existing file, so a refusal
  // cannot be mistaken for a missing target.
  const auto traversal = fs::relative(outside, folder).string();
  struct Case {
    std::string name;
    Entry entry;
    Failure failure;
    bool removed;
  };
  // An absent name counts as removed, since nothing is left under it. The failure given for "kept"
  // is not compared, because that read succeeds.
  const Case cases[] = {
      {"kept", Entry::file, Failure::missing, true},
      {"absent", Entry::missing, Failure::missing, true},
      {"inner", Entry::folder, Failure::notOurs, false},
      {"link", Entry::notOurs, Failure::notOurs, false},
      {"pipe", Entry::notOurs, Failure::notOurs, false},
      {traversal, Entry::notOurs, Failure::notOurs, false},
      {outside.string(), Entry::notOurs, Failure::notOurs, false},
  };
  for (const auto& row : cases) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(KeptName::entryAt(folder, row.name), row.entry);
    // Starts as a value that no row expects, so a read that fails without setting the reason is
    // noticed.
    auto failure = Failure::unreadable;
    const auto read = KeptName::readFile(folder, row.name, 1024, &failure);
    if (row.entry == Entry::file) {
      EXPECT_EQ(read, "kept bytes");
    } else {
      EXPECT_EQ(read, std::nullopt);
      EXPECT_EQ(failure, row.failure);
    }
    // Comes last in the row because it really deletes "kept", which the lookup and the read need.
    EXPECT_EQ(KeptName::removeFile(folder, row.name), row.removed);
  }
  EXPECT_FALSE(fs::exists(folder / "kept"));
  // Looks at the link itself, not at its target, so this shows that the link was left in place.
  EXPECT_TRUE(fs::is_symlink(folder / "link"));
  EXPECT_TRUE(fs::is_directory(folder / "inner"));
  std::ifstream stayed(outside);
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(stayed), {}), "not the folder's");
}

TEST_F(KeptNameFolderTest, AFilePastTheBoundIsSaidTooLarge) {
  auto failure = Failure::unreadable;
  // "kept bytes" is 10 bytes long, over the bound of 4; the result is no text at all, not the
  // first 4 bytes.
  EXPECT_EQ(KeptName::readFile(folder, "kept", 4, &failure), std::nullopt);
  EXPECT_EQ(failure, Failure::tooLarge);
}

}  // namespace
