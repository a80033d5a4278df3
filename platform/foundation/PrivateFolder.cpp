/*
 * Walks up from the folder to the nearest path that exists, noting what is missing, then makes
 * those from the top down, since mkdir needs the parent in place.
 */
#include "platform/foundation/PrivateFolder.h"

#include <sys/stat.h>

#include <cerrno>
#include <vector>

namespace platform {
namespace fs = std::filesystem;

bool PrivateFolder::create(const fs::path& folder, std::error_code& error) {
  error.clear();
  std::vector<fs::path> missing;
  for (auto each = folder; !each.empty(); each = each.parent_path()) {
    if (fs::exists(each, error) || error) break;
    missing.push_back(each);
    // The root is its own parent, so the walk must stop here.
    if (each == each.parent_path()) break;
  }
  if (error) return false;
  for (auto each = missing.rbegin(); each != missing.rend(); ++each) {
    // mkdir's mode only loses what the umask takes, and 0700 has nothing an owner's umask takes.
    if (::mkdir(each->c_str(), static_cast<mode_t>(kMode)) != 0 && errno != EEXIST) {
      error = std::error_code(errno, std::generic_category());
      return false;
    }
  }
  // EEXIST was let through above, so a plain file could be here instead.
  if (fs::is_directory(folder, error)) return true;
  if (!error) error = std::make_error_code(std::errc::not_a_directory);
  return false;
}

void PrivateFolder::create(const fs::path& folder) {
  std::error_code error;
  if (!create(folder, error)) throw fs::filesystem_error("cannot make the folder", folder, error);
}

}  // namespace platform
