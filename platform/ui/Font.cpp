#include "platform/ui/Font.h"

#include "platform/ui/AssetCatalog.h"

namespace platform::ui {

std::optional<Font> Font::named(const std::string& name, double size) {
  if (!AssetCatalog::shared().hasFont(name)) return std::nullopt;
  return Font(name, size);
}

Font Font::systemFont(double size) { return Font(kSystemFontName, size); }

Font Font::boldSystemFont(double size) { return Font(kBoldSystemFontName, size); }

}  // namespace platform::ui
