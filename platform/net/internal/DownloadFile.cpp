/*
 * Keeps a downloaded body in a uniquely named file that is created on first use. Both append and
 * close call open while path_ is empty, so even an empty body gets a file. The path outlives the
 * descriptor: after close it still names the file, until remove or the destructor deletes it. The
 * process id in each name lets removeAbandoned find files whose process is gone.
 */
#include "platform/net/internal/DownloadFile.h"

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <system_error>

#include "platform/foundation/DeviceDirectory.h"
#include "platform/net/URLError.h"

namespace platform::net {
namespace fs = std::filesystem;
namespace {

fs::path downloadsFolder() {
  try {
    return DeviceDirectory::caches();
  } catch (const std::exception&) {
    // No device directory in use (a tool run outside the app): the system's temporary folder.
    return fs::temp_directory_path();
  }
}

constexpr std::string_view kNamePrefix = "download-";

// The caller passes errno by value, so later calls in here cannot change the reported cause.
Error fileError(URLError::Code code, int systemError) {
  auto error = URLError::make(code);
  error.userInfo[URLError::kUnderlyingDescriptionKey] = std::strerror(systemError);
  return error;
}

}  // namespace

DownloadFile::~DownloadFile() { remove(); }

std::optional<Error> DownloadFile::open() {
  // Named by its process, so that a later run tells the downloads an ended one left.
  std::string pattern =
      (downloadsFolder() / (std::string(kNamePrefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
  // mkstemp replaces the X characters in place, so pattern holds the real name only after this
  // call.
  descriptor_ = ::mkstemp(pattern.data());
  if (descriptor_ < 0) return fileError(URLError::cannotCreateFile, errno);
  path_ = pattern;
  return std::nullopt;
}

std::optional<Error> DownloadFile::append(const Data& data) {
  if (path_.empty()) {
    if (auto error = open()) return error;
  }
  // A path without a descriptor means the file was already closed, so more data is refused.
  if (descriptor_ < 0) return URLError::make(URLError::cannotWriteToFile);
  std::size_t written = 0;
  while (written < data.size()) {
    const auto result = ::write(descriptor_, data.data() + written, data.size() - written);
    // A write may be interrupted or take only part of the data; the loop continues from the first
    // unwritten byte.
    if (result < 0 && errno == EINTR) continue;
    if (result < 0) return fileError(URLError::cannotWriteToFile, errno);
    written += static_cast<std::size_t>(result);
  }
  return std::nullopt;
}

std::optional<Error> DownloadFile::close() {
  if (path_.empty()) {
    if (auto error = open()) return error;
  }
  if (descriptor_ >= 0 && ::close(descriptor_) != 0) {
    // Cleared on failure too, so that remove does not close the same descriptor again.
    descriptor_ = -1;
    return fileError(URLError::cannotWriteToFile, errno);
  }
  descriptor_ = -1;
  return std::nullopt;
}

void DownloadFile::removeAbandoned() {
  const auto folder = downloadsFolder();
  std::error_code error;
  for (auto entry = fs::directory_iterator(folder, error); !error && entry != fs::directory_iterator();
       entry.increment(error)) {
    const auto name = entry->path().filename().string();
    if (!name.starts_with(kNamePrefix)) continue;
    pid_t pid = 0;
    const auto* digits = name.data() + kNamePrefix.size();
    const auto [end, failure] = std::from_chars(digits, name.data() + name.size(), pid);
    // The number must be positive and followed by a dash: "download-123-abc" gives 123, while
    // "download-123" is skipped. Zero and negative values would make kill address process groups.
    if (failure != std::errc() || end == name.data() + name.size() || *end != '-' || pid <= 0) continue;
    std::error_code ignored;
    // Signal 0 only tests for existence. ESRCH means no such process; a permission error means it
    // still runs, so its file stays.
    if (::kill(pid, 0) != 0 && errno == ESRCH) fs::remove(entry->path(), ignored);
  }
}

void DownloadFile::remove() {
  if (descriptor_ >= 0) ::close(descriptor_);
  descriptor_ = -1;
  if (path_.empty()) return;
  std::error_code ignored;
  fs::remove(path_, ignored);
  path_.clear();
}

}  // namespace platform::net
