#include "search_ui/QuickActions/IntentActionHandler.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"

namespace searchkit {
namespace {

constexpr const char* kCallScheme = "telprompt:";
constexpr const char* kComposeLink = "kelomailto://compose?";
constexpr const char* kRecipientItem = "to=";

bool isDialable(char character) {
  return (character >= '0' && character <= '9') || character == '+' || character == '#' || character == '*';
}

}  // namespace

void IntentActionHandler::makePhoneCall(const std::string& phoneNumber) {
  if (phoneNumber.empty()) {
    SearchKitLogger::debugLog("Phone number can't be empty");
    return;
  }
  std::string dialled;
  for (const char character : phoneNumber) {
    if (isDialable(character)) {
      dialled += character;
    } else {
      SearchKitLogger::debugLog("Removed Invalid Char in Phone Number");
    }
  }
  const auto url = platform::URL::make(kCallScheme + dialled);
  if (!url) {
    SearchKitLogger::debugLog("Unable to process your Phone Call request!,URL creation Failed");
    SnackbarUtils::showMessageWithDismiss(kUnableToProcess);
    return;
  }
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(*url)) {
    SearchKitLogger::debugLog("Unable to process Phone Call  your request! , Can't Open Phone call URL ");
    SnackbarUtils::showMessageWithDismiss(kUnableToProcess);
    return;
  }
  application.open(*url, nlohmann::json::object());
}

void IntentActionHandler::sendNewMail(const std::string& emailID) {
  if (emailID.empty()) {
    SearchKitLogger::debugLog("Email address can't be empty");
    return;
  }
  const auto query = platform::PercentEncoding::encode(std::string(kRecipientItem) + emailID,
                                                       platform::CharacterSet::urlHostAllowed());
  const auto url = platform::URL::make(kComposeLink + query);
  // Host-allowed escapes always make a link; without one there is nothing to open.
  if (!url) return;
  auto& application = platform::ui::Application::shared();
  if (!application.canOpenURL(*url)) {
    KeloAppsDeepLinkUtil::offerToInstall(searchclient::KSClientServiceNameConstants::Quillo);
    return;
  }
  application.open(*url, nlohmann::json::object());
}

}  // namespace searchkit
