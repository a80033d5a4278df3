#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"

#include <nlohmann/json.hpp>

#include "platform/ui/Application.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;

// The chat app still answers its older scheme; its links use the newer one.
constexpr const char* kChatProbe = "kelochat://app";
constexpr const char* kChatContactLink = "kelojabbro://contact?";
constexpr const char* kTriboProbe = "kelotribo://app";
constexpr const char* kStaffaProbe = "kelostaffa1://app";
constexpr const char* kStaffaProfilePath = "/kstaffahr/kq#selfservice/user/profile-id:";

bool isInstalled(const char* probe) {
  const auto url = platform::URL::make(probe);
  return url && platform::ui::Application::shared().canOpenURL(*url);
}

void openURL(const platform::URL& url) {
  platform::ui::Application::shared().open(url, nlohmann::json::object());
}

// `url` when the app behind `probe` is there, else the offer to install the service's app.
void openInstalled(const char* probe, const char* service, const std::optional<platform::URL>& url) {
  if (!isInstalled(probe)) {
    KeloAppsDeepLinkUtil::offerToInstall(service);
    return;
  }
  if (url) openURL(*url);
}

}  // namespace

void KeloAppsDeepLinkUtil::chatUsingJabbro(std::int64_t kuid, const std::string& displayName) {
  const auto firstWord = displayName.substr(0, displayName.find(' '));
  const auto url = platform::URL::make(kChatContactLink + std::to_string(kuid) + "#" + firstWord);
  if (!url) {
    SnackbarUtils::showMessageWithDismiss(kChatFailedMessage);
    SearchKitLogger::errorLog("Jabbro App Deep Linking URL in Incorrect");
    return;
  }
  openInstalled(kChatProbe, Services::Jabbro, url);
}

void KeloAppsDeepLinkUtil::openInJabbroAppWithURL(const platform::URL& url) {
  openInstalled(kChatProbe, Services::Jabbro, url);
}

void KeloAppsDeepLinkUtil::openInTriboAppWithURL(const platform::URL& triboUrl) {
  openInstalled(kTriboProbe, Services::Tribo, triboUrl);
}

void KeloAppsDeepLinkUtil::openStaffaProfile(const std::string& pkId) {
  openInstalled(kStaffaProbe, Services::Staffa,
                platform::URL::make(std::string(kStaffaWebAddress) + kStaffaProfilePath + pkId));
}

void KeloAppsDeepLinkUtil::open(const std::string& urlString) {
  const auto url = platform::URL::make(urlString);
  if (!url) {
    SnackbarUtils::showMessageWithDismiss(kInvalidURLMessage);
    return;
  }
  openURL(*url);
}

void KeloAppsDeepLinkUtil::offerToInstall(const std::string& serviceName) {
  // The store sheet is still to come: the install button only closes the bar.
  SnackbarUtils::showMessageWithAction(
      SearchKitUtil::getServiceDisplayName(serviceName) + " " + I18NUtil::QuickActions::AppNotInstalled(),
      I18NUtil::QuickActions::InstallApp(), [] {});
}

void KeloAppsDeepLinkUtil::openInChatApp(const std::string& chatID, std::int64_t time) {
  openings_.push_back({"openInChatApp", {chatID, std::to_string(time)}});
}

void KeloAppsDeepLinkUtil::openInScriboApp(const std::string& scriboFileID) {
  openings_.push_back({"openInScriboApp", {scriboFileID}});
}

void KeloAppsDeepLinkUtil::openInBuildrApp(const std::string& appOwnerName, const std::string& appLink) {
  openings_.push_back({"openInBuildrApp", {appOwnerName, appLink}});
}

void KeloAppsDeepLinkUtil::openInChartrApp(std::int64_t viewId) {
  openings_.push_back({"openInChartrApp", {std::to_string(viewId)}});
}

void KeloAppsDeepLinkUtil::openVaultoApp(const std::optional<std::string>& folderID,
                                         const std::optional<std::string>& docID) {
  openings_.push_back({"openVaultoApp", {folderID.value_or(""), docID.value_or("")}});
}

void KeloAppsDeepLinkUtil::openInLedgrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                                          const std::string& module_id) {
  openings_.push_back({"openInLedgrApp", {orgID, std::to_string(searchclient::rawValue(module)), module_id}});
}

void KeloAppsDeepLinkUtil::openInBillrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                                          const std::string& module_id) {
  openings_.push_back({"openInBillrApp", {orgID, std::to_string(searchclient::rawValue(module)), module_id}});
}

}  // namespace searchkit
