#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/URL.h"
#include <functional>

#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/Search/Results/TriboResult.h"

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
  // Before "/folder/<id>" and "/file/<id>".
  static constexpr const char* kVaultoWebAddress = "https://files.kelo.test";

  struct Opening {
    std::string opener;
    std::vector<std::string> arguments;

    bool operator==(const Opening&) const = default;
  };

  // The word the mail app's link carries; any other value is sent as "view".
  enum class QuilloAppActionType : int { view = 0, reply = 1, replyAll = 2, forward = 3, compose = 4 };

  static void openInTriboApp(searchclient::TriboResult::ResultType type, std::int64_t entityID, std::int64_t scopeID);
  static void openInStaffaApp(const std::string& emailID);
  static void openInHelpaApp(const std::string& moduleName, std::int64_t entityID, std::int64_t portalID);
  static void openInWatchrApp(const std::string& orgId, const std::string& ticketId);
  // `kuid` is not used: the link always carries the signed-in user.
  static void openInQuilloApp(QuilloAppActionType actionType, std::int64_t kuid, std::int64_t accountID,
                              std::int64_t messageID, std::int64_t folderID);
  static void openInSalixApp(const std::string& moduleName, std::int64_t recordID, const std::string& kuid);
  static void openInBlastrApp(const std::string& kuid, const std::string& blastrKey);
  // "organization_id=…&redirect_url=/app#/<module's segment>/<record id>".
  static std::string getLedgrServiceURLPath(const std::string& orgID, searchclient::LedgrModuleType module,
                                            const std::string& module_id);
  // What the install button of the snackbar runs: the store's product sheet for `appID` from the
  // results or a callout screen on top, else the store link with the system.
  static std::function<void()> in_AppInstallerCallback(std::int64_t appID);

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
