/*
 * Removes bold by asking the font's own descriptor for the same traits without it, falling back to
 * the given font.
 */
#include "search_ui/Utils/FontExtensions.h"

namespace searchkit {

namespace ui = platform::ui;

ui::Font removeBold(const ui::Font& font) {
  const auto descriptor = font.fontDescriptor();
  auto traits = descriptor.symbolicTraits();
  if (!traits.bold) return font;
  traits.bold = false;
  const auto regular = descriptor.withSymbolicTraits(traits);
  // Size 0 keeps the descriptor's own size.
  return regular ? ui::Font::withDescriptor(*regular, 0) : font;
}

}  // namespace searchkit
