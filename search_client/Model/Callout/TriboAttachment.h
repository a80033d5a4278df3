#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace searchclient {

struct TriboAttachment {
  // Absent when "fileId" is missing or not a decimal integer: no download address can be made then.
  std::optional<std::int64_t> fileID;
  std::optional<std::string> name;
  // As the server formats it for display.
  std::optional<std::string> sizeDisplayString;

  bool operator==(const TriboAttachment&) const = default;

  // One per entry, in order; anything but a list of objects holding only texts gives none.
  static std::vector<TriboAttachment> attachmentsFromResponse(const nlohmann::json& entries);
};

}  // namespace searchclient
