#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace searchclient {

struct TriboComment {
  // Absent when "id" is missing or not a decimal integer.
  std::optional<std::int64_t> commentID;
  std::optional<std::string> authorDisplayName;
  // -1 when the comment names no author; absent when it names one that is not a decimal integer.
  std::optional<std::int64_t> authorKUID = -1;
  // As the server writes it.
  std::optional<std::string> displayTime;
  // With its links made absolute like the post's.
  std::optional<std::string> commentText;

  bool operator==(const TriboComment&) const = default;

  // One per entry, in order; anything but a list of objects holding only texts gives none.
  static std::vector<TriboComment> commentsFromResponse(const nlohmann::json& entries);
};

}  // namespace searchclient
