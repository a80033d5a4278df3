#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"

namespace searchkit {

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
