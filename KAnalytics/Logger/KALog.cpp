/*
 * Appends log lines to a bounded set of files. logExtension filters and formats on the calling
 * thread, then the serial log queue writes the text, opening a file on demand and closing it when
 * full. Reports from the file watch arrive on a second queue. Methods that hold fileMutex_ call
 * others that lock it again, so it has to be recursive. Where the instance mutex is needed too, it
 * is taken first.
 */
#include "KAnalytics/Logger/KALog.h"

#include <algorithm>
#include <iostream>
#include <map>

#include "KAnalytics/Logger/KLogExtension.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAFileManager.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/BackgroundThreads.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/FileHandle.h"
#include "platform/foundation/FileProtection.h"
#include "platform/foundation/FileWatch.h"

namespace kanalytics {
namespace {

constexpr std::uint64_t kMinimumFileSize = 102400;
constexpr std::uint64_t kMaximumFileSize = 2048000;
constexpr std::uint64_t kMaximumLogFiles = 5;

constexpr const char* kConsoleFileName = "console.log";
constexpr const char* kNoConsoleText = "Console not available";

std::mutex logInstanceMutex;
std::unique_ptr<KALog> logInstance;

std::string logApplicationName() {
  if (auto identifier = KABundle::getMainBundle().bundleIdentifier()) return *identifier;
  return program_invocation_short_name ? program_invocation_short_name : "";
}

}  // namespace

void KALog::stopFileWatchWithTheBackgroundThreads() {
  static std::once_flag registered;
  std::call_once(registered, [] {
    // The handler looks up the logger when it runs instead of capturing one, so it still works
    // after resetInstance and does nothing when no logger exists.
    platform::BackgroundThreads::addOwner("analytics log", [](auto) {
      std::lock_guard lock(logInstanceMutex);
      if (logInstance) logInstance->closeFileUntilNextLine();
      return true;
    });
  });
}

// Keeps currentLogFilePath_, so the next write reopens the same file and appends. The watch is
// cancelled first because it uses the handle's descriptor.
void KALog::closeFileUntilNextLine() {
  std::lock_guard lock(fileMutex_);
  if (currentLogFileVnode_) currentLogFileVnode_->cancel();
  currentLogFileVnode_.reset();
  if (currentFileHandle_) currentFileHandle_->synchronizeFile();
  currentFileHandle_.reset();
}

KALog& KALog::getInstance() {
  // Done before locking, so the registration does not run under the non-recursive mutex that its
  // handler takes.
  stopFileWatchWithTheBackgroundThreads();
  std::lock_guard lock(logInstanceMutex);
  if (!logInstance) logInstance.reset(new KALog());
  return *logInstance;
}

void KALog::resetInstance() {
  std::unique_ptr<KALog> previous;
  {
    // Only the swap happens under the lock; the old logger is drained and destroyed outside it, so
    // queued work can still call getInstance. References obtained earlier are invalid afterwards.
    std::lock_guard lock(logInstanceMutex);
    previous.swap(logInstance);
  }
  if (previous) previous->waitUntilWritten();
}

std::shared_ptr<platform::DispatchQueue> KALog::klogQueue() { return getInstance().logQueue_; }

KALog::KALog()
    : logQueue_(platform::DispatchQueue::makeSerial("com.kelo.analytics.log")),
      loggerQueue_(platform::DispatchQueue::makeSerial("com.kelo.analytics.logger")),
      applicationName_(logApplicationName()) {
  // A new process goes on with the newest file until it is full.
  if (const auto files = allLogFiles(); !files.empty()) currentLogFilePath_ = files.front();
}

KALog::~KALog() {
  {
    // The lock ends before the wait on loggerQueue_: a queued watch report needs this mutex, and
    // waiting for it with the mutex held would deadlock.
    std::lock_guard lock(fileMutex_);
    closeCurrentFile();
  }
  // A watch report queued before the watch ended still finds this logger.
  loggerQueue_->sync([] {});
}

// A line passes when the set level is at least its own: level 2 admits "verbose" and "debug" but
// not "info". An unknown type gives 0 and passes at any level.
std::uint64_t KALog::toLogLevel(const std::string& type) {
  static const std::map<std::string, std::uint64_t> levels = {{"verbose", 1}, {"debug", 2}, {"info", 3},
                                                              {"warning", 4}, {"error", 5}, {"all", 6}};
  const auto found = levels.find(type);
  return found == levels.end() ? 0 : found->second;
}

void KALog::setLogLevel(std::uint64_t level) {
  // The change waits its turn on the queue, while logExtension tests the level on the caller's
  // thread, so a line logged right after this call may still meet the old level.
  logQueue_->async([this, level] { defaultLogLevel_ = level; });
}

void KALog::setMaximumFileSize(std::uint64_t bytes) {
  if (bytes < kMinimumFileSize || bytes > kMaximumFileSize) return;
  logQueue_->async([this, bytes] {
    maximumFileSize_ = bytes;
    std::lock_guard lock(fileMutex_);
    // A file already over a lowered limit is closed now, not after the next write: with 300000
    // bytes and a new limit of 102400, the next line starts a new file. The existence test comes
    // first because file_size throws for a missing file.
    if (currentLogFilePath_ && std::filesystem::exists(*currentLogFilePath_) &&
        std::filesystem::file_size(*currentLogFilePath_) >= bytes) {
      closeCurrentFile();
    }
  });
}

void KALog::setMaximumNumberOfLogFiles(std::uint64_t count) {
  if (count < 1 || count > kMaximumLogFiles) return;
  logQueue_->async([this, count] {
    maximumNumberOfLogFiles_ = count;
    deleteOldLogs();
  });
}

const platform::DateFormatter& KALog::logDateFormatter() {
  // Lines are formatted on the callers' threads, so first use can be concurrent; call_once makes
  // sure one formatter is built.
  std::call_once(dateFormatterMade_,
                 [this] { dateFormatter_ = std::make_unique<platform::DateFormatter>("yyyy-MM-dd HH:mm:ss:SSS"); });
  return *dateFormatter_;
}

const platform::DateFormatter& KALog::logFileDateFormatter() {
  // Each thread has its own formatter. The fixed locale and GMT keep file names independent of the
  // device's region and time zone.
  thread_local const platform::DateFormatter formatter("yyyy'-'MM'-'dd'_'HH'-'mm'-'ss'.'SSS'", "en_US_POSIX", "GMT");
  return formatter;
}

void KALog::logExtension(const std::string& file, int line, const std::string& type, std::string message) {
  if (!shouldLog(toLogLevel(type))) return;
  if (!message.ends_with('\n')) message += '\n';
  const auto text = logDateFormatter().string(platform::Clock::current()->nowMilliseconds()) + " [" + type +
                    "] " + std::filesystem::path(file).filename().string() + ":" + std::to_string(line) + " " +
                    message;
  std::cout << text << std::flush;
  // The block copies the text but holds a bare this, so the queue must be drained before the
  // logger is destroyed, as resetInstance does.
  logQueue_->async([this, text] { writeToLogFileWithString(text); });
}

void KALog::KLSExtension(const std::string& file, int lineNumber, const std::string& functionName,
                         const std::string& type, const std::string& text) {
  KLogExtension(file.c_str(), lineNumber, functionName.c_str(), type, text);
}

void KALog::writeToLogFileWithString(const std::string& text) {
  std::lock_guard lock(fileMutex_);
  auto* handle = currentFileHandle();
  // When no file can be opened the line is dropped from the file; logExtension has already printed
  // it.
  if (!handle) return;
  handle->writeData(text);
  // Checked after the write, so a line is not split and a file can pass the limit by one line: 200
  // bytes added at 1048500 give 1048700, and the file is then closed.
  rotateLogFileIfSizeExceeds();
}

void KALog::rotateLogFileIfSizeExceeds() {
  std::lock_guard lock(fileMutex_);
  if (maximumFileSize_ == 0 || !currentFileHandle_ || currentFileHandle_->offsetInFile() < maximumFileSize_) return;
  closeCurrentFile();
  deleteOldLogs();
}

std::filesystem::path KALog::currentFilePath() {
  std::lock_guard lock(fileMutex_);
  if (!currentLogFilePath_) currentLogFilePath_ = createNewLogFile();
  return *currentLogFilePath_;
}

platform::FileHandle* KALog::currentFileHandle() {
  if (currentFileHandle_) return currentFileHandle_.get();
  currentFileHandle_ = platform::FileHandle::forWritingAtPath(currentFilePath());
  if (!currentFileHandle_) return nullptr;
  // Needed for a reopened file: writes must append, and the offset must equal the file's size for
  // the rotation test to work.
  currentFileHandle_->seekToEndOfFile();
  // A file deleted or renamed from outside is left behind; the next line starts a new one.
  const auto opening = ++openedFiles_;
  currentLogFileVnode_ =
      platform::FileWatch::watch(currentFileHandle_->fileDescriptor(), loggerQueue_, [this, opening] {
        std::lock_guard lock(fileMutex_);
        // A late report from opening 3 that arrives when opening 4 is current finds the numbers
        // unequal and closes nothing.
        if (opening == openedFiles_) closeCurrentFile();
      });
  return currentFileHandle_.get();
}

// Call with fileMutex_ held. Forgetting the path is what makes the next write create a new file
// instead of reopening this one.
void KALog::closeCurrentFile() {
  closeFileUntilNextLine();
  currentLogFilePath_.reset();
}

void KALog::rotateLogFile() {
  std::lock_guard lock(fileMutex_);
  closeCurrentFile();
}

void KALog::clearConsoleLogs() {
  // sync puts the removal behind the writes already queued; called from the log queue itself, it
  // would wait for itself forever.
  logQueue_->sync([this] {
    std::lock_guard lock(fileMutex_);
    // The open file goes too: a line written into it now would be lost with it.
    closeCurrentFile();
    std::error_code error;
    for (const auto& file : allLogFiles()) std::filesystem::remove(file, error);
  });
}

void KALog::waitUntilWritten() {
  // The queue is serial, so the empty block runs only after everything queued before it.
  logQueue_->sync([] {});
}

std::optional<std::filesystem::path> KALog::dirLogsPath() const {
  std::lock_guard lock(fileMutex_);
  return dirLogsPath_;
}

void KALog::setDirLogsPath(std::optional<std::filesystem::path> path) {
  std::lock_guard lock(fileMutex_);
  dirLogsPath_ = std::move(path);
}

std::filesystem::path KALog::logsDirectoryPath() const { return KAFileManager::dirPathForAnalytics() / "Logs"; }

std::filesystem::path KALog::logsDirectory() const {
  const auto directory = logsDirectoryPath();
  KAFileManager::createDir(directory);
  return directory;
}

std::string KALog::getLogs() const {
  const auto text = platform::AtomicFile::read(KAFileManager::dirPathForAnalytics() / kConsoleFileName,
                                               platform::AtomicFile::kDocumentBytes);
  return text ? *text : kNoConsoleText;
}

std::vector<std::filesystem::path> KALog::allLogFiles() const {
  std::vector<std::pair<std::filesystem::file_time_type, std::filesystem::path>> dated;
  std::error_code error;
  // A missing folder sets the error and gives an empty list. A file whose time cannot be read,
  // perhaps because it has just gone, is left out.
  for (auto entry = std::filesystem::directory_iterator(logsDirectoryPath(), error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    if (entry->path().extension() != ".log") continue;
    std::error_code timeError;
    const auto modified = entry->last_write_time(timeError);
    if (!timeError) dated.emplace_back(modified, entry->path());
  }
  std::ranges::sort(dated, [](const auto& left, const auto& right) {
    // Equal times fall back to the larger path, so the order does not depend on how the folder is
    // listed.
    return left.first != right.first ? left.first > right.first : left.second > right.second;
  });
  std::vector<std::filesystem::path> files;
  for (auto& [modified, path] : dated) files.push_back(std::move(path));
  return files;
}

std::string KALog::newLogFileName() const {
  return applicationName_ + " " + logFileDateFormatter().string(platform::Clock::current()->nowMilliseconds()) + ".log";
}

std::optional<std::filesystem::path> KALog::currentLogFilePath() const {
  std::lock_guard lock(fileMutex_);
  return currentLogFilePath_;
}

std::filesystem::path KALog::createNewLogFile() {
  const auto name = newLogFileName();
  const auto stem = name.substr(0, name.size() - 4);
  auto path = logsDirectory() / name;
  // The name is exact to the millisecond, so two files can still collide: after "App T.log" come
  // "App T 2.log" and "App T 3.log".
  for (unsigned long suffix = 2; std::filesystem::exists(path); ++suffix) {
    path = logsDirectory() / (stem + " " + std::to_string(suffix) + ".log");
  }
  // An app that runs in the background writes while the phone is locked, which the stricter class
  // would refuse.
  platform::FileProtection::createFile(path, checkIfAppCanRunInBackground()
                                                 ? platform::FileProtection::Class::completeUntilFirstUserAuthentication
                                                 : platform::FileProtection::Class::completeUnlessOpen);
  // Runs after creation so that the new file counts towards the limit; with a limit of 1, a full
  // file stays until its successor exists.
  deleteOldLogs();
  return path;
}

void KALog::deleteOldLogs() {
  const auto limit = maximumNumberOfLogFiles_.load();
  if (limit == 0) return;
  const auto files = allLogFiles();
  std::error_code error;
  // The list is newest first, so a limit of 3 with 5 files removes indexes 3 and 4, the two
  // oldest. A file that cannot be removed does not stop the rest.
  for (std::size_t index = limit; index < files.size(); ++index) std::filesystem::remove(files[index], error);
}

}  // namespace kanalytics
