/*
 * Builds links into the maker's other apps and opens them. Most public methods compose a link from
 * encoded parts and pass it with an entry of the app table to a shared helper, which probes for
 * the app and then either opens the link or offers the app's installation. The offer is a snackbar
 * whose action shows a store sheet over the current screen, or hands over to `KeloAppManager` when
 * that screen can't present one. Hosts and store ids come from `urlConfig`, read anew for each
 * link or offer.
 */
#include "search_ui/QuickActions/KeloAppsDeepLinkUtil.h"

#include <map>
#include <nlohmann/json.hpp>

#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/ui/Application.h"
#include "platform/ui/StoreProductViewController.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_ui/Callouts/AbstractCalloutViewController.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/QuickActions/KeloAppManager.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/Utils/ApplicationExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/KSSnackBar.h"

namespace searchkit {
namespace {
namespace applinks {

using Services = searchclient::KSClientServiceNameConstants;
using StoreIDs = SearchKitURLConfig::AppStoreIDs;

// One of the maker's apps: the URL whose opening tells it is installed, the name its snackbar
// starts with (a service key, shown by its display name) and its store item.
struct App {
  const char* probe;
  const char* name;
  // A pointer to member rather than a number: the table can be constant while the id itself is
  // read from the configuration when an offer is made.
  std::int64_t StoreIDs::*storeID;
};

// Uses the probe constant of `KeloAppManager`, so the table and `isJabbroAppInstalled` ask the
// same question.
constexpr App kChat{KeloAppManager::kJabbroProbe, Services::Jabbro, &StoreIDs::jabbro};
constexpr App kTribo{"kelotribo://app", Services::Tribo, &StoreIDs::tribo};
constexpr App kStaffa{"kelostaffa1://app", Services::Staffa, &StoreIDs::staffa};
constexpr App kHelpa{"kelohelpa://app", Services::Helpa, &StoreIDs::helpa};
// This probe is also the beginning of the link in `openInWatchrApp`, which relies on its closing
// "?". Changing it changes that link too.
constexpr App kWatchr{"kelohelpawatchr://?", KeloAppsDeepLinkUtil::kWatchrAppName, &StoreIDs::watchr};
constexpr App kQuillo{"keloquillodetail://", Services::Quillo, &StoreIDs::quillo};
constexpr App kScribo{"keloScribo://app", Services::Documents, &StoreIDs::scribo};
constexpr App kSalix{"kelosalix://app", Services::Salix, &StoreIDs::salix};
constexpr App kBuildr{"kelobuildr://app", Services::Buildr, &StoreIDs::buildr};
constexpr App kChartr{"kelochartr://app", Services::Chartr, &StoreIDs::chartr};
constexpr App kBlastr{"keloblastr://app", Services::Blastr, &StoreIDs::blastr};
constexpr App kVaulto{"kelocofra://app", Services::Vaulto, &StoreIDs::vaulto};
constexpr App kLedgr{"kledgr://?", Services::Ledgr, &StoreIDs::ledgr};
constexpr App kBillr{"kbillr://?", Services::Billr, &StoreIDs::billr};

constexpr const char* kSecureScheme = "https://";

// Three encoders, one for each place in a link, since the characters that would end a query value,
// a path segment or a fragment differ. Use the one for the place where the text lands.
std::string queryValue(std::string_view text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::linkQueryValueAllowed());
}
std::string pathSegment(std::string_view text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::linkPathSegmentAllowed());
}
std::string fragment(std::string_view text) {
  return platform::PercentEncoding::encode(text, platform::CharacterSet::linkFragmentAllowed());
}
std::string webAddress(const std::string& host) { return kSecureScheme + host; }

// No URL counts as one that can't be opened, so the result of `URL::make` can be passed in
// unchecked.
bool canOpen(const std::optional<platform::URL>& url) {
  return url && platform::ui::Application::shared().canOpenURL(*url);
}
void openURL(const platform::URL& url) {
  platform::ui::Application::shared().open(url, nlohmann::json::object());
}

bool isInstalled(const App& app) { return canOpen(platform::URL::make(app.probe)); }
void offer(const App& app) {
  // Picks this app's id out of the ids configured at this moment.
  KeloAppsDeepLinkUtil::offerToInstall(app.name, KeloAppsDeepLinkUtil::urlConfig()->appStoreIDs.*app.storeID);
}

enum class Check { none, canOpen };

// The link when the app is installed (and, with `Check::canOpen`, when the system says it can open
// it); a link that is no URL opens nothing. A missing app gets the offer to install it.
void openInApp(const App& app, const std::string& link, Check check = Check::none) {
  // Installation is tested before the link is parsed, so a missing app gets its offer even for a
  // link that is no URL.
  if (!isInstalled(app)) {
    offer(app);
    return;
  }
  const auto url = platform::URL::make(link);
  // Either test is true only when `url` holds a value, which makes the dereference valid.
  if (check == Check::canOpen ? canOpen(url) : url.has_value()) openURL(*url);
}

// The link when the app is installed; a link that is no URL opens the app at its probe.
void openInAppOrAtProbe(const App& app, const std::string& link) {
  if (!isInstalled(app)) {
    offer(app);
    return;
  }
  const auto url = platform::URL::make(link);
  // The probe's URL is dereferenced without a test because `isInstalled` has just succeeded, and
  // it can do so only if the same probe made a URL.
  openURL(url ? *url : *platform::URL::make(app.probe));
}

// Opens a record on the given host through its "/switch?" address, with `path` as the query and
// fragment. Unlike `openInApp`, it tells the user when the link is no URL.
void openLedgrRecord(const App& app, const std::string& host, const std::string& path) {
  if (!isInstalled(app)) {
    offer(app);
    return;
  }
  const auto url = platform::URL::make(webAddress(host) + "/switch?" + path);
  if (url) {
    openURL(*url);
    return;
  }
  // The callback works only on the bar it is handed and captures nothing, so it may run after this
  // function has returned.
  KSSnackBar::showWhenFree([](KSSnackBar& bar) {
    bar.createWithText(KeloAppsDeepLinkUtil::kDeepLinkNotSupportedMessage);
    bar.animateSnackBar(rawValue(bar.animationDuration));
  });
}

// The words are those of the link, not the enumerators: estimates go out as "quotes" and customer
// payments as "paymentsreceived".
std::string ledgrPathSegment(searchclient::LedgrModuleType module) {
  using Module = searchclient::LedgrModuleType;
  switch (module) {
    case Module::contacts:
      return "contacts";
    case Module::invoices:
      return "invoices";
    case Module::estimates:
      return "quotes";
    case Module::creditNotes:
      return "creditnotes";
    case Module::customerPayments:
      return "paymentsreceived";
    case Module::recurringInvoices:
      return "recurringinvoices";
    case Module::all:
      return "all";
  }
  // Reached only by a value outside the enumerators. The switch has no default, so compilers can
  // warn when a new module isn't handled.
  return "all";
}

}  // namespace applinks
}  // namespace

