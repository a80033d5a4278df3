#pragma once

#include <optional>
#include <string>

namespace searchkit {

// The kind of an attached file, by its extension; picks the row's icon.
enum class AttachmentType {
  pdf,
  documents,
  presentations,
  pictures,
  musics,
  videos,
  zip,
  spreadSheets,
  others,
  text
};

// The case's own name.
std::string rawValue(AttachmentType type);
// None for a text that names no case.
std::optional<AttachmentType> attachmentTypeFromRawValue(const std::string& rawValue);

}  // namespace searchkit
