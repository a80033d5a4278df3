/*
 * Runs the search framework for its host: start-up, the search screens, the signed-in user, and
 * the stored data with its download and clean-up. initialize stores the configuration through
 * which token, user and URL questions reach the host's adapter. The methods that open a search
 * write it into static fields of SearchResultsViewModel; presentResultVC copies them into the
 * result fields, pushes the screen and records the query. mutex_ guards the configuration,
 * property lists, listeners and cached user, while the data stack has its own mutex.
 */
#include "search_ui/KeloSearchKit.h"

#include <algorithm>
#include <charconv>

#include "platform/foundation/Clock.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/images/ImageManager.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/Predicate.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/SplitViewController.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewProtocolBridge.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/AppViewControllerInfo.h"
#include "search_ui/Callouts/AccountDownloads.h"
#include "search_ui/Callouts/CalloutNibs.h"
#include "search_ui/Callouts/CalloutURLProtocol.h"
#include "search_ui/Config/SearchKitConfigUtil.h"
#include "search_ui/Config/SearchKitPropertyLists.h"
#include "search_ui/Config/SearchKitResultUIConfig.h"
#include "search_ui/Config/SearchKitURLConfig.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/SavedSearches.h"
#include "search_ui/DataStore/SearchHistory.h"
#include "search_ui/DataStore/UserAccounts.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/Filters/FilterViewController.h"
#include "search_ui/ImageAPIClient.h"
#include "search_ui/KOSAuthAdapter.h"
#include "search_ui/KSClientAuthImpl.h"
#include "search_ui/KSFontConfig.h"
#include "search_ui/KSNavigationbarConfig.h"
#include "search_ui/KSThemeConfig.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchClientKitErrorListenerImpl.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/OriSearchKitDelegate.h"
#include "search_ui/Resources.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchQueryVCUseCases.h"
#include "search_ui/SearchQueryViewController.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewController.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Settings/SavedSearchViewController.h"
#include "search_ui/Settings/SearchHistoryViewController.h"
#include "search_ui/Settings/SearchSettingsViewController.h"
#include "search_ui/Spotlight/SpotLightUtil.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/BundlePropertyList.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Utils/KSHSVAndRGBColorConverter.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "search_ui/Utils/LayoutConstraintDescription.h"
#include "search_ui/Utils/NavigationControllerExtensions.h"
#include "search_ui/Utils/SearchKitLogger.h"
#include "search_ui/Utils/SnackbarUtils.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Utils/URLValidator.h"
#include "search_ui/Views/ResultsTableNibs.h"
#include "search_ui/VoiceSearch/KOSVoiceSearchVC.h"
#include "search_ui/WidgetData/WidgetDataDownloader.h"
#include "search_ui/WidgetData/WidgetDataDownloaderVC.h"

