#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/URL.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Model/Search/Results/TriboResult.h"

namespace platform::ui {
class ViewController;
}

namespace searchkit {

class SearchKitURLConfig;

// Opens a result, a person or a conversation in the maker's other apps. Each opener first probes
// the app's scheme; an installed app gets the link, a missing one the snackbar that names it and
// offers to install it. Text values are percent-encoded for the part of the link they go into, so
// ordinary values are written as they are. Nothing is returned: every operation ends with the app
// opened, a snackbar shown or nothing done. Main thread only.
class KeloAppsDeepLinkUtil {
 public:
  KeloAppsDeepLinkUtil() = delete;

  // The word the mail app's link carries; any other value is sent as "view".
  enum class QuilloAppActionType : int { view = 0, reply = 1, replyAll = 2, forward = 3, compose = 4 };
  static std::string actionWord(QuilloAppActionType actionType);

  static constexpr const char* kChatFailedMessage = "Couldn't chat with the user!";
  static constexpr const char* kInvalidURLMessage = "Invalide URL";
  static constexpr const char* kDeepLinkNotSupportedMessage = "Deep linking is not supported";
  static constexpr const char* kStoreCampaignToken = "InAppPromotion_FromOriSearch_iOS";
  // The help-desk companion app has no service of its own to name it.
  static constexpr const char* kWatchrAppName = "Watchr for Kelo Helpa";

  // "kelojabbro://contact?" + the id + "#" + the display name's first word. A link that cannot be
  // made shows "Couldn't chat with the user!" and probes nothing.
  static void chatUsingJabbro(std::int64_t kuid, const std::string& displayName);
  // "kelojabbro://chat?" + the chat id + "#" + the time; a link that cannot be made opens the app
  // at its probe.
  static void openInChatApp(const std::string& chatID, std::int64_t time);
  // `url` as it is.
  static void openInJabbroAppWithURL(const platform::URL& url);
  static void openInTriboAppWithURL(const platform::URL& triboUrl);
  // "kelotribo://" + the post type's raw value + "/" + the entity id + "/" + the scope id.
  static void openInTriboApp(searchclient::TriboResult::ResultType type, std::int64_t entityID,
                             std::int64_t scopeID);
  static void openInStaffaApp(const std::string& emailID);
  // The HR web app's profile page of the record key.
  static void openStaffaProfile(const std::string& pkId);
  static void openInHelpaApp(const std::string& moduleName, std::int64_t entityID, std::int64_t portalID);
  // A link that cannot be made opens the companion app at its probe.
  static void openInWatchrApp(const std::string& orgId, const std::string& ticketId);
  // `kuid` is not used: the link always carries the signed-in user, -1 when that id is no number.
  static void openInQuilloApp(QuilloAppActionType actionType, std::int64_t kuid, std::int64_t accountID,
                              std::int64_t messageID, std::int64_t folderID);
  // The documents server address as the host rewrites it, "https://" in front when it has no
  // scheme, then "/file/" and the file id.
  static void openInScriboApp(const std::string& scriboFileID);
  static void openInSalixApp(const std::string& moduleName, std::int64_t recordID, const std::string& kuid);
  // Owner and app link encoded as a host is.
  static void openInBuildrApp(const std::string& appOwnerName, const std::string& appLink);
  // The next three open their link only when the system says it can.
  static void openInChartrApp(std::int64_t viewId);
  static void openInBlastrApp(const std::string& kuid, const std::string& blastrKey);
  // The folder link when a folder id is given, else the file link; with neither, nothing at all.
  static void openVaultoApp(const std::optional<std::string>& folderID,
                            const std::optional<std::string>& docID);
  // The web address + "/switch?" + the record path; a link that cannot be made shows "Deep linking
  // is not supported".
  static void openInLedgrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                             const std::string& module_id);
  static void openInBillrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                             const std::string& module_id);
  // "organization_id=…&redirect_url=/app#/<module's segment>/<record id>".
  static std::string getLedgrServiceURLPath(const std::string& orgID, searchclient::LedgrModuleType module,
                                            const std::string& module_id);

  // Any address, with the system, probing nothing; a text that is no URL shows "Invalide URL".
  static void open(const std::string& urlString);

  // What the install button of the snackbar runs: the store's product sheet for `appID` from the
  // results screen or a callout screen on top, else the store link with the system.
  static std::function<void()> in_AppInstallerCallback(std::int64_t appID);
  // The snackbar naming the app of `serviceName` (a service key, or the app's own name) as not
  // installed, with the button that runs the install offer for `appID`.
  static void offerToInstall(const std::string& serviceName, std::int64_t appID);
  // The screens that present the product sheet and the in-app mail composer: the results screen
  // and the two callout bases, tested in that order.
  static bool presentsStoreSheetAndComposer(const platform::ui::ViewController& screen);
  // The configured web hosts and store ids; the defaults until start-up has read the property lists.
  static std::shared_ptr<const SearchKitURLConfig> urlConfig();
};

}  // namespace searchkit
