#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"

namespace searchkit {

// Opens a result in the maker's other apps, or offers the app's store page when it is missing.
// The store sheet is still to come: the offer is the snackbar alone. The result openers that are
// still to come record what they were asked to open. Main queue.
class KeloAppsDeepLinkUtil {
 public:
  // A chat with the person: "kelojabbro://contact?" + the id + "#" + the display name's first word,
  // when the chat app answers its probe; else the offer to install it. A link that cannot be made
  // shows "Couldn't chat with the user!".
  static void chatUsingJabbro(std::int64_t kuid, const std::string& displayName);
  // `url` as it is, when the chat app answers its probe; else the offer to install it.
  static void openInJabbroAppWithURL(const platform::URL& url);
  // `url` as it is, when the social-intranet app answers its probe; else the offer to install it.
  static void openInTriboAppWithURL(const platform::URL& triboUrl);
  // The HR web app's profile page of the record key, when the HR app answers its probe; else the
  // offer to install it.
  static void openStaffaProfile(const std::string& pkId);
  // Any address, with the system; a text that is no URL shows "Invalide URL".
  static void open(const std::string& urlString);
  // The snackbar naming the service's app as not installed, with an install button.
  static void offerToInstall(const std::string& serviceName);

  static constexpr const char* kChatFailedMessage = "Couldn't chat with the user!";
  static constexpr const char* kInvalidURLMessage = "Invalide URL";
  static constexpr const char* kStaffaWebAddress = "https://people.kelo.test";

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
  static void openVaultoApp(const std::optional<std::string>& folderID,
                            const std::optional<std::string>& docID);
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
