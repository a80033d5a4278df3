/*
 * Turns a phone number or a mail address into a URL and hands it to the system. A call is one
 * attempt, while a new mail passes down a chain from `composeInKeloQuilloApp` to
 * `composeMailInOurApp` to `openInAppleMailApp`. Each links method asks the system whether it can
 * open the URL before opening it, and a failure with no step left to try ends in a snackbar.
 */
#include "search_ui/QuickActions/IntentActionHandler.h"

#include <nlohmann/json.hpp>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/ui/Application.h"
#include "platform/ui/MailComposeViewController.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"

namespace searchkit {
namespace {
namespace intents {

constexpr const char* kCallScheme = "telprompt:";
constexpr const char* kComposeLink = "kelomailto://compose?to=";
constexpr const char* kMailScheme = "mailto:";

bool isDialable(char character) {
  return (character >= '0' && character <= '9') || character == '+' || character == '#' || character == '*';
}

// The recipient is one query value: "&", "=" and "+" of an address must not end it or add parameters.
const platform::CharacterSet& recipientAllowed() {
  // Built once and reused. With it "a+b" becomes "a%2Bb", where a bare "+" could be read as a
  // space.
  static const auto set = platform::CharacterSet::urlHostAllowed().removing("&=+");
  return set;
}

void openURL(const platform::URL& url) {
  platform::ui::Application::shared().open(url, nlohmann::json::object());
}

}  // namespace intents
}  // namespace

void IntentActionHandler::makePhoneCall(const std::string& phoneNumber) {
  if (phoneNumber.empty()) {
    SearchKitLogger::debugLog("Phone number can't be empty");
    return;
  }
  // "+1 (555) 010-99#" becomes "+155501099#", with five debug lines for the two spaces, the two
  // brackets and the hyphen.
  std::string dialled;
  for (const char character : phoneNumber) {
    if (intents::isDialable(character)) {
      dialled += character;
    } else {
      SearchKitLogger::debugLog("Removed Invalid Char in Phone Number");
    }
  }
  const auto url = platform::URL::make(intents::kCallScheme + dialled);
  if (!url) {
    SearchKitLogger::debugLog("Unable to process your Phone Call request!,URL creation Failed");
    SnackbarUtils::showMessageWithDismiss(kUnableToProcess);
    return;
  }
  // Being a valid URL doesn't mean that the device can place calls, so this is asked separately.
  if (!platform::ui::Application::shared().canOpenURL(*url)) {
    SearchKitLogger::debugLog("Unable to process Phone Call  your request! , Can't Open Phone call URL ");
    SnackbarUtils::showMessageWithDismiss(kUnableToProcess);
    return;
  }
  intents::openURL(*url);
}

void IntentActionHandler::sendNewMail(const std::string& emailID) {
  if (emailID.empty()) {
    SearchKitLogger::debugLog("Email address can't be empty");
    return;
  }
  composeInKeloQuilloApp(emailID);
}

void IntentActionHandler::composeInKeloQuilloApp(const std::string& emailID) {
  // The link is built before the app is looked for, so an address that makes no URL moves on to
  // the composer even where the app is missing.
  const auto url = platform::URL::make(
      intents::kComposeLink + platform::PercentEncoding::encode(emailID, intents::recipientAllowed()));
  if (!url) {
    composeMailInOurApp(emailID);
    return;
  }
  // A link the system can't open is taken to mean that the app is missing. The offer ends the
  // chain here: neither the composer nor the standard mail link is tried.
  if (!platform::ui::Application::shared().canOpenURL(*url)) {
    KeloAppsDeepLinkUtil::offerToInstall(searchclient::KSClientServiceNameConstants::Quillo,
                                         KeloAppsDeepLinkUtil::urlConfig()->appStoreIDs.quillo);
    return;
  }
  intents::openURL(*url);
}

void IntentActionHandler::composeMailInOurApp(const std::string& emailID) {
  namespace ui = platform::ui;
  const auto top = topViewcontroller();
  // All three conditions must hold: a screen to present from, a device set up to send mail, and a
  // screen of a kind that may present the composer. The null test has to come first because the
  // last one dereferences `top`.
  if (!top || !ui::MailComposeViewController::canSendMail() ||
      !KeloAppsDeepLinkUtil::presentsStoreSheetAndComposer(*top)) {
    openInAppleMailApp(emailID);
    return;
  }
  const auto composer = std::make_shared<ui::MailComposeViewController>();
  // The composer reports its outcome to its delegate, so the presenting screen takes that part
  // when it implements the interface.
  if (const auto delegate = std::dynamic_pointer_cast<ui::MailComposeViewControllerDelegate>(top))
    composer->setMailComposeDelegate(delegate);
  composer->setToRecipients({emailID});
  top->present(composer, true);
}

void IntentActionHandler::openInAppleMailApp(const std::string& emailID) {
  // The address is the path of a "mailto:" link here, not a query value as in the compose link,
  // hence the different character set.
  const auto url = platform::URL::make(
      intents::kMailScheme +
      platform::PercentEncoding::encode(emailID, platform::CharacterSet::mailtoAddressAllowed()));
  if (!url || !platform::ui::Application::shared().canOpenURL(*url)) {
    // Last step of the chain, so the user is told here.
    SnackbarUtils::showMessageWithDismiss(kUnableToProcess);
    return;
  }
  intents::openURL(*url);
}

}  // namespace searchkit