namespace searchkit {
namespace {

// A cached user with this id is not reused: getCurrentUser asks the host again until it names a
// real one.
constexpr const char* kNoUserYet = "-1";
constexpr const char* kNotSyncedText = "Not Available";
constexpr const char* kNoUserImage = "searchsdk-nouser-image";
// Over the query screen on top of the host's stack when there is one, else over the host screen.
void presentVoiceScreen(const std::shared_ptr<platform::ui::ViewController>& host) {
  auto voice = KOSVoiceSearchVC::vcInstanceFromStoryboard();
  const auto navigation = host->navigationController();
  const auto top = navigation ? navigation->topViewController() : nullptr;
  std::shared_ptr<platform::ui::ViewController> presenter = host;
  // The cast of a null or different top screen gives null, which leaves the host as the presenter.
  if (const auto screen = std::dynamic_pointer_cast<SearchQueryViewController>(top)) presenter = screen;
  // Casting the presenter again also covers a host that is itself a query screen without being on
  // top of the stack.
  if (const auto screen = std::dynamic_pointer_cast<SearchQueryViewController>(presenter)) {
    voice->parentVC = screen;
    voice->changeParentNavTintColor = false;
  }
  presenter->present(voice, false);
}

// The widget-data tables, in the order a fresh download empties them.
constexpr const char* kWidgetDataEntities[] = {
    "UserAccounts",     "UserApps",         "TriboPortals",     "SalixModules",      "UserLorras",
    "HelpaPortals",     "HelpaDepartments", "HelpaModules",     "QuilloAccounts",    "QuilloAcntFolders",
    "QuilloAcntTags",   "HelpPageServices", "StaffaDepartments", "ChartrWorkspaces", "RereverovOrgs",
    "RereverovModules", "BlastrModules",    "LedgrOrgs",        "LedgrOrgModules",   "BillrOrgs",
    "BillrOrgModules",  "VaultoTeams",      "VaultoFolders"};
// The rows a download keeps, emptied by the sign-out.
constexpr const char* kUserDataEntities[] = {"UserContacts", "SavedSearches", "SearchHistory"};
// Recent searches kept per account, and rows pruned beyond them per dispatch.
constexpr std::size_t kRecentSearchesKept = 5000;
// Bounds the work one recorded search adds; a larger surplus shrinks over the searches that
// follow.
constexpr std::size_t kRecentSearchesPrunedPerDispatch = 100;

// Trimmed of blanks and line breaks at both ends.
std::string trimmed(const std::string& text) {
  // These six ASCII characters are the blanks; a non-breaking space, for one, stays.
  constexpr const char* kBlanks = " \t\n\r\v\f";
  const auto first = text.find_first_not_of(kBlanks);
  // Text of blanks alone ends here, since substr would throw for a start at npos.
  if (first == std::string::npos) return {};
  // For "  ab " the first kept position is 2 and the last is 3, so two characters are taken.
  return text.substr(first, text.find_last_not_of(kBlanks) - first + 1);
}

// Runs of two or more spaces become one; tabs and line breaks stay.
std::string singleSpaced(const std::string& text) {
  std::string spaced;
  for (const char character : text) {
    // Compares with the last character kept, not the last one read, so "a   b" becomes "a b" while
    // a space after a tab stays.
    if (character == ' ' && !spaced.empty() && spaced.back() == ' ') continue;
    spaced += character;
  }
  return spaced;
}

constexpr const char* kNoAdapterErrorDomain = "KeloSearchKit";
constexpr std::int64_t kNoAdapterErrorCode = -1;
constexpr const char* kFrameworkConfigPList = "KeloSearchKitConfig.plist";
constexpr const char* kStatusBarDismissButtonColorKey = "StatusBarDismissButtonColor";
// The size of the platform's font made without arguments.
constexpr double kPlainFontSize = 12;

// A local static exists from its first use, whatever the order in which files are initialised. It
// owns one reference to the kit among possibly several.
platform::Guarded<std::shared_ptr<KeloSearchKit>>& sharedInstanceSlot() {
  static platform::Guarded<std::shared_ptr<KeloSearchKit>> slot;
  return slot;
}

// No list stored yet, or an enabled service the stored list lacks.
bool needsScopeEnhancement(const std::optional<std::vector<std::string>>& stored,
                           const std::vector<std::string>& enabled) {
  if (!stored) return true;
  // With "a" and "b" stored, enabling "b" alone needs nothing, while enabling "b" and "c" does. A
  // service that was dropped does not count.
  return std::any_of(enabled.begin(), enabled.end(), [&stored](const std::string& service) {
    return std::find(stored->begin(), stored->end(), service) == stored->end();
  });
}

// Empty means no override, and frameworkBundle() then makes a bundle from the resources directory
// at each call.
platform::Guarded<std::optional<platform::Bundle>>& frameworkBundleOverride() {
  static platform::Guarded<std::optional<platform::Bundle>> bundle;
  return bundle;
}

}  // namespace

platform::Bundle KeloSearchKit::frameworkBundle() {
  return frameworkBundleOverride().get().value_or(platform::Bundle(resourcesDirectory()));
}

void KeloSearchKit::setFrameworkBundle(std::optional<platform::Bundle> bundle) {
  frameworkBundleOverride().set(std::move(bundle));
}

std::shared_ptr<KeloSearchKit> KeloSearchKit::sharedInstance() {
  // Creation happens under the slot's lock, so threads that arrive together get the same kit. The
  // kit has to be owned by a shared_ptr, because its callbacks use weak_from_this().
  return sharedInstanceSlot().with([](std::shared_ptr<KeloSearchKit>& instance) {
    if (!instance) instance = std::make_shared<KeloSearchKit>();
    return instance;
  });
}

void KeloSearchKit::reset() {
  // Whoever still holds the former kit keeps it alive; the next sharedInstance() makes a new one.
  // The calls below clear state that is static and would otherwise carry over into it.
  sharedInstanceSlot().set(nullptr);
  // The start-up's constraint description goes with the kit.
  platform::ui::LayoutConstraint::setDescriber({});
  WidgetDataDownloader::resetFlags();
  SearchResultsViewModel::reset();
  SpotLightUtil::reset();
  // The trusted hosts are read from the kit's bundle, and the callout images under way belong to
  // the kit's session: a kit started afresh reads and loads them afresh.
  URLValidator::reset();
  CalloutURLProtocol::clearURLs();
  // A kit started afresh has seen no keyboard and shown no snackbar yet.
  KSKeyBoardListener::reset();
  KSSnackBar::reset();
}

void KeloSearchKit::initialize(std::shared_ptr<SearchKitConfig> withConfig, SearchKitBuildType debugMode) {
  // A null configuration changes nothing, so an earlier start-up stays in force.
  if (!withConfig) return;
  // The result is dropped: the call serves to have the shared listener exist from start-up on.
  KSKeyBoardListener::shared();
  installConstraintDescription();
  {
    // The configuration must be in place before followCurrentUser, which reaches the host's
    // adapter through it. The block ends first because that method takes mutex_ itself.
    std::lock_guard lock(mutex_);
    searchKitConfig_ = withConfig;
  }
  // A start-up for another account must not go on as the former one.
  followCurrentUser();
  initSDKCustomizationOptions(withConfig);
  observeApplicationLifeCycle();
  // Any other build type leaves the flag as it was.
  if (debugMode == SearchKitBuildType::debug) printDebugLog_ = true;
  if (debugMode == SearchKitBuildType::release) printDebugLog_ = false;
  initSearchClientKit(*withConfig);
  registerURLProtocols();
  registerResultsTableNibs();
  registerCalloutNibs();
  FilterViewController::registerStoryboard();
  SearchSettingsViewController::registerStoryboard();
  SearchHistoryViewController::registerStoryboard();
  SavedSearchViewController::registerStoryboard();
  validateScopeEnhancement();
  appSupportedServices_ = SearchKitConfig::getEnabledServices();
}

bool KeloSearchKit::resultsHighlightingEnabled() {
  // Computed at the first read and kept; followCurrentUser drops it when the account changes, so
  // the next read asks the new user's preference.
  if (!resultsHighlightingEnabled_) {
    const auto kuid = kuidNumber(getCurrentUserKUID());
    // Without a numeric user id there is no preference to read, and highlighting is on.
    resultsHighlightingEnabled_ = !kuid || UserPrefManager::isResultHighlightingEnabled(*kuid);
  }
  return *resultsHighlightingEnabled_;
}

// Drops the observations that start-up collected; the configuration, the cached user and the data
// stack stay.
void KeloSearchKit::deinitSearchKit() { lifeCycleObservations_.clear(); }

void KeloSearchKit::observeApplicationLifeCycle() {
  auto& center = platform::NotificationCenter::defaultCenter();
  const auto observe = [this, &center](const char* name,
                                       void (KeloSearchKit::*handler)(const platform::Notification&)) {
    // The observation is stored in the kit, so a strong capture would make the kit keep itself
    // alive. With the weak one, a note that arrives after the kit is gone does nothing.
    lifeCycleObservations_.push_back(
        center.addObserver(name, nullptr, [weak = weak_from_this(), handler](const platform::Notification& note) {
          if (const auto self = weak.lock()) ((*self).*handler)(note);
        }));
  };
  // Bound to resigning active, which comes before the app enters the background and also for short
  // interruptions.
  observe(platform::ui::Application::kWillResignActiveNotification, &KeloSearchKit::applicationWillEnterBackground);
  observe(platform::ui::Application::kWillTerminateNotification, &KeloSearchKit::applicationWillTerminate);
}

void KeloSearchKit::registerURLProtocols() {
  platform::net::URLProtocol::registerClass<CalloutURLProtocol>();
  platform::web::WebViewProtocolBridge::registerScheme("http");
  platform::web::WebViewProtocolBridge::registerScheme("https");
}

std::shared_ptr<KSFontConfig> KeloSearchKit::getKSKitFontConfig() const {
  const auto config = searchKitConfig();
  return config ? config->getFontConfig() : nullptr;
}

void KeloSearchKit::setKSKitFontConfig(const std::shared_ptr<KSFontConfig>& config) {
  // Before start-up there is no configuration to hold the fonts and the call has no effect; the
  // setters for theme colour, navigation bar and theme behave alike.
  if (const auto started = searchKitConfig()) started->setFontConfig(config);
}

std::string KeloSearchKit::getDefaultFontName() const {
  const auto fonts = getKSKitFontConfig();
  if (fonts && fonts->regularFontName) return *fonts->regularFontName;
  // Used both when no font configuration exists and when it leaves the regular name absent.
  return platform::ui::Font::systemFont(kPlainFontSize).fontName();
}

void KeloSearchKit::setSearchKitTheme(platform::ui::Color color) {
  if (const auto config = searchKitConfig()) config->setSearchKitThemeColor(std::move(color));
}

platform::ui::Color KeloSearchKit::getSearchKitThemeColor() const {
  return searchKitConfigOrDefault()->getSearchKitThemeColor();
}

std::shared_ptr<KSNavigationbarConfig> KeloSearchKit::getSearchKitNavigationBarConfig() const {
  return searchKitConfigOrDefault()->getSearchKitNavigationBarConfig();
}

void KeloSearchKit::setSearchKitNavigationBar(std::shared_ptr<KSNavigationbarConfig> config) {
  if (const auto started = searchKitConfig()) started->setSearchKitNavigationBarConfig(std::move(config));
}

std::shared_ptr<KSThemeConfig> KeloSearchKit::getSearchKitThemeConfig() const {
  return searchKitConfigOrDefault()->getSearchKitThemeConfig();
}

void KeloSearchKit::setSearchKitThemeConfig(std::shared_ptr<KSThemeConfig> config) {
  if (const auto started = searchKitConfig()) started->setSearchKitThemeConfig(std::move(config));
}

void KeloSearchKit::themeColorChanged() { KSHSVAndRGBColorConverter::recreateResultSetImages(); }

std::shared_ptr<SearchKitConfig> KeloSearchKit::searchKitConfig() const {
  // The pointer is copied under the lock, so a caller's configuration stays alive even if another
  // start-up replaces it meanwhile.
  std::lock_guard lock(mutex_);
  return searchKitConfig_;
}

std::shared_ptr<SearchKitConfig> KeloSearchKit::searchKitConfigOrDefault() const {
  if (auto config = searchKitConfig()) return config;
  // Not stored: before start-up each call makes a new default configuration, so changes to an
  // object obtained through it do not show in the next read.
  return std::make_shared<SearchKitConfig>();
}

std::shared_ptr<const SearchKitPropertyLists> KeloSearchKit::propertyLists() const {
  std::lock_guard lock(mutex_);
  return propertyLists_;
}

void KeloSearchKit::initSDKCustomizationOptions(const std::shared_ptr<SearchKitConfig>& config) {
  // The framework's list comes from frameworkBundle(), so an override has to be set before
  // start-up to take effect here.
  auto lists = std::make_shared<const SearchKitPropertyLists>(
      BundlePropertyList::contentsOfFile(config->getPListFileNameForSearchKit(), std::nullopt),
      BundlePropertyList::contentsOfFile(kFrameworkConfigPList, frameworkBundle()));
  // Without the key the configuration keeps the colour it has.
  if (const auto color = lists->color(kStatusBarDismissButtonColorKey)) config->setSnackBarActionButtonColor(*color);
  {
    std::lock_guard lock(mutex_);
    // The lists are published as a new const object, so a reader holding the former ones is not
    // disturbed.
    propertyLists_ = lists;
  }
  // Captures the configuration and lists rather than the kit, so the task fills the configuration
  // it was started for even if another start-up follows. The URL and styling settings may
  // therefore still be missing when initialize returns.
  runHighPriorityAsyncTask([config, lists] {
    auto urls = std::make_shared<SearchKitURLConfig>();
    SearchKitConfigUtil::populateURLConfigs(*lists, *urls);
    // Handed over after it is filled, so readers of the configuration do not meet a half-filled
    // object; the styling below follows the same order.
    config->setSearchKitURLConfig(std::move(urls));
    auto styling = std::make_shared<SearchKitResultUIConfig>();
    SearchKitConfigUtil::populateTriboUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateRollaUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateChatUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateSalixUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateHelpaUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateScriboUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateQuilloUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateStaffaUIProperties(*lists, *styling);
    SearchKitConfigUtil::populateLorraUIProperties(*lists, *styling);
    config->setSearchResultUIConfig(std::move(styling));
  });
}

void KeloSearchKit::setSearchKitEventListeners(std::shared_ptr<SearchKitEventListeners> eventListeners) {
  std::lock_guard lock(mutex_);
  searchKitEventListeners_ = std::move(eventListeners);
}

std::shared_ptr<SearchKitEventListeners> KeloSearchKit::searchKitEventListeners() const {
  std::lock_guard lock(mutex_);
  return searchKitEventListeners_;
}

void KeloSearchKit::initSearchClientKit(const SearchKitConfig& config) {
  auto clientConfig = std::make_shared<searchclient::SearchClientKitConfig>();
  // The adapter holds no reference to this configuration; it asks the shared kit at each question,
  // so it stays valid across start-ups.
  clientConfig->setAuthAdapter(std::make_shared<KSClientAuthImpl>());
  // The search client reads the same host property list that this framework read.
  clientConfig->setKsClientConfigPListFile(config.getPListFileNameForSearchKit());
  // The client's own debug logging is left as it is, whatever this framework's mode.
  const auto client = searchclient::KeloSearchClientKit::sharedInstance();
  client->initialize(std::move(clientConfig), searchclient::KSClientBuildType::unspecified);
  auto clientListeners = std::make_shared<searchclient::SearchClientKitEventListeners>();
  clientListeners->setErrorListener(std::make_shared<SearchClientKitErrorListenerImpl>());
  client->setSearchClientKitEventListeners(std::move(clientListeners));
}

std::string KeloSearchKit::hostCurrentUserKUID() {
  // Asks the host and not the cached user, because followCurrentUser needs the fresh id to notice
  // a change.
  const auto adapter = authAdapter();
  return adapter ? adapter->getCurrentUser().kuid : KOSAuthAdapter().getCurrentUser().kuid;
}

void KeloSearchKit::followCurrentUser() {
  // Asked before the lock is taken, so an adapter that calls back into the kit does not meet a
  // held mutex_.
  const auto kuid = hostCurrentUserKUID();
  {
    std::lock_guard lock(mutex_);
    // With no cached user there is nothing to give up, so a first start-up ends here. If "12" is
    // cached and the host now says "34", the cache goes and the steps below run.
    if (!cachedCurrentUser_ || cachedCurrentUser_->kuid == kuid) return;
    cachedCurrentUser_.reset();
  }
  resultsHighlightingEnabled_.reset();
  // The tables may still hold the former user's data, so the next sync is marked as forced.
  WidgetDataDownloader::IsForceWidgetSync = true;
}

void KeloSearchKit::validateScopeEnhancement() {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  // A user the host cannot name has no settings to compare with.
  if (!kuid) return;
  const auto enabled = SearchKitConfig::getEnabledServices();
  // The comparison must come before the list is overwritten at the end, or no difference would be
  // left to find.
  if (needsScopeEnhancement(UserPrefManager::getAppSupportedServiceListForUser(*kuid), enabled)) {
    // After start-up has returned, to whichever delegate is set by then.
    platform::DispatchQueue::main()->async([weak = weak_from_this()] {
      const auto self = weak.lock();
      if (const auto delegate = self ? self->oriSearchDelegate() : nullptr) {
        delegate->oriSearchKitPerformScopeEnhancement();
      }
    });
  }
  // Stored whether or not the delegate is told, so a newly enabled service is announced at one
  // start-up and not again at the next.
  UserPrefManager::setAppSupportedServiceListForUser(enabled, *kuid);
}

void KeloSearchKit::openSearchUI(const std::shared_ptr<platform::ui::ViewController>& appViewController,
                                 std::shared_ptr<AppViewControllerInfo> appVCInfo) {
  appViewController_ = appViewController;
  appViewControllerInfo_ = std::move(appVCInfo);
  // A new search starts on every portal, whatever the last one was narrowed to.
  MultiPortalUtil::resetMultiPortalState();
  // Only logged: the query screen is still made and its state reset, but there is no stack to push
  // it on.
  if (!appViewController || !appViewController->navigationController()) {
    platform::Console::log("The search needs a host screen inside a navigation controller");
  }
  const auto queryScreen = presentSearchQueryVC(true);
  // Given the query screen rather than the host, so that a download screen is pushed above it.
  downloadWidgetDataIfNotAvailable(queryScreen);
}

std::shared_ptr<SearchQueryViewController> KeloSearchKit::presentSearchQueryVC(bool isBecomFirstResponse) {
  const auto host = appViewController();
  const auto navigation = host ? host->navigationController() : nullptr;
  // A query screen already on the stack is reused, which avoids stacking a second one when the
  // search is opened again.
  auto screen = takeFromStack<SearchQueryViewController>(navigation);
  if (!screen) screen = SearchQueryViewController::vcInstanceFromStoryboard();
  screen->isBecomeFirstResponse = isBecomFirstResponse;
  // The search state is static and survives the screens, so it is cleared before the push;
  // otherwise the screen would come up with the former query or mention.
  SearchResultsViewModel::ResultVC::isNewSearch = true;
  SearchResultsViewModel::ResultVC::isContactSearch = false;
  SearchResultsViewModel::ResultVC::KUID = -1;
  SearchResultsViewModel::ResultVC::searchText.clear();
  SearchResultsViewModel::ResultVC::trimmedSearchQuery.clear();
  SearchResultsViewModel::QueryVC::suggestionContactName.clear();
  SearchResultsViewModel::QueryVC::isAtMensionSelected = false;
  SearchResultsViewModel::QueryVC::suggestionKUID = -1;
  SearchResultsViewModel::QueryVC::suggestionPageSearchText.clear();
  SearchResultsViewModel::selectedServiceName = defaultService();
  // Derived from the name set just above, so the two must be set in this order.
  SearchResultsViewModel::selectedServiceIndex = tabIndexOf(SearchResultsViewModel::selectedServiceName);
  SearchResultsViewModel::serviceMultiPortalSections.clear();
  if (navigation) navigation->pushViewController(screen, true);
  return screen;
}

void KeloSearchKit::downloadWidgetDataIfNotAvailable(const std::shared_ptr<platform::ui::ViewController>& vc) {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  if (!kuid) return;
  // Either condition is enough: a user whose earlier download completed still gets the download
  // screen while another sync runs.
  if (UserPrefManager::isWidgetDataSyncInProgress(*kuid) || !UserPrefManager::isWidgetDataDownloadCompleted(*kuid)) {
    showWidgetDownloadingScreen(vc);
  }
}

void KeloSearchKit::presentResultVC(bool animation) {
  const auto& query = SearchResultsViewModel::QueryVC::suggestionPageSearchText;
  const auto cleaned = singleSpaced(trimmed(query));
  // A blank query passes if a user is mentioned. Without a mention the method stops here, before
  // any result field or screen has changed.
  if (cleaned.empty() && !SearchResultsViewModel::QueryVC::isAtMensionSelected) {
    SnackbarUtils::showMessageWithDismiss(I18NUtil::SuggestionVC::EmptyQueryAlert());
    return;
  }
  const auto host = appViewController();
  const auto navigation = host ? host->navigationController() : nullptr;
  SearchResultsViewModel::firstTimeSearch = true;
  ++SearchResultsViewModel::searchDispatchCount;
  SearchResultsViewModel::ResultVC::contactName = SearchResultsViewModel::QueryVC::suggestionContactName;
  SearchResultsViewModel::ResultVC::isContactSearch = SearchResultsViewModel::QueryVC::isAtMensionSelected;
  // Without a suggested user the id becomes -1, the value for no contact.
  SearchResultsViewModel::ResultVC::KUID = SearchResultsViewModel::QueryVC::suggestionKUID.value_or(-1);
  SearchResultsViewModel::ResultVC::isNamelabledisplay = false;
  // Three forms of the text exist: for " a  b " the search text stays as typed, the trimmed query
  // is "a  b", and the history gets "a b".
  SearchResultsViewModel::ResultVC::searchText = query;
  SearchResultsViewModel::ResultVC::trimmedSearchQuery = trimmed(query);
  // Taken from the stack once the search is set: the screen showing it already shows the new one.
  auto screen = takeFromStack<SearchResultsViewController>(navigation);
  if (!screen) screen = SearchResultsViewController::vcInstanceFromStoryboard();
  searchViewController_ = screen;
  // Set before the push, so the screen comes up on the tab chosen by the caller.
  screen->currentIndex = SearchResultsViewController::storedTabIndex();
  SearchResultsViewModel::serviceMultiPortalSections.clear();
  SearchResultsViewModel::serviceToStartSet = MultiPortalUtil::serviceToStartSetDefaultValues();
  // Without a navigation controller nothing is shown, yet the search below is still recorded.
  if (navigation) navigation->pushViewController(screen, animation);

  // A search for a mentioned user alone is not kept.
  if (!cleaned.empty()) recordSearch(cleaned);
}

void KeloSearchKit::recordSearch(const std::string& cleanedQuery) {
  const auto stack = coreDataStack();
  const auto account = kuidNumber(getCurrentUserKUID());
  // Without a data store or a numeric account the search is simply not recorded; the results are
  // not affected.
  if (!stack || !account) return;
  const auto mentioned = SearchResultsViewModel::QueryVC::suggestionKUID.value_or(-1);
  // The name is dropped when nobody is mentioned, so a leftover suggestion name does not end up in
  // the row.
  const auto mentionName = mentioned == -1 ? std::string() : SearchResultsViewModel::QueryVC::suggestionContactName;
  // Recorded as it is, not clamped to a tab as the pager clamps its page.
  const auto ordered = UserPrefManager::getOrderedServiceListForUser(*account);
  const auto index = SearchResultsViewModel::selectedServiceIndex;
  // The size test guards the access below. An index outside the list, or no list, records an empty
  // search type.
  const bool listed = ordered && index >= 0 && index < static_cast<std::int64_t>(ordered->size());
  const auto searchType = listed ? (*ordered)[static_cast<std::size_t>(index)] : std::string();
  // Taken here and not inside the block, so the row carries the time of the search and not of the
  // write.
  const auto now = platform::Clock::current()->nowMilliseconds();
  const auto child = stack->generatePrivateContext();
  // The block runs on the child's queue, so it takes copies of the static search fields, which may
  // change before it runs.
  child->perform([child, mentioned, mentionName, cleanedQuery, searchType, now, account = *account] {
    const auto added =
        SearchHistory::make(mentioned, mentionName, 0, cleanedQuery, searchType, now, account, *child);
    platform::objectstore::FetchRequest accountRows{SearchHistory::kEntityName,
                                                    platform::objectstore::Predicate::equal("account_kuid", account)};
    const auto rows = child->count(accountRows);
    // A failed count skips the pruning alone; the new row is still there for the save.
    if (!rows || *rows <= kRecentSearchesKept) return;
    accountRows.sortDescriptors = {{"timestamp", false}};
    // Newest first, the offset skips the rows to keep. With 5250 rows, numbers 5001 to 5100 are
    // fetched and deleted, which leaves 5150 for the next search to prune further.
    accountRows.fetchOffset = kRecentSearchesKept;
    accountRows.fetchLimit = kRecentSearchesPrunedPerDispatch;
    const auto oldest = child->fetch(accountRows);
    if (!oldest) return;
    for (const auto& row : *oldest) {
      // If the clock was set back, the new row can sort among the old ones; the test keeps it from
      // being deleted as soon as it is added.
      if (row != added) child->deleteObject(row);
    }
  });
  // One save carries the new row and the deletions together.
  stack->saveConcurrentContext(child);
}

void KeloSearchKit::openResultVCWith(const std::string& searchQuery, const std::optional<std::string>& ServiceName,
                                     const std::shared_ptr<platform::ui::ViewController>& appViewController,
                                     const std::optional<std::string>& mensionKuid,
                                     const std::optional<std::string>& mensionKuidName) {
  appViewController_ = appViewController;
  // Written to the fields the query screen fills, since presentResultVC takes the search from
  // there and not from arguments.
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = searchQuery;
  SearchResultsViewModel::QueryVC::isNamelabledisplay = false;
  SearchResultsViewModel::QueryVC::isAtMensionSelected = mensionKuid.has_value();
  SearchResultsViewModel::QueryVC::suggestionContactName = mensionKuidName.value_or("");
  SearchResultsViewModel::QueryVC::suggestionKUID = mensionKuid ? kuidNumber(*mensionKuid).value_or(-1) : -1;
  // A service outside the user's ordered list opens the default one, as does any service when no
  // list is stored.
  const auto service = evaluateService(ServiceName) ? *ServiceName : defaultService();
  SearchResultsViewModel::selectedServiceName = service;
  SearchResultsViewModel::selectedServiceIndex = tabIndexOf(service);
  MultiPortalUtil::resetMultiPortalState();
  presentResultVC(true);
}

void KeloSearchKit::openSearchUI(const std::string& created, const std::shared_ptr<platform::ui::ViewController>& from) {
  appViewController_ = from;
  // The text identifies a saved search by its save time. If none matches, no screen opens, though
  // the host screen has already been remembered.
  const auto savedSearch = SpotLightUtil::sharedInstance().findSavedSearchObject(created);
  if (!savedSearch) return;
  // This entry receives no screen information from its caller, so fixed names are filled in before
  // the results open.
  auto info = std::make_shared<AppViewControllerInfo>();
  info->storyBoardName = "Main";
  info->viewControllerIdentifier = "AppRootVC";
  appViewControllerInfo_ = std::move(info);
  FilterVCHelper::ConvertDataAndPresentResultVC(*savedSearch);
}

void KeloSearchKit::openResultVCUIfor(const SearchHistory& history,
                                      const std::shared_ptr<platform::ui::ViewController>& appVC,
                                      std::shared_ptr<AppViewControllerInfo> appVCInfo,
                                      const std::shared_ptr<const platform::ui::Image>& /*contactImage*/) {
  setRootViewController(appVC, std::move(appVCInfo));
  SearchResultsViewModel::QueryVC::suggestionPageSearchText = history.search_query();
  const auto mentioned = history.mention_kuid();
  // Without a mention the id and name are reset explicitly, so those of an earlier search do not
  // leak into this one.
  const bool hasMention = mentioned != -1;
  SearchResultsViewModel::QueryVC::isAtMensionSelected = hasMention;
  SearchResultsViewModel::QueryVC::isNamelabledisplay = false;
  SearchResultsViewModel::QueryVC::suggestionKUID = hasMention ? mentioned : -1;
  SearchResultsViewModel::QueryVC::suggestionContactName = hasMention ? history.mention_contact_name() : "";
  // The row's own service is not used: the user's default opens.
  SearchResultsViewModel::selectedServiceName = defaultService();
  SearchResultsViewModel::selectedServiceIndex = tabIndexOf(SearchResultsViewModel::selectedServiceName);
  MultiPortalUtil::resetMultiPortalState();
  // Goes through the normal path, so reopening a history entry with a query adds a new row with
  // the present time.
  presentResultVC(true);
}

void KeloSearchKit::openResultVCUIfor(const SavedSearches& savedSearch,
                                      const std::shared_ptr<platform::ui::ViewController>& appVC,
                                      std::shared_ptr<AppViewControllerInfo> appVCInfo,
                                      const std::shared_ptr<const platform::ui::Image>& /*contactImage*/) {
  setRootViewController(appVC, std::move(appVCInfo));
  FilterVCHelper::ConvertDataAndPresentResultVC(savedSearch);
}

void KeloSearchKit::openVoiceSearchUI(const std::shared_ptr<platform::ui::ViewController>& appViewController,
                                      std::shared_ptr<AppViewControllerInfo> appVCInfo) {
  setRootViewController(appViewController, std::move(appVCInfo));
  const auto kuid = kuidNumber(getCurrentUserKUID());
  // While this user's download runs, neither the voice screen nor the download screen is opened
  // from here.
  if (kuid && UserPrefManager::isWidgetDataSyncInProgress(*kuid)) return;
  // Both captures are weak, so a host screen dismissed before the block runs is not kept alive by
  // it.
  performUIUpdatesOnMain([weak = weak_from_this(), weakHost = std::weak_ptr(appViewController)] {
    const auto host = weakHost.lock();
    if (host && platform::ui::SystemVersion::isAtLeast(KOSVoiceSearchVC::kMinimumSystem)) presentVoiceScreen(host);
    // Follows the voice screen and does not depend on it: systems too old for voice search still
    // get the check for missing data.
    if (const auto self = weak.lock()) self->downloadWidgetDataIfNotAvailable(host);
  });
}

void KeloSearchKit::openSearchSettings(const std::shared_ptr<platform::ui::ViewController>& appVC,
                                       std::shared_ptr<AppViewControllerInfo> appVCInfo) {
  setRootViewController(appVC, std::move(appVCInfo));
  const auto screen = SearchSettingsViewController::vcInstanceFromStoryboard();
  if (!screen) return;
  const auto window = platform::ui::Application::shared().keyWindow();
  // In a split view the settings go to the detail side inside a navigation controller of their
  // own, and the host's stack is left alone. Without a key window the cast gives null and the push
  // below is used.
  if (const auto split = std::dynamic_pointer_cast<platform::ui::SplitViewController>(
          window ? window->rootViewController() : nullptr)) {
    split->showDetailViewController(platform::ui::NavigationController::withRootViewController(screen));
    return;
  }
  const auto navigation = appVC ? appVC->navigationController() : nullptr;
  if (navigation) navigation->pushViewController(screen, true);
}

void KeloSearchKit::setSpotLightSearch(bool status) {
  isSpotLightSearchEnabled_ = status;
  if (status) {
    performUIUpdatesOnMain([] { SpotLightUtil::sharedInstance().reIndexAllSavedSearches(); });
  } else {
    // The empty callback ignores the outcome, so a failed removal goes unreported here.
    SpotLightUtil::sharedInstance().deleteAllUserActivityDonations([](std::optional<platform::Error>) {});
  }
}

std::vector<std::shared_ptr<SavedSearches>> KeloSearchKit::getSavedSearches(std::size_t limit) const {
  return SearchQueryVCUseCases().fetchSavedSearches(limit);
}

std::vector<std::shared_ptr<SearchHistory>> KeloSearchKit::getRecentSearches(std::size_t limit) {
  // The host gets whole rows; the screen's grouped suggestions carry only the query and mention.
  const auto account = kuidNumber(getCurrentUserKUID());
  const auto stack = coreDataStack();
  // A limit of zero is answered here with no rows rather than passed on to the fetch.
  if (limit == 0 || !account || !stack) return {};
  const platform::objectstore::FetchRequest request{SearchHistory::kEntityName,
                                                    platform::objectstore::Predicate::equal("account_kuid", *account),
                                                    {{"timestamp", false}},
                                                    limit};
  const auto rows = stack->context()->fetch(request);
  std::vector<std::shared_ptr<SearchHistory>> history;
  // A failed fetch looks to the caller like an empty history.
  if (!rows) return history;
  for (const auto& row : *rows) {
    if (auto entry = std::dynamic_pointer_cast<SearchHistory>(row)) history.push_back(std::move(entry));
  }
  return history;
}

void KeloSearchKit::getImagefor(std::int64_t kuid, ImageCompletion completionHandler) {
  ImageAPIClient::sharedInstance().getContactImage(
      kuid, [completionHandler = std::move(completionHandler)](std::shared_ptr<const platform::ui::Image> image,
                                                               std::optional<platform::Error> error) {
        // The photo may arrive on a background queue, so the host's completion is moved to the
        // main one.
        performUIUpdatesOnMain([completionHandler, image, error] {
          // A missing photo is replaced by the no-user image and the error is passed along with
          // it, so the error, not a null image, tells the two cases apart.
          completionHandler(image ? image : platform::ui::Image::named(kNoUserImage, frameworkBundle()), error);
        });
      });
}

void KeloSearchKit::clearCurrentUserSearchKitData(bool shouldDeleteUserPrefs, std::int64_t currentUserKUID) {
  {
    std::lock_guard lock(mutex_);
    // The next getCurrentUser asks the host again instead of returning the user who signed out.
    cachedCurrentUser_.reset();
  }
  WidgetDataDownloader::resetFlags();
  // The image library keeps loaded images in memory only.
  platform::images::ImageManager::shared().imageCache().clearMemory();
  SpotLightUtil::sharedInstance().deleteAllUserActivityDonations([](std::optional<platform::Error>) {});
  if (shouldDeleteUserPrefs) {
    auto& defaults = platform::UserDefaults::standard();
    // Preference keys are a prefix combined with the user id, so other users' preferences stay.
    for (const auto& prefix : UserPrefManager::allKeys()) {
      defaults.removeObject(UserPrefManager::preferenceKey(prefix, currentUserKUID));
    }
    defaults.synchronize();
  } else {
    // The tables are emptied below, so the sync status has to go even when the other preferences
    // stay; it would otherwise describe data that no longer exists.
    UserPrefManager::clearDataSyncStatus(currentUserKUID);
  }
  deleteAllWidgetDataTables();
  // Deletes without a condition, so the rows of every account go, not just those of the given
  // user; clearSignedOutUserData limits itself to one account.
  for (const auto* entity : kUserDataEntities) batchDelete(entity);
  AccountDownloads::removeFilesOf(currentUserKUID);
}

void KeloSearchKit::clearSignedOutUserData(std::int64_t userKUID) {
  {
    std::lock_guard lock(mutex_);
    // Compares ids because another user may have signed in by now, whose cached entry must stay.
    // An id that is not a number matches nobody.
    if (cachedCurrentUser_ && kuidNumber(cachedCurrentUser_->kuid) == userKUID) cachedCurrentUser_.reset();
  }
  platform::images::ImageManager::shared().imageCache().clearMemory();
  const auto mine = platform::objectstore::Predicate::equal("account_kuid", userKUID);
  // The system search finds a saved search by its save time.
  std::vector<std::string> savedTimes;
  bool widgetDataIsTheUsers = false;
  if (const auto stack = coreDataStack()) {
    // Read before the rows are deleted at the end, since the save times needed for the system
    // search are lost with them.
    if (const auto rows = stack->context()->fetch({SavedSearches::kEntityName, mine})) {
      for (const auto& row : *rows) {
        if (const auto saved = std::dynamic_pointer_cast<SavedSearches>(row))
          savedTimes.push_back(std::to_string(saved->lmtime()));
      }
    }
    // The widget-data tables hold one user's data at a time, the user of their accounts row.
    const auto accounts = stack->context()->count(
        {UserAccounts::kEntityName, platform::objectstore::Predicate::equal("kuid", userKUID)});
    // A failed count reads as not the user's, so the tables stay when their owner is unknown.
    widgetDataIsTheUsers = accounts && *accounts > 0;
  }
  if (!savedTimes.empty()) SpotLightUtil::sharedInstance().deletedSpotLightIndexFor(std::move(savedTimes), {});
  auto& defaults = platform::UserDefaults::standard();
  for (const auto& prefix : UserPrefManager::allKeys()) {
    defaults.removeObject(UserPrefManager::preferenceKey(prefix, userKUID));
  }
  defaults.synchronize();
  // If user 12 signs out while the tables hold the data of user 34, they are left alone and 34
  // needs no new download.
  if (widgetDataIsTheUsers) {
    deleteAllWidgetDataTables();
    // Whoever searches next downloads before the results need the tables.
    UserPrefManager::forgetCompletedDownloadsOfEveryUser();
  }
  // The condition on the account keeps the contacts, saved searches and history of other users.
  for (const auto* entity : kUserDataEntities) deleteRows(entity, mine);
  AccountDownloads::removeFilesOf(userKUID);
}

void KeloSearchKit::deleteAllWidgetDataTables() {
  // A table that fails is logged inside deleteRows and does not stop the ones after it.
  for (const auto* entity : kWidgetDataEntities) batchDelete(entity);
}

void KeloSearchKit::batchDelete(const std::string& from) { deleteRows(from, std::nullopt); }

void KeloSearchKit::deleteCachedRecords(const std::string& from, const std::string& pkIDField,
                                        const std::string& pkIDValue) {
  deleteRows(from, platform::objectstore::Predicate::equal(pkIDField, pkIDValue));
}

void KeloSearchKit::deleteRows(const std::string& from,
                               const std::optional<platform::objectstore::Predicate>& matching) {
  const auto stack = coreDataStack();
  if (!stack) return;
  const auto& context = stack->context();
  // No condition means the whole table; both forms report through the same error path.
  if (const auto error = matching ? context->executeBatchDelete(from, *matching) : context->executeBatchDelete(from)) {
    SearchKitLogger::errorLog("Unable to delete records from " + from, *error);
    // The host hears of the failure through its own listener, if it set one; the save below is
    // then skipped.
    if (const auto listener = hostListener(&SearchKitEventListeners::getErrorListener)) listener->dbRecordDeleteFailed();
    return;
  }
  // Runs on the context's queue and blocks until done, which is why capturing the local reference
  // is enough.
  context->performAndWait([&context] {
    if (!context->hasChanges()) return;
    if (const auto error = context->save()) SearchKitLogger::errorLog("Error while saving the core data context", *error);
  });
}

void KeloSearchKit::setRootViewController(const std::shared_ptr<platform::ui::ViewController>& appVC,
                                          std::shared_ptr<AppViewControllerInfo> appVCInfo) {
  appViewController_ = appVC;
  appViewControllerInfo_ = std::move(appVCInfo);
}

bool KeloSearchKit::evaluateService(const std::optional<std::string>& name) {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  const auto ordered = kuid ? UserPrefManager::getOrderedServiceListForUser(*kuid) : std::nullopt;
  // Without a numeric user or a stored list no service counts as known.
  return ordered && std::find(ordered->begin(), ordered->end(), name.value_or("")) != ordered->end();
}

std::int64_t KeloSearchKit::tabIndexOf(const std::string& service) {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  const auto ordered = kuid ? UserPrefManager::getOrderedServiceListForUser(*kuid) : std::nullopt;
  // Also keeps the size minus one below from becoming -1.
  if (!ordered || ordered->empty()) return 0;
  const auto found = std::find(ordered->begin(), ordered->end(), service);
  // A service without a tab of its own opens the last one.
  return found == ordered->end() ? static_cast<std::int64_t>(ordered->size()) - 1 : found - ordered->begin();
}

std::string KeloSearchKit::defaultService() {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  // Preferences are stored per user id, so without a number the tab for all services is used.
  return kuid ? UserPrefManager::getDefaultServiceForUser(*kuid) : std::string("all");
}

std::shared_ptr<const CoreDataStack> KeloSearchKit::coreDataStack() {
  // A mutex of its own, so that opening the store does not hold up readers of the configuration or
  // the user.
  std::lock_guard lock(coreDataStackMutex_);
  if (coreDataStack_) return coreDataStack_;
  // A failure is not remembered: the result stays null for this call and the next one tries again.
  if (auto stack = CoreDataStack::make(CoreDataStack::kModelName)) {
    coreDataStack_ = std::make_shared<const CoreDataStack>(std::move(*stack));
  }
  return coreDataStack_;
}

void KeloSearchKit::prefetchSearchWidgetData() {
  // The client is warmed up before the download that uses it.
  searchclient::KeloSearchClientKit::sharedInstance()->warmupAPIClient();
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(false);
}

bool KeloSearchKit::isAllWidgetDataDownloadCompleted() {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  // Without a numeric user id the answer is no.
  return kuid && UserPrefManager::isWidgetDataDownloadCompleted(*kuid);
}

std::string KeloSearchKit::widgetDataDownloadCompletionNotificationName() {
  return SearchKitConstants::CustomNotificationNames::WidgetDataDownloadComplete;
}

std::string KeloSearchKit::contactsDownloadCompletionNotificationName() {
  return SearchKitConstants::CustomNotificationNames::ContactsDownloadComplete;
}

// This flag is shared by the process, unlike the per-user status in the preferences that
// downloadWidgetDataIfNotAvailable reads.
bool KeloSearchKit::isWidgetDataSyncInProgress() { return WidgetDataDownloader::IsWidgetSyncInProgress; }

std::string KeloSearchKit::lastSyncedText(std::int64_t syncTime) {
  // Zero stands for never synced; the callers also pass it when there is no numeric user id.
  return syncTime == 0 ? kNotSyncedText : DateUtils::getDisaplayableDate(syncTime);
}

std::string KeloSearchKit::getLastWidgetSyncedTime() {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  return lastSyncedText(kuid ? UserPrefManager::lastWidgetDataSyncTime(*kuid) : 0);
}

std::string KeloSearchKit::getLastContactsSyncedTime() {
  const auto kuid = kuidNumber(getCurrentUserKUID());
  return lastSyncedText(kuid ? UserPrefManager::lastContactsSyncTime(*kuid) : 0);
}

// Marks the sync as forced and starts nothing itself.
void KeloSearchKit::setForceWidgetSync() { WidgetDataDownloader::IsForceWidgetSync = true; }

bool KeloSearchKit::startWidgetSyncing() {
  // False means a sync was already running and this call started none; it does not report a failed
  // download.
  if (WidgetDataDownloader::IsWidgetSyncInProgress) return false;
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  return true;
}

bool KeloSearchKit::startContactSyncing() {
  // Contacts have a flag of their own, so a running widget sync does not prevent this one.
  if (WidgetDataDownloader::IsContactSyncInProgress) return false;
  std::make_shared<WidgetDataDownloader>()->startContactSync(true);
  return true;
}

void KeloSearchKit::showWidgetDownloadingScreen(
    const std::shared_ptr<platform::ui::ViewController>& appViewController) {
  // From here on the given screen is the host: coming from openSearchUI that is the query screen,
  // and later results are pushed on its navigation controller.
  appViewController_ = appViewController;
  const auto screen = WidgetDataDownloaderVC::vcInstanceFromStoryboard();
  widgetDataDownloaderVC_ = screen;
  const auto navigation = appViewController ? appViewController->navigationController() : nullptr;
  // The query bar asks on every rebuild: a screen already on the stack is enough.
  const auto pushUnlessShown = [&navigation, &screen] {
    if (!navigation) return;
    const auto& stack = navigation->viewControllers();
    // Looks through the whole stack and not just its top, so a download screen covered by another
    // one counts too.
    if (std::any_of(stack.begin(), stack.end(), [](const auto& shown) {
          return std::dynamic_pointer_cast<WidgetDataDownloaderVC>(shown) != nullptr;
        })) {
      return;
    }
    navigation->pushViewController(screen, false);
  };
  const auto kuid = kuidNumber(getCurrentUserKUID());
  // The stored status can say a sync is running while the flag below does not. The screen then
  // shows at once, and the later call finds it on the stack and adds no second one.
  if (kuid && UserPrefManager::isWidgetDataSyncInProgress(*kuid)) pushUnlessShown();
  // A running download is waited for; a pending forced sync stays pending for after it.
  if (WidgetDataDownloader::IsWidgetSyncInProgress) {
    pushUnlessShown();
    return;
  }
  // With nothing to fetch the method ends, and no screen is pushed at this point.
  if (!WidgetDataDownloader::shouldFetchWidget()) return;
  searchclient::KeloSearchClientKit::sharedInstance()->warmupAPIClient();
  std::make_shared<WidgetDataDownloader>()->fetchWidgetData(true);
  pushUnlessShown();
}

std::shared_ptr<KOSAuthAdapter> KeloSearchKit::authAdapter() const {
  const auto config = searchKitConfig();
  return config ? config->getAuthAdapter() : nullptr;
}

void KeloSearchKit::getToken(TokenCompletion completion) {
  if (const auto adapter = authAdapter()) {
    // No lock is held during the call, so the adapter may answer at once and call back into the
    // kit.
    adapter->getOAuthToken(std::move(completion));
    return;
  }
  // Answered at once, so that a request started before start-up fails instead of waiting for ever.
  completion(std::nullopt, platform::Error::withDescription(kNoAdapterErrorDomain, kNoAdapterErrorCode,
                                                            "The search has not been started"));
}

KOSCurrentUser KeloSearchKit::getCurrentUser() {
  const auto adapter = authAdapter();
  if (!adapter) return KOSAuthAdapter().getCurrentUser();
  {
    std::lock_guard lock(mutex_);
    if (cachedCurrentUser_ && cachedCurrentUser_->kuid != kNoUserYet) return *cachedCurrentUser_;
  }
  // Called without the lock, since the host's code may take long or call the kit. Two threads may
  // both ask, and the later answer stays cached.
  auto user = adapter->getCurrentUser();
  std::lock_guard lock(mutex_);
  cachedCurrentUser_ = user;
  return user;
}

std::string KeloSearchKit::getCurrentUserKUID() { return getCurrentUser().kuid; }

std::string KeloSearchKit::getTransformedURL(const std::string& url) {
  const auto adapter = authAdapter();
  return adapter ? adapter->getTransformedURL(url) : url;
}

void KeloSearchKit::checkAndLogout() {
  if (const auto adapter = authAdapter()) adapter->checkAndLogout();
}

void KeloSearchKit::presentVoiceSearch(const std::shared_ptr<platform::ui::ViewController>& parentVC) {
  // Without a parent screen or on an older system the call does nothing.
  if (parentVC && platform::ui::SystemVersion::isAtLeast(KOSVoiceSearchVC::kMinimumSystem)) presentVoiceScreen(parentVC);
}

std::optional<std::int64_t> KeloSearchKit::kuidNumber(const std::string& kuid) {
  std::int64_t number = 0;
  const auto* end = kuid.data() + kuid.size();
  const auto [stop, error] = std::from_chars(kuid.data(), end, number);
  // The whole text must be one number: "12a" stops early, " 12" and "+12" do not start as one, and
  // a value beyond 64 bits reports a range error. "-1" is accepted and gives -1.
  if (kuid.empty() || error != std::errc() || stop != end) return std::nullopt;
  return number;
}

}  // namespace searchkit
