#pragma once

#include <filesystem>
#include <optional>

#include "platform/foundation/Data.h"
#include "platform/foundation/Error.h"

namespace platform::net {

// A downloaded body on disk, in the device's caches (or the system's temporary folder when no
// device directory is in use). Made on the first write and removed when no longer needed.
class DownloadFile {
 public:
  DownloadFile() = default;
  ~DownloadFile();
  DownloadFile(const DownloadFile&) = delete;
  DownloadFile& operator=(const DownloadFile&) = delete;

  std::optional<Error> append(const Data& data);
  // Closes the file, making an empty one when nothing was written.
  std::optional<Error> close();
  const std::filesystem::path& path() const { return path_; }
  void remove();
  // Removes the downloads of runs that have ended (cut by the app's end, they would stay for good);
  // a running process's stay.
  static void removeAbandoned();

 private:
  std::optional<Error> open();

  std::filesystem::path path_;
  int descriptor_ = -1;
};

}  // namespace platform::net
