/*
 * Registers font files by checking their opening bytes, listing the path under the mutex, and then
 * passing the file's stem to the asset catalog, where fonts are looked up by name.
 */
#include "platform/ui/FontManager.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <string_view>

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {
namespace {

// The four-byte versions that open a TrueType, OpenType or collection file.
bool holdsFont(const std::filesystem::path& file) {
  std::array<char, 4> version{};
  std::ifstream stream(file, std::ios::binary);
  // A file that can't be opened or has fewer than four bytes fails here.
  if (!stream.read(version.data(), version.size())) return false;
  const std::string_view tag(version.data(), version.size());
  // The explicit length is needed because this tag contains zero bytes, which would otherwise end
  // the string early.
  return tag == std::string_view("\0\1\0\0", 4) || tag == "OTTO" || tag == "true" || tag == "ttcf";
}

}  // namespace

FontManager& FontManager::shared() {
  static FontManager manager;
  return manager;
}

bool FontManager::registerGraphicsFont(const std::filesystem::path& fontFile) {
  if (!holdsFont(fontFile)) return false;
  {
    std::lock_guard lock(mutex_);
    // A path already listed returns false too, and the catalog isn't called again.
    if (std::ranges::find(registered_, fontFile) != registered_.end()) return false;
    registered_.push_back(fontFile);
  }
  AssetCatalog::shared().registerFont(fontFile.stem().string());
  return true;
}

std::vector<std::filesystem::path> FontManager::registeredFontFiles() const {
  std::lock_guard lock(mutex_);
  return registered_;
}

void FontManager::reset() {
  std::lock_guard lock(mutex_);
  registered_.clear();
}

}  // namespace platform::ui
