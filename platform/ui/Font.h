#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::ui {

enum class FontWeight { regular = 0, light = 1, bold = 2, medium = 3, thin = 4, semibold = 5 };

class Font;

// A font's face and size, for deriving a face with other traits. Faces are named
// "Family-Weight"; the bold trait is the "Bold" face of the family.
class FontDescriptor {
 public:
  struct SymbolicTraits {
    bool bold = false;

    bool operator==(const SymbolicTraits&) const = default;
  };

  const std::string& fontName() const { return name_; }
  double pointSize() const { return pointSize_; }
  SymbolicTraits symbolicTraits() const;
  // The family's face with exactly `traits` (its "Bold" or "Regular" face); absent when the
  // system has no such face and the app registered none.
  std::optional<FontDescriptor> withSymbolicTraits(SymbolicTraits traits) const;

 private:
  friend class Font;
  FontDescriptor(std::string name, double pointSize) : name_(std::move(name)), pointSize_(pointSize) {}

  std::string name_;
  double pointSize_;
};

// A font name with a point size. Named fonts come from the app's registered font names.
class Font {
 public:
  static constexpr const char* kSystemFontName = "System-Regular";
  static constexpr const char* kBoldSystemFontName = "System-Bold";

  // Absent when the app registered no font of that name, so callers can take their fallback.
  static std::optional<Font> named(const std::string& name, double size);
  static Font systemFont(double size);
  static Font systemFont(double size, FontWeight weight);
  // The word a face of that weight ends with: "Regular", "Light", "Bold", "Medium", "Thin",
  // "Semibold".
  static const char* faceName(FontWeight weight);
  static Font boldSystemFont(double size);
  // Size 0 keeps the descriptor's own size.
  static Font withDescriptor(const FontDescriptor& descriptor, double size);

  const std::string& fontName() const { return name_; }
  double pointSize() const { return pointSize_; }
  Font withSize(double size) const { return Font(name_, size); }
  FontDescriptor fontDescriptor() const { return FontDescriptor(name_, pointSize_); }
  // Headless metrics, the same on every machine: a line is 1.2 points high per point of size, and
  // each character half a point wide per point.
  double lineHeight() const { return pointSize_ * 1.2; }
  double widthOf(std::string_view text) const;

  bool operator==(const Font&) const = default;

 private:
  Font(std::string name, double pointSize) : name_(std::move(name)), pointSize_(pointSize) {}

  std::string name_;
  double pointSize_;
};

}  // namespace platform::ui