// The word stands straight after the scheme in the mail link, so its spelling, including the
// capital in "replyAll", is part of the link's format.
std::string KeloAppsDeepLinkUtil::actionWord(QuilloAppActionType actionType) {
  switch (actionType) {
    case QuilloAppActionType::view:
      return "view";
    case QuilloAppActionType::reply:
      return "reply";
    case QuilloAppActionType::replyAll:
      return "replyAll";
    case QuilloAppActionType::forward:
      return "forward";
    case QuilloAppActionType::compose:
      return "compose";
  }
  return "view";
}

void KeloAppsDeepLinkUtil::chatUsingJabbro(std::int64_t kuid, const std::string& displayName) {
  // "Anna Maria Lee" gives "Anna". Without a space `find` returns `npos`, and `substr` then takes
  // the whole name.
  const auto firstWord = displayName.substr(0, displayName.find(' '));
  const auto url = platform::URL::make("kelojabbro://contact?" + std::to_string(kuid) + "#" +
                                       applinks::fragment(firstWord));
  // The link is checked before the app is looked for, the reverse of `openInApp`: a bad link gives
  // the failure message and a log line whether or not the app is installed.
  if (!url) {
    SnackbarUtils::showMessageWithDismiss(kChatFailedMessage);
    SearchKitLogger::errorLog("Jabbro App Deep Linking URL in Incorrect");
    return;
  }
  if (KeloAppManager::isJabbroAppInstalled()) {
    applinks::openURL(*url);
  } else {
    applinks::offer(applinks::kChat);
  }
}

