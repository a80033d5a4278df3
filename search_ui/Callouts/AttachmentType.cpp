/*
 * Converts attachment types to their names and back through one table, so both directions agree.
 */
#include "search_ui/Callouts/AttachmentType.h"

#include <array>
#include <utility>

namespace searchkit {
namespace {

// A new enumerator needs a row here and a larger count. A count above the rows given would leave
// null texts, which the string comparison below must not meet.
constexpr std::array<std::pair<AttachmentType, const char*>, 10> kRawValues{{
    {AttachmentType::pdf, "pdf"},
    {AttachmentType::documents, "documents"},
    {AttachmentType::presentations, "presentations"},
    {AttachmentType::pictures, "pictures"},
    {AttachmentType::musics, "musics"},
    {AttachmentType::videos, "videos"},
    {AttachmentType::zip, "zip"},
    {AttachmentType::spreadSheets, "spreadSheets"},
    {AttachmentType::others, "others"},
    {AttachmentType::text, "text"},
}};

}  // namespace

std::string rawValue(AttachmentType type) {
  for (const auto& [candidate, text] : kRawValues) {
    if (candidate == type) return text;
  }
  return {};
}

std::optional<AttachmentType> attachmentTypeFromRawValue(const std::string& rawValue) {
  for (const auto& [type, text] : kRawValues) {
    // The match is exact and case-sensitive: "pdf" is found, "PDF" is not.
    if (rawValue == text) return type;
  }
  return std::nullopt;
}

}  // namespace searchkit
