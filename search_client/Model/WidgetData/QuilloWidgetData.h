#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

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

// A mail label.
struct QuilloTag {
  std::int64_t tagID = 0;
  std::string tagName;
  std::string tagColorCode;

  bool operator==(const QuilloTag&) const = default;

  static WidgetDataOutcome<QuilloTag> fromDictionary(const nlohmann::json& dictionary);
  // The labels built, in order; a bad one is logged only. Anything but an array of objects with
  // text values gives none.
  static std::vector<QuilloTag> quilloTagsFromResponse(const nlohmann::json& labels);
};

struct QuilloAccount {
  std::int64_t accountID = 0;
  std::string email;
  std::string displayName;
  std::int32_t accountType = 0;
  bool isDefault = false;
  std::vector<QuilloFolder> mailFolders;
  std::vector<QuilloTag> mailTags;

  // Without its folders and labels.
  static WidgetDataOutcome<QuilloAccount> fromDictionary(const nlohmann::json& dictionary);
  static std::vector<QuilloAccount> quilloAccountsFromResponse(const nlohmann::json& accounts);
};

struct QuilloWidgetData {
  std::vector<QuilloAccount> quilloAccounts;
};

}  // namespace searchclient