void KeloAppsDeepLinkUtil::openInChatApp(const std::string& chatID, std::int64_t time) {
  // Chat 42 at time 1500 ends the link in "chat?42#1500". If the whole is no URL, the app still
  // opens, at its probe.
  applinks::openInAppOrAtProbe(
      applinks::kChat, "kelojabbro://chat?" + applinks::queryValue(chatID) + "#" + std::to_string(time));
}

void KeloAppsDeepLinkUtil::openInJabbroAppWithURL(const platform::URL& url) {
  // The URL goes through text and is parsed again in `openInApp`, which keeps a single path for
  // the installation check and the offer.
  applinks::openInApp(applinks::kChat, url.absoluteString());
}

void KeloAppsDeepLinkUtil::openInTriboAppWithURL(const platform::URL& triboUrl) {
  applinks::openInApp(applinks::kTribo, triboUrl.absoluteString());
}

void KeloAppsDeepLinkUtil::openInTriboApp(searchclient::TriboResult::ResultType type, std::int64_t entityID,
                                          std::int64_t scopeID) {
  // The order is type, entity, scope: entity 7 in scope 3 ends the link in "/7/3".
  applinks::openInApp(applinks::kTribo, "kelotribo://" +
                                            std::string(searchclient::TriboResult::rawValue(type)) + "/" +
                                            std::to_string(entityID) + "/" + std::to_string(scopeID));
}

void KeloAppsDeepLinkUtil::openInStaffaApp(const std::string& emailID) {
  applinks::openInApp(applinks::kStaffa, "kelostaffa1://user/details?email=" + applinks::queryValue(emailID));
}

void KeloAppsDeepLinkUtil::openStaffaProfile(const std::string& pkId) {
  // The id lands behind the "#", hence the fragment encoding. The link is a web address, while the
  // installation check still uses the app's own scheme.
  applinks::openInApp(applinks::kStaffa,
                      applinks::webAddress(urlConfig()->staffaWebHost) +
                          "/kstaffahr/kq#selfservice/user/profile-id:" + applinks::fragment(pkId));
}

void KeloAppsDeepLinkUtil::openInHelpaApp(const std::string& moduleName, std::int64_t entityID,
                                          std::int64_t portalID) {
  // Entity 7 in portal 3 gives "?entity=7&portalId=3" after the encoded module name.
  applinks::openInApp(applinks::kHelpa, "kelohelpa://" + applinks::pathSegment(moduleName) +
                                            "?entity=" + std::to_string(entityID) +
                                            "&portalId=" + std::to_string(portalID));
}

void KeloAppsDeepLinkUtil::openInWatchrApp(const std::string& orgId, const std::string& ticketId) {
  // The parameters are appended to the probe itself. A link that is no URL falls back to the bare
  // probe, so the app opens without a ticket.
  applinks::openInAppOrAtProbe(applinks::kWatchr, std::string(applinks::kWatchr.probe) +
                                                      "orgId=" + applinks::queryValue(orgId) +
                                                      "&ticketId=" + applinks::queryValue(ticketId));
}

void KeloAppsDeepLinkUtil::openInQuilloApp(QuilloAppActionType actionType, std::int64_t /*kuid*/,
                                           std::int64_t accountID, std::int64_t messageID,
                                           std::int64_t folderID) {
  // The link carries the id of the kit's current user; the argument is ignored. An id that isn't a
  // number goes out as -1.
  const auto user =
      KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUser().kuid).value_or(-1);
  applinks::openInApp(applinks::kQuillo,
                      "keloquillodetail://" + actionWord(actionType) + "?kuid=" + std::to_string(user) +
                          "&accId=" + std::to_string(accountID) + "&messageId=" + std::to_string(messageID) +
                          "&folderId=" + std::to_string(folderID));
}

