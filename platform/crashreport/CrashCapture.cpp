#include "platform/crashreport/CrashCapture.h"

#include <cxxabi.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <exception>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/foundation/JSONText.h"
#include "platform/foundation/PrivateFolder.h"
#include "platform/foundation/UnreadableFile.h"

namespace platform::crashreport {
namespace {

constexpr int kCapturedSignals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT, SIGTRAP};
constexpr const char* kPendingPrefix = "pending-";
constexpr std::size_t kAlternateStackSize = 64 * 1024;

// What the handlers read. Written only outside a crash, under `installMutex`; an opening once
// published stays alive for the process, as a crashing thread may still be writing it out.
std::mutex installMutex;
std::atomic<const std::string*> reportOpening{nullptr};
std::vector<std::unique_ptr<const std::string>> publishedOpenings;
int pendingDescriptor = -1;
char pendingPath[PATH_MAX];
char storePath[PATH_MAX];
std::atomic<bool> reportWritten{false};
std::atomic<CrashCapture::CrashCallback> crashCallback{nullptr};
struct sigaction previousActions[std::size(kCapturedSignals)];
std::terminate_handler previousTerminate = nullptr;
std::unique_ptr<char[]> alternateStack;
bool installed = false;

// Async-signal-safe text helpers: no allocation, no locks.
// False when the file took less than all of it (a full disk).
bool writeText(const char* text) {
  std::size_t length = std::strlen(text);
  while (length > 0) {
    const auto written = ::write(pendingDescriptor, text, length);
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

void formatNumber(unsigned long long value, char* buffer) {
  char digits[24];
  int count = 0;
  do {
    digits[count++] = static_cast<char>('0' + value % 10);
    value /= 10;
  } while (value != 0);
  for (int index = 0; index < count; ++index) buffer[index] = digits[count - 1 - index];
  buffer[count] = '\0';
}

const char* signalName(int signal) {
  switch (signal) {
    case SIGSEGV: return "SIGSEGV";
    case SIGBUS: return "SIGBUS";
    case SIGILL: return "SIGILL";
    case SIGFPE: return "SIGFPE";
    case SIGABRT: return "SIGABRT";
    case SIGTRAP: return "SIGTRAP";
    default: return "SIGNAL";
  }
}

// The report's id is the moment of the crash in microseconds, so ids follow the crashes' order.
void putReportInPlace() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  char id[24];
  formatNumber(static_cast<unsigned long long>(now.tv_sec) * 1000000ULL +
                   static_cast<unsigned long long>(now.tv_nsec) / 1000ULL,
               id);
  char finalPath[PATH_MAX];
  const std::size_t storeLength = std::strlen(storePath);
  if (storeLength + std::strlen(id) + 7 >= sizeof finalPath) return;
  std::memcpy(finalPath, storePath, storeLength);
  finalPath[storeLength] = '/';
  std::strcpy(finalPath + storeLength + 1, id);
  std::strcat(finalPath, ".json");
  ::rename(pendingPath, finalPath);
}

// A report the disk did not take whole (a full disk) is removed: put in place, it could never be
// sent, and would be asked about at every start.
void finishReport(const char* error) {
  const auto* opening = reportOpening.load();
  const bool whole = (opening == nullptr || writeText(opening->c_str())) && writeText(error) &&
                     writeText("}}") && ::fsync(pendingDescriptor) == 0;
  const bool closed = ::close(pendingDescriptor) == 0;
  if (whole && closed) {
    putReportInPlace();
  } else {
    ::unlink(pendingPath);
  }
  if (const auto callback = crashCallback.load()) callback();
}

void onSignal(int signal, siginfo_t*, void*) {
  if (pendingDescriptor >= 0 && !reportWritten.exchange(true)) {
    char number[24];
    formatNumber(static_cast<unsigned long long>(signal), number);
    char error[160] = "{\"type\":\"signal\",\"reason\":\"";
    std::strcat(error, signalName(signal));
    std::strcat(error, "\",\"signal\":{\"signal\":");
    std::strcat(error, number);
    std::strcat(error, ",\"name\":\"");
    std::strcat(error, signalName(signal));
    std::strcat(error, "\"}}");
    finishReport(error);
  }
  struct sigaction standard {};
  standard.sa_handler = SIG_DFL;
  ::sigemptyset(&standard.sa_mask);
  ::sigaction(signal, &standard, nullptr);
  // Pending until this handler returns; then the default action ends the process.
  ::raise(signal);
}

std::string demangled(const char* name) {
  int status = 0;
  std::unique_ptr<char, decltype(&std::free)> readable(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                                        &std::free);
  return status == 0 && readable ? readable.get() : name;
}

// Not a signal handler: the process is still sound enough to describe the exception.
[[noreturn]] void onTerminate() {
  std::string name = "unknown";
  std::string reason;
  if (const auto exception = std::current_exception()) {
    try {
      std::rethrow_exception(exception);
    } catch (const std::exception& caught) {
      name = demangled(typeid(caught).name());
      reason = caught.what();
    } catch (...) {
      if (const auto* type = abi::__cxa_current_exception_type()) name = demangled(type->name());
    }
  }
  if (pendingDescriptor >= 0 && !reportWritten.exchange(true)) {
    const nlohmann::json error = {
        {"type", "nsexception"}, {"reason", reason}, {"nsexception", {{"name", name}, {"reason", reason}}}};
    finishReport(JSONText::of(error).c_str());
  }
  std::abort();
}

void copyPath(char* target, const std::filesystem::path& path) {
  std::strncpy(target, path.c_str(), PATH_MAX - 1);
  target[PATH_MAX - 1] = '\0';
}

void publishOpening(std::string opening) {
  publishedOpenings.push_back(std::make_unique<const std::string>(std::move(opening)));
  reportOpening = publishedOpenings.back().get();
}

// The pending report, a regular file the phone's alone, as every kept file is. Whatever else a
// process of the same number left in its place (a link, a pipe) is set aside unopened: a link
// followed would cut the file it leads to short, a pipe would hold the open.
int openPending(const std::filesystem::path& pending) {
  constexpr int kFlags = O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC;
  int descriptor = ::open(pending.c_str(), kFlags | O_TRUNC, 0600);
  struct stat status {};
  if (descriptor >= 0 && ::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) return descriptor;
  if (descriptor >= 0) ::close(descriptor);
  if (!UnreadableFile::setAside(pending)) return -1;
  return ::open(pending.c_str(), kFlags | O_EXCL, 0600);
}

}  // namespace

void CrashCapture::install(const std::filesystem::path& store, std::string opening) {
  std::lock_guard lock(installMutex);
  publishOpening(std::move(opening));
  if (installed) return;
  PrivateFolder::create(store);
  const auto pending = store / (std::string(kPendingPrefix) + std::to_string(::getpid()));
  pendingDescriptor = openPending(pending);
  if (pendingDescriptor < 0) return;
  copyPath(pendingPath, pending);
  copyPath(storePath, store);
  reportWritten = false;
  // A stack of its own lets the handler run when the crash was a stack overflow.
  alternateStack = std::make_unique<char[]>(kAlternateStackSize);
  stack_t stack{};
  stack.ss_sp = alternateStack.get();
  stack.ss_size = kAlternateStackSize;
  ::sigaltstack(&stack, nullptr);
  struct sigaction action {};
  action.sa_sigaction = onSignal;
  action.sa_flags = SA_SIGINFO | SA_ONSTACK;
  ::sigemptyset(&action.sa_mask);
  for (std::size_t index = 0; index < std::size(kCapturedSignals); ++index)
    ::sigaction(kCapturedSignals[index], &action, &previousActions[index]);
  previousTerminate = std::set_terminate(onTerminate);
  installed = true;
}

void CrashCapture::setReportOpening(std::string opening) {
  std::lock_guard lock(installMutex);
  publishOpening(std::move(opening));
}

void CrashCapture::setOnCrash(CrashCallback callback) { crashCallback = callback; }

bool CrashCapture::isInstalled() {
  std::lock_guard lock(installMutex);
  return installed;
}

void CrashCapture::uninstall() {
  std::lock_guard lock(installMutex);
  if (!installed) return;
  for (std::size_t index = 0; index < std::size(kCapturedSignals); ++index)
    ::sigaction(kCapturedSignals[index], &previousActions[index], nullptr);
  std::set_terminate(previousTerminate);
  stack_t disabled{};
  disabled.ss_flags = SS_DISABLE;
  ::sigaltstack(&disabled, nullptr);
  alternateStack.reset();
  ::close(pendingDescriptor);
  ::unlink(pendingPath);
  pendingDescriptor = -1;
  crashCallback = nullptr;
  installed = false;
}

void CrashCapture::removeAbandonedFiles(const std::filesystem::path& store) {
  std::error_code error;
  for (auto entry = std::filesystem::directory_iterator(store, error);
       !error && entry != std::filesystem::directory_iterator(); entry.increment(error)) {
    const auto name = entry->path().filename().string();
    if (!name.starts_with(kPendingPrefix)) continue;
    const auto pid = std::atoi(name.c_str() + std::strlen(kPendingPrefix));
    if (pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove(entry->path(), error);
  }
}

}  // namespace platform::crashreport
