#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace platform {
class DateFormatter;
class DispatchQueue;
class FileHandle;
class FileWatch;
}

namespace kanalytics {

// The SDK's small rolling file log. Lines are formatted and printed on the caller's thread and
// appended on the log queue; a watch on the open file rotates on the logger queue when the file
// is deleted or renamed from outside, so the next line starts a new file. One mutex owns the
// current file's handle, path and watch, so a write and a rotation never meet.
class KALog {
 public:
  static constexpr std::uint64_t kDefaultMaximumFileSize = 1048576;

  static KALog& getInstance();
  ~KALog();
  // A fresh logger for a new process in tests; the old one's queued writes run first.
  static void resetInstance();
  // The queue every write and every change of the level or the limits passes through.
  static std::shared_ptr<platform::DispatchQueue> klogQueue();

  static std::uint64_t toLogLevel(const std::string& type);
  bool shouldLog(std::uint64_t level) const { return defaultLogLevel_ >= level; }
  // The host's switches: off, the SDK's entries write nothing; the detail switch also lets the
  // SDK's own diagnostic lines through.
  bool shouldLog() const { return shouldLog_; }
  void setShouldLog(bool enabled) { shouldLog_ = enabled; }
  bool shouldDetailLog() const { return shouldDetailLog_; }
  void setShouldDetailLog(bool enabled) { shouldDetailLog_ = enabled; }
  void setLogLevel(std::uint64_t level);
  void resetLogLevel() { setLogLevel(1); }
  // 102400 to 2048000 bytes; anything else is ignored.
  void setMaximumFileSize(std::uint64_t bytes);
  // 1 to 5; anything else is ignored.
  void setMaximumNumberOfLogFiles(std::uint64_t count);
  std::uint64_t maximumFileSize() const { return maximumFileSize_; }
  std::uint64_t maximumNumberOfLogFiles() const { return maximumNumberOfLogFiles_; }

  // Formats one line ("time [type] file:line message"), prints it and queues it for the file.
  void logExtension(const std::string& file, int line, const std::string& type, std::string message);
  // The same through the C entry, the text taken as it is.
  void KLSExtension(const std::string& file, int lineNumber, const std::string& functionName, const std::string& type,
                    const std::string& text);
  void writeToLogFileWithString(const std::string& text);
  // Closes the file once the size limit is reached, then drops the files beyond the count.
  void rotateLogFileIfSizeExceeds();
  void rotateLogFile();
  // Removes the log files in the order of the writes: every line logged before goes, every line
  // logged after starts a new file. Not from the log queue.
  void clearConsoleLogs();
  // Waits until the queued writes are in the file.
  void waitUntilWritten();

  std::filesystem::path logsDirectory() const;
  // The host's own log folder, shown and sent with feedback in place of the logger's.
  std::optional<std::filesystem::path> dirLogsPath() const;
  void setDirLogsPath(std::optional<std::filesystem::path> path);
  // How the host's log files' bytes read (a platform string encoding; 0 is UTF-8).
  std::uint64_t logEncoding() const { return logEncoding_; }
  void setLogEncoding(std::uint64_t encoding) { logEncoding_ = encoding; }
  // The ".log" files of the log folder, newest first.
  std::vector<std::filesystem::path> allLogFiles() const;
  std::string newLogFileName() const;
  std::optional<std::filesystem::path> currentLogFilePath() const;
  // The current file's path, a new file made when there is none.
  std::filesystem::path currentFilePath();
  // The text of "console.log" in the analytics folder, which some other party may have put there.
  std::string getLogs() const;
  // The host app's bundle identifier, else the process's name; read once for the logger.
  const std::string& applicationName() const { return applicationName_; }

 private:
  KALog();
  // The log folder without creating it: a fresh process only looks into it.
  std::filesystem::path logsDirectoryPath() const;
  const platform::DateFormatter& logDateFormatter();
  static const platform::DateFormatter& logFileDateFormatter();
  std::filesystem::path createNewLogFile();
  void deleteOldLogs();
  // With the mutex held: the open file at its end, watched, opened when there is none.
  platform::FileHandle* currentFileHandle();
  void closeCurrentFile();
  // The file's watch is a thread of its own: a process that stops its background threads (see
  // platform::BackgroundThreads) closes the file, and the next line opens the same one again.
  static void stopFileWatchWithTheBackgroundThreads();
  void closeFileUntilNextLine();

  std::atomic<std::uint64_t> maximumFileSize_{kDefaultMaximumFileSize};
  std::atomic<std::uint64_t> maximumNumberOfLogFiles_{1};
  std::atomic<std::uint64_t> defaultLogLevel_{0};
  std::atomic<std::uint64_t> logEncoding_{0};
  std::atomic<bool> shouldLog_{false};
  std::atomic<bool> shouldDetailLog_{false};
  std::optional<std::filesystem::path> dirLogsPath_;  // under fileMutex_
  std::shared_ptr<platform::DispatchQueue> logQueue_;
  std::shared_ptr<platform::DispatchQueue> loggerQueue_;
  const std::string applicationName_;
  std::once_flag dateFormatterMade_;
  std::unique_ptr<platform::DateFormatter> dateFormatter_;
  mutable std::recursive_mutex fileMutex_;
  std::unique_ptr<platform::FileHandle> currentFileHandle_;
  std::optional<std::filesystem::path> currentLogFilePath_;
  std::unique_ptr<platform::FileWatch> currentLogFileVnode_;
  // Which opening a watch's late report belongs to; a newer file is left alone.
  std::uint64_t openedFiles_ = 0;
};

}  // namespace kanalytics