void KeloAppsDeepLinkUtil::openInScriboApp(const std::string& scriboFileID) {
  // The scheme test below has to look at the transformed address, the one that goes into the link.
  auto address = KeloSearchKit::sharedInstance()->getTransformedURL(urlConfig()->scriboServerHost);
  // The configured address is a bare host: without a scheme the link would be no URL.
  if (address.find("://") == std::string::npos) address = applinks::kSecureScheme + address;
  applinks::openInApp(applinks::kScribo, address + searchclient::KSAPIClient::ScriboResourceAPI::ApiPath +
                                             "/" + applinks::pathSegment(scriboFileID));
}

void KeloAppsDeepLinkUtil::openInSalixApp(const std::string& moduleName, std::int64_t recordID,
                                          const std::string& kuid) {
  // The operation is fixed, so the record is asked for to be viewed. The numeric record id needs
  // no encoding, unlike the two texts.
  applinks::openInApp(applinks::kSalix, "kelosalix://?module=" + applinks::queryValue(moduleName) +
                                            "&record_id=" + std::to_string(recordID) +
                                            "&kuid=" + applinks::queryValue(kuid) + "&operation=view");
}

void KeloAppsDeepLinkUtil::openInBuildrApp(const std::string& appOwnerName, const std::string& appLink) {
  const auto& hostAllowed = platform::CharacterSet::urlHostAllowed();
  applinks::openInApp(applinks::kBuildr, "kelobuildr://" + urlConfig()->buildrServiceHost + "/" +
                                             platform::PercentEncoding::encode(appOwnerName, hostAllowed) +
                                             "/" + platform::PercentEncoding::encode(appLink, hostAllowed));
}

void KeloAppsDeepLinkUtil::openInChartrApp(std::int64_t viewId) {
  // Besides the probe, the system must accept the link itself. If the app is there but the link is
  // refused, nothing opens and no message appears.
  applinks::openInApp(
      applinks::kChartr,
      applinks::webAddress(urlConfig()->chartrWebHost) + "/open-view/" + std::to_string(viewId),
      applinks::Check::canOpen);
}

void KeloAppsDeepLinkUtil::openInBlastrApp(const std::string& kuid, const std::string& blastrKey) {
  // Module name and identifier are fixed parts of the link; only the user and the campaign key
  // vary, each encoded as a query value.
  applinks::openInApp(applinks::kBlastr,
                      "keloblastr://?modulename=Blastr&identifier=orisearch&kuid=" +
                          applinks::queryValue(kuid) + "&campaignkey=" + applinks::queryValue(blastrKey),
                      applinks::Check::canOpen);
}

void KeloAppsDeepLinkUtil::openVaultoApp(const std::optional<std::string>& folderID,
                                         const std::optional<std::string>& docID) {
  const auto address = applinks::webAddress(urlConfig()->vaultoWebHost);
  std::string link;
  // The folder wins when both ids are given. Being present is what counts, not the content. With
  // neither id the method returns before the installation check, so a missing app isn't offered
  // either.
  if (folderID) {
    link = address + "/folder/" + applinks::pathSegment(*folderID);
  } else if (docID) {
    link = address + "/file/" + applinks::pathSegment(*docID);
  } else {
    return;
  }
  applinks::openInApp(applinks::kVaulto, link, applinks::Check::canOpen);
}

void KeloAppsDeepLinkUtil::openInLedgrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                                          const std::string& module_id) {
  // Same record path as for `openInBillrApp`; only the app entry and the web host differ.
  applinks::openLedgrRecord(applinks::kLedgr, urlConfig()->ledgrWebHost,
                            getLedgrServiceURLPath(orgID, module, module_id));
}

void KeloAppsDeepLinkUtil::openInBillrApp(const std::string& orgID, searchclient::LedgrModuleType module,
                                          const std::string& module_id) {
  applinks::openLedgrRecord(applinks::kBillr, urlConfig()->billrWebHost,
                            getLedgrServiceURLPath(orgID, module, module_id));
}

