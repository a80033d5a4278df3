/*
 * Builds and restyles text stored as a list of attributed runs. Every change here goes through the
 * first append, which drops empty pieces and joins equal neighbours, so the other methods can cut
 * text freely without tidying up. Offsets and lengths are UTF-8 bytes, except in the UTF-16
 * variant, which converts its range first.
 */
#include "platform/ui/AttributedString.h"

#include <algorithm>
#include <utility>

namespace platform::ui {

AttributedString::AttributedString(std::string text, TextAttributes attributes) {
  append(std::move(text), std::move(attributes));
}

void AttributedString::append(std::string text, TextAttributes attributes) {
  if (text.empty()) return;
  if (!runs_.empty() && runs_.back().attributes == attributes) {
    runs_.back().text += text;
  } else {
    runs_.push_back({std::move(text), std::move(attributes)});
  }
}

void AttributedString::append(const AttributedString& other) {
  for (const auto& run : other.runs_) append(run.text, run.attributes);
}

bool AttributedString::addAttributes(const TextAttributes& attributes, TextRange range) {
  // The second test refuses a range whose end comes out before its start, as an overflowing sum
  // would.
  if (range.end() > length() || range.end() < range.location) return false;
  AttributedString result;
  std::size_t runStart = 0;
  for (const auto& run : runs_) {
    const std::size_t runEnd = runStart + run.text.size();
    // The run in up to three pieces: before, inside and after the range.
    const std::size_t insideStart = std::clamp(range.location, runStart, runEnd);
    // With runs "abc" and "def" and the range 2 to 4, the first run splits into "ab", "c" and "",
    // the second into "", "d" and "ef". A run wholly outside the range gets an empty inside piece,
    // which append drops.
    const std::size_t insideEnd = std::clamp(range.end(), runStart, runEnd);
    result.append(run.text.substr(0, insideStart - runStart), run.attributes);
    result.append(run.text.substr(insideStart - runStart, insideEnd - insideStart),
                  run.attributes.merging(attributes));
    result.append(run.text.substr(insideEnd - runStart), run.attributes);
    runStart = runEnd;
  }
  runs_ = std::move(result.runs_);
  return true;
}

bool AttributedString::addAttributesUTF16(const TextAttributes& attributes, UTF16Range range) {
  const auto text = string();
  // Byte and unit offsets differ past any non-ASCII character: in "éa" the unit range 1 to 2
  // becomes bytes 2 to 3.
  const auto start = UTF16::utf8Offset(text, range.location);
  const auto end = UTF16::utf8Offset(text, range.end());
  if (!start || !end) return false;
  return addAttributes(attributes, TextRange{*start, *end - *start});
}

std::string AttributedString::string() const {
  std::string text;
  for (const auto& run : runs_) text += run.text;
  return text;
}

std::size_t AttributedString::length() const {
  std::size_t total = 0;
  for (const auto& run : runs_) total += run.text.size();
  return total;
}

}  // namespace platform::ui
