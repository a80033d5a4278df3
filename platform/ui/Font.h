#pragma once

#include <optional>
#include <string>

namespace platform::ui {

// A font name with a point size. Named fonts come from the app's registered font names.
class Font {
 public:
  static constexpr const char* kSystemFontName = "System-Regular";
  static constexpr const char* kBoldSystemFontName = "System-Bold";

  // Absent when the app registered no font of that name, so callers can take their fallback.
  static std::optional<Font> named(const std::string& name, double size);
  static Font systemFont(double size);
  static Font boldSystemFont(double size);

  const std::string& fontName() const { return name_; }
  double pointSize() const { return pointSize_; }
  Font withSize(double size) const { return Font(name_, size); }

  bool operator==(const Font&) const = default;

 private:
  Font(std::string name, double pointSize) : name_(std::move(name)), pointSize_(pointSize) {}

  std::string name_;
  double pointSize_;
};

}  // namespace platform::ui
