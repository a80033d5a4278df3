/*
 * Checks the file logger from the call that logs a line to the text found on disk. Lines and
 * setting changes are handled on the logger's queue, so a test calls waitUntilWritten before it
 * reads files or settings back. The logger is a single instance that is rebuilt around each test,
 * and the fixture's clock supplies the time that names its files. Tests that expect a differently
 * named file therefore move the clock first.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KAFileManager.h"
#include "platform/foundation/FileProtection.h"
#include "tests/kanalytics/AnalyticsFixture.h"

namespace {

using kanalytics::KALog;

class KALogTest : public kanalyticstest::AnalyticsFixture {
 protected:
  // The base fixture is already constructed here and, in the destructor, not yet destroyed, so the
  // logger is dropped on both sides while the fixture's members still exist.
  KALogTest() { KALog::resetInstance(); }
  ~KALogTest() override { KALog::resetInstance(); }

  static KALog& log() { return KALog::getInstance(); }
  // A file that cannot be opened reads as an empty string, so a check that some text is absent
  // also passes for a missing file.
  static std::string contents(const std::filesystem::path& path) {
    std::ifstream file(path);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
  }
  // Waits for the queue, so the line has been handled and the files can be read as soon as this
  // returns.
  static void write(const std::string& type, const std::string& message) {
    log().logExtension("/src/Pad/Home.cpp", 42, type, message);
    log().waitUntilWritten();
  }
};

TEST_F(KALogTest, LevelsDecideWhatIsWritten) {
  struct Case {
    std::uint64_t level;
    std::vector<std::string> written;
  };
  // The order matters: the lines found are collected in this order and compared with the expected
  // lists as sequences.
  const std::vector<std::string> types = {"verbose", "debug", "info", "warning", "error", "all", "custom"};
  // Level 0 still lets custom through, 5 adds the five named severities, and 6 adds the type
  // called all as well.
  const Case cases[] = {
      {0, {"custom"}}, {5, {"verbose", "debug", "info", "warning", "error", "custom"}}, {6, types}};
  for (const auto& testCase : cases) {
    // Removes the earlier case's files and closes the open one, so what is found below was written
    // under this case's level.
    log().clearConsoleLogs();
    log().rotateLogFile();
    log().setLogLevel(testCase.level);
    log().waitUntilWritten();  // the level changes on the log queue
    for (const auto& type : types) write(type, type);
    const auto text = log().allLogFiles().empty() ? std::string() : contents(log().allLogFiles().front());
    std::vector<std::string> written;
    for (const auto& type : types) {
      // The brackets matter because each message repeats its type's name; searching for the bare
      // word could match the message instead of the type field.
      if (text.find("[" + type + "]") != std::string::npos) written.push_back(type);
    }
    EXPECT_EQ(written, testCase.written) << testCase.level;
  }
}

TEST_F(KALogTest, ALineNamesItsFileAndLineAndEndsOnce) {
  // This is 2023-11-14 22:13:20.123 in UTC, the time expected in the file name below, milliseconds
  // included.
  clock->setMilliseconds(1700000000123);
  // One message brings its own line break and the next does not. Both must end in exactly one,
  // which the search for two breaks in a row confirms.
  write("custom", "signed in\n");
  write("custom", "tapped");
  const auto files = log().allLogFiles();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_EQ(files.front().filename(), "com.kelo.inhouse.keyvant 2023-11-14_22-13-20.123.log");
  const auto text = contents(files.front());
  // Of the path /src/Pad/Home.cpp the line keeps the last component, followed by the line number.
  EXPECT_NE(text.find(" [custom] Home.cpp:42 signed in\n"), std::string::npos);
  EXPECT_TRUE(text.ends_with(" [custom] Home.cpp:42 tapped\n"));
  EXPECT_EQ(text.find("\n\n"), std::string::npos);
}

TEST_F(KALogTest, ANewFileFollowsADeletionFromOutside) {
  write("custom", "first");
  const auto first = *log().currentLogFilePath();
  std::filesystem::remove(first);
  // The file watch notices on the logger queue; the next line then starts a new file.
  ASSERT_TRUE(pumpUntil([] { return !log().currentLogFilePath(); }));
  // Without a step of the clock the second file could take the deleted file's name, and the
  // comparison with the first path would fail.
  clock->advance(std::chrono::milliseconds(5));
  write("custom", "second");
  ASSERT_EQ(log().allLogFiles().size(), 1u);
  EXPECT_NE(log().allLogFiles().front(), first);
  EXPECT_NE(contents(log().allLogFiles().front()).find("second"), std::string::npos);
}

TEST_F(KALogTest, ARenamedOrClearedFileIsLeftAsItWas) {
  // The rename goes first. The clearing round then begins with the previous round's file still
  // open, writes into it and removes it, so one log file is expected at the end of both rounds.
  for (const bool clear : {false, true}) {
    write("custom", "first");
    const auto first = *log().currentLogFilePath();
    const auto moved = device.path() / "kept.txt";
    if (clear) {
      log().clearConsoleLogs();
    } else {
      std::filesystem::rename(first, moved);
    }
    // Until the logger has let go of its file, a new line could still follow the open handle into
    // the renamed one, so the next write has to wait for this.
    ASSERT_TRUE(pumpUntil([] { return !log().currentLogFilePath(); })) << clear;
    clock->advance(std::chrono::milliseconds(5));
    write("custom", "second");
    const auto files = log().allLogFiles();
    ASSERT_EQ(files.size(), 1u) << clear;
    EXPECT_EQ(contents(files.front()).find("first"), std::string::npos) << clear;
    if (!clear) {
      // The renamed file must not have grown: the logger may not keep writing through a handle
      // whose name has moved.
      EXPECT_EQ(contents(moved).find("second"), std::string::npos);
    }
  }
}

// A clear takes every line logged before it, and none logged after it, however soon: the next line
// starts a new file at once, rather than landing in the open file the clear took the name of.
TEST_F(KALogTest, ALineLoggedRightAfterAClearIsKept) {
  // Repeated because the outcome depends on how the calling thread and the logger's queue
  // interleave; a single round could pass by luck.
  for (int round = 0; round < 20; ++round) {
    // Logged without waiting, unlike write, so the clear can arrive while this line is still
    // queued.
    log().logExtension("/src/Pad/Home.cpp", 42, "custom", "before " + std::to_string(round));
    log().clearConsoleLogs();
    write("custom", "after " + std::to_string(round));
    const auto files = log().allLogFiles();
    ASSERT_EQ(files.size(), 1u) << round;
    const auto text = contents(files.front());
    EXPECT_EQ(text.find("before"), std::string::npos) << round << ": " << text;
    EXPECT_NE(text.find("after " + std::to_string(round)), std::string::npos) << round << ": " << text;
    // Lets the next round's file take a name of its own instead of meeting this round's in the
    // same millisecond.
    clock->advance(std::chrono::milliseconds(5));
  }
}

TEST_F(KALogTest, LimitsOutsideTheirRangeAreIgnoredAndTheSizeLimitRotates) {
  // 102399 is one below the smallest size accepted further down, and the counts 0 and 6 are
  // refused as well. Refused values leave the settings at their defaults, one file being the
  // default count.
  for (const std::uint64_t size : {102399ULL, 2048001ULL}) log().setMaximumFileSize(size);
  for (const std::uint64_t count : {0ULL, 6ULL}) log().setMaximumNumberOfLogFiles(count);
  log().waitUntilWritten();
  EXPECT_EQ(log().maximumFileSize(), KALog::kDefaultMaximumFileSize);
  EXPECT_EQ(log().maximumNumberOfLogFiles(), 1u);

  log().setMaximumFileSize(102400);
  log().setMaximumNumberOfLogFiles(3);
  // The text alone fills the limit of 102400 and the line's prefix takes it past, so this one
  // write closes the file and leaves no current one.
  write("custom", std::string(102400, 'x'));
  EXPECT_FALSE(log().currentLogFilePath());
  write("custom", "next");
  // Two files can remain because the count was raised to 3; the default of 1 would not keep both.
  EXPECT_EQ(log().allLogFiles().size(), 2u);
}

TEST_F(KALogTest, TheEntriesWriteWhileTheHostsSwitchesAllowThem) {
  struct Case {
    bool shouldLog;
    bool shouldDetailLog;
    bool lineWritten;
    bool internalLineWritten;
  };
  // The internal entry needs both switches while the ordinary one needs shouldLog alone. The last
  // row shows that shouldDetailLog by itself opens neither.
  const Case cases[] = {{false, false, false, false}, {true, false, true, false}, {true, true, true, true},
                        {false, true, false, false}};
  for (const auto& row : cases) {
    log().clearConsoleLogs();
    log().rotateLogFile();
    log().setShouldLog(row.shouldLog);
    log().setShouldDetailLog(row.shouldDetailLog);
    // The method name is passed along but does not appear in the line expected below, which goes
    // straight from the file and line number to the message.
    kanalytics::KLogExtension("/src/Pad/Home.cpp", 7, "viewDidLoad", "custom", "shown");
    kanalytics::KLogExtensionInternal("/src/KAnalytics/KANetworking.cpp", 9, "send", "custom", "Request made");
    log().waitUntilWritten();
    const auto files = log().allLogFiles();
    const auto text = files.empty() ? std::string() : contents(files.front());
    EXPECT_EQ(text.find(" [custom] Home.cpp:7 shown\n") != std::string::npos, row.lineWritten)
        << row.shouldLog << row.shouldDetailLog << text;
    EXPECT_EQ(text.find(" [custom] KANetworking.cpp:9 Request made\n") != std::string::npos,
              row.internalLineWritten)
        << row.shouldLog << row.shouldDetailLog << text;
  }
  // The level still decides: a line of a level above the threshold is not written.
  log().clearConsoleLogs();
  log().rotateLogFile();
  kanalytics::KLogExtension("/src/Pad/Home.cpp", 8, "viewDidLoad", "verbose", "too detailed");
  log().waitUntilWritten();
  EXPECT_TRUE(log().allLogFiles().empty());
}

TEST_F(KALogTest, TheLoggersOwnEntryTakesTheMessageAsTextNotAsAFormat) {
  log().setShouldLog(true);
  // Read as a format, %d and %@ would ask for arguments that are not there; the text has to reach
  // the file character for character.
  log().KLSExtension("/src/Pad/Home.cpp", 3, "tap", "custom", "100%d done %@");
  log().waitUntilWritten();
  ASSERT_EQ(log().allLogFiles().size(), 1u);
  EXPECT_TRUE(contents(log().allLogFiles().front()).ends_with(" [custom] Home.cpp:3 100%d done %@\n"));
}

TEST_F(KALogTest, AConsoleLogIsShownWhenSomeOneElsePutOneThere) {
  EXPECT_EQ(log().getLogs(), "Console not available");
  // The folder has to be made by hand, since asking for the logs does not create it.
  std::filesystem::create_directories(kanalytics::KAFileManager::dirPathForAnalytics());
  // The temporary stream closes at the end of this statement, so its text is on disk before
  // getLogs reads it.
  std::ofstream(kanalytics::KAFileManager::dirPathForAnalytics() / "console.log") << "from the console\n";
  EXPECT_EQ(log().getLogs(), "from the console\n");
}

TEST_F(KALogTest, AnAppThatRunsInTheBackgroundGetsLogFilesItCanWriteWhileLocked) {
  using Protection = platform::FileProtection::Class;
  struct Case {
    const char* modes;
    bool runsInBackground;
    Protection protection;
  };
  // The middle row has the modes key with one empty string in it, which does not count as running
  // in the background. A real mode moves the file to the weaker class, which stays writable once
  // the device has been unlocked after a start.
  const Case cases[] = {
      {"", false, Protection::completeUnlessOpen},
      {"<key>UIBackgroundModes</key><array><string></string></array>", false, Protection::completeUnlessOpen},
      {"<key>UIBackgroundModes</key><array><string>remote-notification</string></array>", true,
       Protection::completeUntilFirstUserAuthentication},
  };
  for (const auto& row : cases) {
    std::ofstream(sdk.appBundle / "Info.plist")
        << "<plist><dict><key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>" << row.modes
        << "</dict></plist>";
    // Rebuilt after the property list changes, so the logger works from this row's modes and not
    // from the previous row's.
    KALog::resetInstance();
    EXPECT_EQ(kanalytics::checkIfAppCanRunInBackground(), row.runsInBackground) << row.modes;
    // No line is logged in this test, so the file whose protection is read comes from this call.
    const auto file = log().currentFilePath();
    EXPECT_EQ(platform::FileProtection::protectionOfItem(file), row.protection) << row.modes;
    log().clearConsoleLogs();
  }
}

TEST_F(KALogTest, ANewLoggerOnlyLooksIntoItsFolder) {
  // The first use builds the logger and lists its files; neither step may create the folder.
  EXPECT_TRUE(log().allLogFiles().empty());
  EXPECT_FALSE(std::filesystem::exists(kanalytics::KAFileManager::dirPathForAnalytics()));
}

TEST_F(KALogTest, FilesOfOneMillisecondGetNumberedNames) {
  write("custom", "one");
  log().rotateLogFile();
  // Raised above the default of 1 so that the first file may stay beside the second and keep its
  // name taken.
  log().setMaximumNumberOfLogFiles(5);
  write("custom", "two");
  const auto current = log().currentLogFilePath()->filename().string();
  // The clock is not moved between the two writes, so both files want the same name and the later
  // one gets a number before its extension.
  EXPECT_TRUE(current.ends_with(" 2.log")) << current;
}

}  // namespace
