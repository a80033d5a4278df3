#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace searchclient {

struct QuilloAttachment {
  // Absent when "i" is missing or not a decimal integer: no download address can be made then.
  std::optional<std::int64_t> fileIndex;
  std::optional<std::string> fileName;
  std::optional<std::string> byteSizeOfFile;

  bool operator==(const QuilloAttachment&) const = default;

  // One per entry, in order; anything but a list of objects holding only texts gives none.
  static std::vector<QuilloAttachment> attachmentsFromResponse(const nlohmann::json& entries);
};

}  // namespace searchclient
