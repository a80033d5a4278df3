#pragma once

#include <filesystem>
#include <mutex>
#include <vector>

namespace platform::ui {

// The system's font registry for font files an app brings along: a registered file's font is
// then known by its name (the file's name without extension), as Font::named finds it. Safe
// from any thread.
class FontManager {
 public:
  static FontManager& shared();

  // False, and nothing registered, when the file is missing or holds no font.
  bool registerGraphicsFont(const std::filesystem::path& fontFile);
  std::vector<std::filesystem::path> registeredFontFiles() const;
  void reset();

 private:
  mutable std::mutex mutex_;
  std::vector<std::filesystem::path> registered_;
};

}  // namespace platform::ui
