/*
 * Derives what a row shows from the raw facts about a file: setType picks the icon name and
 * setSize the size text. Both results are stored when set, so the getters only return them.
 */
#include "search_ui/Callouts/AttachmentData.h"

#include "search_client/Utils/Base10Integer.h"

namespace searchkit {
namespace {

std::string iconName(std::optional<AttachmentType> type) {
  if (!type) return "searchsdk-docs-unknown";
  switch (*type) {
    case AttachmentType::pdf:
      return "searchsdk-docs-pdf";
    case AttachmentType::documents:
      return "searchsdk-docs-word";
    case AttachmentType::presentations:
      return "searchsdk-docs-powerpoint";
    case AttachmentType::pictures:
      return "searchsdk-docs-image";
    case AttachmentType::musics:
      return "searchsdk-docs-music";
    case AttachmentType::videos:
      return "searchsdk-docs-video";
    case AttachmentType::zip:
      return "searchsdk-docs-zip";
    // Not the document results' spreadsheet image.
    case AttachmentType::spreadSheets:
      return "searchsdk-docs-show";
    case AttachmentType::others:
      return "searchsdk-docs-unknown";
    case AttachmentType::text:
      return "searchsdk-docs-text";
  }
  // Reached only by a value outside the enumerators; the switch has no default.
  return "searchsdk-docs-unknown";
}

}  // namespace

void AttachmentData::setType(std::optional<AttachmentType> type) {
  type_ = type;
  imageName_ = iconName(type);
}

void AttachmentData::setSize(std::string size) {
  const auto bytes = searchclient::Base10Integer::parse(size);
  // The text is moved only when parsing failed. "2048" becomes "2 KB", while "2 KB" does not parse
  // as a number and stays.
  size_ = bytes ? convertBytesString(*bytes) : std::move(size);
}

// Each limit belongs to the next unit: 1023 gives "1023 bytes", 1024 gives "1 KB", and 1536 is
// also "1 KB". GB is the largest unit, and a negative count falls into bytes.
std::string AttachmentData::convertBytesString(std::int64_t bytes) {
  constexpr std::int64_t kKB = 1024;
  constexpr std::int64_t kMB = kKB * 1024;
  constexpr std::int64_t kGB = kMB * 1024;
  if (bytes < kKB) return std::to_string(bytes) + " bytes";
  if (bytes < kMB) return std::to_string(bytes / kKB) + " KB";
  if (bytes < kGB) return std::to_string(bytes / kMB) + " MB";
  return std::to_string(bytes / kGB) + " GB";
}

}  // namespace searchkit
