/*
 * Builds and derives fonts from names alone, taking a name apart at its first hyphen into family
 * and face. Lookups by name depend on the fonts registered with the asset catalog, while system
 * fonts are built directly. A descriptor swaps the face, keeps the size, and yields a result only
 * if the new name is known.
 */
#include "platform/ui/Font.h"

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {
namespace {

constexpr const char* kSystemFamily = "System";
constexpr const char* kBoldFace = "Bold";
constexpr const char* kRegularFace = "Regular";

// Without a hyphen, find gives npos and substr keeps the whole name.
std::string family(const std::string& name) { return name.substr(0, name.find('-')); }

std::string face(const std::string& name) {
  const auto dash = name.find('-');
  return dash == std::string::npos ? std::string() : name.substr(dash + 1);
}

// Any face of the System family passes without a catalog lookup.
bool knownFont(const std::string& name) {
  return family(name) == kSystemFamily || AssetCatalog::shared().hasFont(name);
}

}  // namespace

FontDescriptor::SymbolicTraits FontDescriptor::symbolicTraits() const { return {face(name_) == kBoldFace}; }

// The old face is dropped, not remembered: "System-Light" made bold gives "System-Bold", and
// taking bold away again gives "System-Regular".
std::optional<FontDescriptor> FontDescriptor::withSymbolicTraits(SymbolicTraits traits) const {
  auto name = family(name_) + "-" + (traits.bold ? kBoldFace : kRegularFace);
  if (!knownFont(name)) return std::nullopt;
  return FontDescriptor(std::move(name), pointSize_);
}

std::optional<Font> Font::named(const std::string& name, double size) {
  if (!AssetCatalog::shared().hasFont(name)) return std::nullopt;
  return Font(name, size);
}

Font Font::systemFont(double size) { return Font(kSystemFontName, size); }

Font Font::systemFont(double size, FontWeight weight) {
  return Font(std::string(kSystemFamily) + "-" + faceName(weight), size);
}

const char* Font::faceName(FontWeight weight) {
  switch (weight) {
    case FontWeight::light:
      return "Light";
    case FontWeight::bold:
      return kBoldFace;
    case FontWeight::medium:
      return "Medium";
    case FontWeight::thin:
      return "Thin";
    case FontWeight::semibold:
      return "Semibold";
    case FontWeight::regular:
      break;
  }
  return kRegularFace;
}

double Font::widthOf(std::string_view text) const {
  std::size_t characters = 0;
  // UTF-8 continuation bytes do not start a character.
  for (const char c : text) characters += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  // Half the point size per character: "né" is three bytes but two characters, so at size 10 it
  // measures 10.
  return static_cast<double>(characters) * pointSize_ * 0.5;
}

Font Font::boldSystemFont(double size) { return Font(kBoldSystemFontName, size); }

Font Font::withDescriptor(const FontDescriptor& descriptor, double size) {
  return Font(descriptor.fontName(), size == 0 ? descriptor.pointSize() : size);
}

}  // namespace platform::ui
