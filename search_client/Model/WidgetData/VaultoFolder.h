#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/WidgetDataErrorTypes.h"

namespace searchclient {

// A folder of the file-storage service; its identifier stays a text.
struct VaultoFolder {
  std::string id;
  std::string name;

  bool operator==(const VaultoFolder&) const = default;

  // Needs a non-empty text "id" and "n".
  static WidgetDataOutcome<VaultoFolder> fromDictionary(const nlohmann::json& dictionary);

  // The folders built from the array's objects up to the first bad one, and whether there was none.
  struct FolderRun {
    std::vector<VaultoFolder> folders;
    bool complete = true;
  };
  static FolderRun foldersUpToFirstBad(const nlohmann::json& objects);
};

}  // namespace searchclient
