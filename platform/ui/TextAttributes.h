#pragma once

#include <optional>
#include <string>

#include "platform/ui/Color.h"
#include "platform/ui/Font.h"

namespace platform::ui {

// The attributes of a run of text; an unset attribute means the view's own (font, colour, ...).
struct TextAttributes {
  std::optional<Font> font;
  std::optional<Color> foregroundColor;
  std::optional<std::string> link;
  std::optional<bool> underline;
  // The paragraph's line spacing, as a multiple of the line height.
  std::optional<double> lineSpacing = std::nullopt;
  // Points added between the paragraph's lines.
  std::optional<double> extraLineSpacing = std::nullopt;
  // Drawn behind the run's characters.
  std::optional<Color> backgroundColor = std::nullopt;

  // These attributes with every attribute `other` sets laid over them.
  TextAttributes merging(const TextAttributes& other) const;

  bool operator==(const TextAttributes&) const = default;
};

inline TextAttributes TextAttributes::merging(const TextAttributes& other) const {
  TextAttributes merged = *this;
  if (other.font) merged.font = other.font;
  if (other.foregroundColor) merged.foregroundColor = other.foregroundColor;
  if (other.lineSpacing) merged.lineSpacing = other.lineSpacing;
  if (other.extraLineSpacing) merged.extraLineSpacing = other.extraLineSpacing;
  if (other.backgroundColor) merged.backgroundColor = other.backgroundColor;
  if (other.link) merged.link = other.link;
  if (other.underline) merged.underline = other.underline;
  return merged;
}

}  // namespace platform::ui
