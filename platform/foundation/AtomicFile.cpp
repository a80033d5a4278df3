#include "platform/foundation/AtomicFile.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "platform/foundation/FileHandle.h"

namespace platform {
std::optional<std::string> AtomicFile::read(const std::filesystem::path& path) {
  std::error_code error;
  if (!std::filesystem::is_regular_file(path, error)) return std::nullopt;
  std::ifstream file(path, std::ios::binary);
  if (!file) return std::nullopt;
  std::string contents((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return std::nullopt;
  return contents;
}

bool AtomicFile::isMissing(const std::filesystem::path& path) {
  std::error_code error;
  // A path that cannot be looked at either may well hold a file.
  return !std::filesystem::exists(path, error) && !error;
}

bool AtomicFile::write(const std::filesystem::path& path, std::string_view contents) {
  if (path.filename().empty()) return false;
  std::string temporary = path.string() + ".XXXXXX";
  const int descriptor = ::mkstemp(temporary.data());
  if (descriptor < 0) return false;
  // mkstemp creates the file for the owner only; a replaced file keeps the usual permissions.
  const bool written =
      ::fchmod(descriptor, 0644) == 0 && FileHandle::writeAll(descriptor, contents) && ::fsync(descriptor) == 0;
  const bool closed = ::close(descriptor) == 0;
  if (written && closed && std::rename(temporary.c_str(), path.c_str()) == 0) return true;
  std::remove(temporary.c_str());
  return false;
}

}  // namespace platform