// Builds what follows "/switch?" in both apps' links. Organisation 7, the invoices module and
// record 42 give "organization_id=7&redirect_url=/app#/invoices/42".
std::string KeloAppsDeepLinkUtil::getLedgrServiceURLPath(const std::string& orgID,
                                                         searchclient::LedgrModuleType module,
                                                         const std::string& module_id) {
  // The record id ends up in the fragment that "#" starts.
  return "organization_id=" + applinks::queryValue(orgID) + "&redirect_url=/app#/" +
         applinks::ledgrPathSegment(module) + "/" + applinks::fragment(module_id);
}

// Opens a URL with whatever the system has for it: no app is probed and no installation offered.
// Only text that is no URL brings up a message.
void KeloAppsDeepLinkUtil::open(const std::string& urlString) {
  const auto url = platform::URL::make(urlString);
  if (!url) {
    SnackbarUtils::showMessageWithDismiss(kInvalidURLMessage);
    return;
  }
  applinks::openURL(*url);
}

// The callback captures nothing but the id, because it runs later, when the snackbar's action is
// chosen. It looks up the top screen at that moment, as the screen may have changed since the
// offer.
std::function<void()> KeloAppsDeepLinkUtil::in_AppInstallerCallback(std::int64_t appID) {
  return [appID] {
    namespace ui = platform::ui;
    const auto sheet = std::make_shared<ui::StoreProductViewController>();
    std::map<std::string, std::string> parameters = {
        {ui::StoreProductViewController::kParameterITunesItemIdentifier, std::to_string(appID)},
        {ui::StoreProductViewController::kParameterCampaignToken, kStoreCampaignToken}};
    const auto top = topViewcontroller();
    const auto delegate = std::dynamic_pointer_cast<ui::StoreProductViewControllerDelegate>(top);
    // The sheet needs a presenting screen that is also its delegate, since the delegate is told
    // when the user is done with it. Otherwise the store link is opened instead. `top` is tested
    // first because the last condition dereferences it.
    if (!top || !delegate || !presentsStoreSheetAndComposer(*top)) {
      KeloAppManager::openAppStoreForDownload(appID);
      return;
    }
    sheet->setDelegate(delegate);
    // The sheet shows at once while its product loads.
    sheet->loadProduct(std::move(parameters));
    top->present(sheet, true, [] {});
  };
}

// Joins the display name and the translated text with a space, so the translation has to read on
// from the app's name. The callback is only created here and does nothing until the action is
// chosen.
void KeloAppsDeepLinkUtil::offerToInstall(const std::string& serviceName, std::int64_t appID) {
  SnackbarUtils::showMessageWithAction(
      SearchKitUtil::getServiceDisplayName(serviceName) + " " + I18NUtil::QuickActions::AppNotInstalled(),
      I18NUtil::QuickActions::InstallApp(), in_AppInstallerCallback(appID));
}

// Accepts the results screen and the two kinds of callout screen, subclasses included, because
// `dynamic_cast` matches derived types. `IntentActionHandler` asks the same question before
// presenting its mail composer, so a change here affects both.
bool KeloAppsDeepLinkUtil::presentsStoreSheetAndComposer(const platform::ui::ViewController& screen) {
  return dynamic_cast<const SearchResultsViewController*>(&screen) ||
         dynamic_cast<const AbstractCalloutViewController*>(&screen) ||
         dynamic_cast<const AbstractCalloutTableViewController*>(&screen);
}

// Never returns null, so callers dereference the result unchecked. The kit's configuration is read
// on each call, so a later change to it takes effect. With no configuration, or one without URLs,
// a single default object is created on first need and shared from then on.
std::shared_ptr<const SearchKitURLConfig> KeloAppsDeepLinkUtil::urlConfig() {
  const auto config = KeloSearchKit::sharedInstance()->searchKitConfig();
  if (auto urls = config ? config->searchKitURLConfig() : nullptr) return urls;
  static const auto defaults = std::make_shared<const SearchKitURLConfig>();
  return defaults;
}

}  // namespace searchkit
