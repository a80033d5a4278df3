#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

#include "platform/foundation/Data.h"
#include "platform/foundation/KeptName.h"

namespace kanalytics {

// A log file's bytes read with a platform string encoding: 0 and 4 are UTF-8, 1 ASCII, 5 Latin-1;
// absent when the bytes are not valid in it or the encoding is one the SDK does not read. The
// text comes back as UTF-8.
class KALogText {
 public:
  static constexpr std::uint64_t kUTF8 = 4;
  static constexpr std::uint64_t kASCII = 1;
  static constexpr std::uint64_t kLatin1 = 5;

  static std::optional<std::string> decode(const platform::Data& bytes, std::uint64_t encoding);
  // The whole log file `name` of `folder`, a name from the folder's listing or what the SDK keeps;
  // absent, with why in `failure`, when it is no plain name of a regular file or cannot be read.
  static std::optional<platform::Data> readFile(const std::filesystem::path& folder, const std::string& name,
                                                platform::KeptName::ReadFailure* failure = nullptr);
};

}  // namespace kanalytics
