#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

namespace searchclient {

struct QuilloFolder {
  std::int64_t folderID = 0;
  std::string folderName;

  bool operator==(const QuilloFolder&) const = default;

  // "<id>,<name>[,...]": the pieces after the name are dropped. Absent without a comma or with an
  // identifier that is not a decimal 64-bit integer.
  static std::optional<QuilloFolder> fromEntry(const std::string& entry);
  // One folder per usable entry, in order; anything but an array of texts gives none.
  static std::vector<QuilloFolder> foldersFromEntries(const nlohmann::json& entries);
};

}  // namespace searchclient
