#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/Search/Results/LedgrModuleType.h"

namespace searchkit {

// Opens a result in the maker's other apps, or offers the app's store page when it is missing.
// The apps and store sheets are still to come: each opener records what it was asked to open.
// Main queue.
class KeloAppsDeepLinkUtil {
 public:
  struct Opening {
    std::string opener;
    std::vector<std::string> arguments;

    bool operator==(const Opening&) const = default;
  };

  static void openInChatApp(const std::string& chatID, std::int64_t time);
  static void openInScriboApp(const std::string& scriboFileID);
  static void openInBuildrApp(const std::string& appOwnerName, const std::string& appLink);
  static void openInChartrApp(std::int64_t viewId);
  // One of the two is given.
  static void openVaultoApp(const std::optional<std::string>& folderID, const std::optional<std::string>& docID);
  static void openInLedgrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                             const std::string& module_id);
  static void openInBillrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                             const std::string& module_id);

  // What was asked to open, oldest first; absent arguments as "".
  static const std::vector<Opening>& openings() { return openings_; }
  static void reset() { openings_.clear(); }

 private:
  static inline std::vector<Opening> openings_;
};

}  // namespace searchkit
