/*
 * Checks log bytes against the encoding asked for and turns them into UTF-8 text, and reads whole
 * log files from a folder. The two steps are separate: readFile hands back raw bytes without
 * looking at their encoding, so a file that reads well can still fail in decode. A failed decode
 * gives nullopt for the whole input, not the part that was valid.
 */
#include "KAnalytics/Logger/KALogText.h"

#include "platform/foundation/AtomicFile.h"

namespace kanalytics {
namespace {

bool logTextIsUTF8(const platform::Data& bytes) {
  std::size_t index = 0;
  while (index < bytes.size()) {
    const auto lead = bytes[index];
    std::size_t extra = 0;
    std::uint32_t value = 0;
    if (lead < 0x80) {
      ++index;
      continue;
    } else if ((lead & 0xE0) == 0xC0) {
      extra = 1;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      extra = 2;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      extra = 3;
      value = lead & 0x07;
    } else {
      return false;
    }
    // Catches a sequence cut off by the end of the input before the loop below would index past
    // it: a three-byte lead at index 4 of 6 bytes needs index 6, so it fails.
    if (index + extra >= bytes.size()) return false;
    for (std::size_t next = 1; next <= extra; ++next) {
      if ((bytes[index + next] & 0xC0) != 0x80) return false;
      value = (value << 6) | (bytes[index + next] & 0x3F);
    }
    // Overlong forms, surrogates and values beyond Unicode do not decode.
    static constexpr std::uint32_t kSmallest[] = {0, 0x80, 0x800, 0x10000};
    // Indexed by the count of continuation bytes. The pair 0xC0 0x80 gives value 0, below the 0x80
    // that two bytes must reach, so it is refused.
    if (value < kSmallest[extra] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) return false;
    index += extra + 1;
  }
  return true;
}

}  // namespace

std::optional<std::string> KALogText::decode(const platform::Data& bytes, std::uint64_t encoding) {
  switch (encoding) {
    case 0:
    case kUTF8:
      if (!logTextIsUTF8(bytes)) return std::nullopt;
      return std::string(bytes.begin(), bytes.end());
    case kASCII:
      for (const auto byte : bytes) {
        if (byte >= 0x80) return std::nullopt;
      }
      return std::string(bytes.begin(), bytes.end());
    case kLatin1: {
      std::string text;
      for (const auto byte : bytes) {
        if (byte < 0x80) {
          text += static_cast<char>(byte);
        } else {
          // Latin-1 bytes equal their code points, so two UTF-8 bytes are enough: 0xE9 becomes
          // 0xC3 0xA9.
          text += static_cast<char>(0xC0 | (byte >> 6));
          text += static_cast<char>(0x80 | (byte & 0x3F));
        }
      }
      return text;
    }
    default:
      return std::nullopt;
  }
}

std::optional<platform::Data> KALogText::readFile(const std::filesystem::path& folder, const std::string& name,
                                                 platform::KeptName::ReadFailure* failure) {
  const auto contents = platform::KeptName::readFile(folder, name, platform::AtomicFile::kDocumentBytes, failure);
  if (!contents) return std::nullopt;
  return platform::dataFromString(*contents);
}

}  // namespace kanalytics
