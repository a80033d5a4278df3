#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/ui/Color.h"
#include "search_ui/KOSCurrentUser.h"
#include "search_ui/KSiPadDisplayMode.h"
#include "search_ui/SearchKitBuildType.h"

namespace platform {
struct Notification;
}
namespace platform::net {
class URLSessionTask;
}
namespace platform::objectstore {
class Predicate;
}
namespace platform::ui {
class ActivityIndicatorView;
class Image;
class ViewController;
}

namespace searchkit {

class AppViewControllerInfo;
class KOSAuthAdapter;
class KSFontConfig;
class KSNavigationbarConfig;
class KSThemeConfig;
class OriSearchKitDelegate;
class SearchKitConfig;
class SearchKitEventListeners;
class SearchKitPropertyLists;
class CoreDataStack;
class SearchQueryViewController;
class SearchResultsViewController;
class SavedSearches;
class SearchHistory;
class WidgetDataDownloaderVC;

// The framework's facade: the host starts the framework with its configuration, becomes its
// delegate and opens the search through it. Its operations belong to the main queue; the
// configuration and the current user are also read by the search client's network threads.
class KeloSearchKit : public std::enable_shared_from_this<KeloSearchKit> {
 public:
  using TokenCompletion =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;

  static std::shared_ptr<KeloSearchKit> sharedInstance();
  // A fresh facade in place of the shared one, with the downloads' flags down and the search state
  // at its start, for tests.
  static void reset();
  // The framework's own bundle (its string table, lists and images), not the host's main bundle.
  static platform::Bundle frameworkBundle();
  // Points the framework at other resources, for tests; none goes back to its own.
  static void setFrameworkBundle(std::optional<platform::Bundle> bundle);

  // The host delegate, held strongly: a host need not keep its own delegate to be told.
  std::shared_ptr<OriSearchKitDelegate> oriSearchDelegate() const { return oriSearchDelegate_; }
  void setOriSearchDelegate(std::shared_ptr<OriSearchKitDelegate> delegate) {
    oriSearchDelegate_ = std::move(delegate);
  }

  // Keeps the configuration, switches debug logging, starts the search client with the host's
  // adapter behind it, asks the host (later, on the main queue) to widen its authorisation when
  // services were enabled that the current user's last start did not have, and keeps the enabled
  // services. May be called again with a new configuration.
  void initialize(std::shared_ptr<SearchKitConfig> withConfig, SearchKitBuildType debugMode);
  // Ends the start-ups' observations of the app's life cycle; everything else stays.
  void deinitSearchKit();
  void applicationWillEnterBackground(const platform::Notification&) {}
  void applicationWillTerminate(const platform::Notification&) {}
  // None before start-up.
  std::shared_ptr<SearchKitConfig> searchKitConfig() const;
  // Before start-up, a fresh configuration's values: what themes and colours read then.
  std::shared_ptr<SearchKitConfig> searchKitConfigOrDefault() const;
  // The host's customisation list and the framework's own as the last start-up read them; none
  // before start-up.
  std::shared_ptr<const SearchKitPropertyLists> propertyLists() const;
  bool printDebugLog() const { return printDebugLog_; }
  // The services enabled at the last start-up.
  const std::vector<std::string>& appSupportedServices() const { return appSupportedServices_; }

  // The host's listeners; raisers look them up anew for every event, from any thread.
  void setSearchKitEventListeners(std::shared_ptr<SearchKitEventListeners> eventListeners);
  std::shared_ptr<SearchKitEventListeners> searchKitEventListeners() const;

  KSiPadDisplayMode getKSiPadDisplayMode() const { return ksiPadDisplayMode_; }
  void setKSiPadDisplayMode(KSiPadDisplayMode mode) { ksiPadDisplayMode_ = mode; }
  // Whether results mark the query's words: the current user's setting when first read, then what
  // the settings screen writes.
  bool resultsHighlightingEnabled();
  void setResultsHighlightingEnabled(bool enabled) { resultsHighlightingEnabled_ = enabled; }
  // Whether the framework's labels offer copying on a long press.
  bool isTextCopyEnabled() const { return isTextCopyEnabled_; }
  void setTextCopy(bool status) { isTextCopyEnabled_ = status; }
  // Whether saved searches go into the system search index.
  bool getSpotLightSearchStatus() const { return isSpotLightSearchEnabled_; }
  // On: the user's saved searches are indexed again. Off: every item, donation and saved activity
  // of the app goes.
  void setSpotLightSearch(bool status);

  // The host's styling. The current theme reads the configuration at every call, so only a
  // started configuration keeps what these setters are given; before start-up the getters answer
  // a fresh configuration's values and the setters change nothing.
  std::shared_ptr<KSFontConfig> getKSKitFontConfig() const;
  // Completes the names the host left out; a configuration without any name keeps the stored one.
  void setKSKitFontConfig(const std::shared_ptr<KSFontConfig>& config);
  // The host's regular font once started and named, else the platform's plain font.
  std::string getDefaultFontName() const;
  void setSearchKitTheme(platform::ui::Color color);
  platform::ui::Color getSearchKitThemeColor() const;
  std::shared_ptr<KSNavigationbarConfig> getSearchKitNavigationBarConfig() const;
  void setSearchKitNavigationBar(std::shared_ptr<KSNavigationbarConfig> config);
  std::shared_ptr<KSThemeConfig> getSearchKitThemeConfig() const;
  void setSearchKitThemeConfig(std::shared_ptr<KSThemeConfig> config);
  // The host changed its theme colour: the tinted icons are made again.
  void themeColorChanged();

  // Whether the query screen's navigation bar takes the theme colour; false until set.
  void setSuggestionNavColorAsThemeColor(bool status) { isSugNavColorAsThemeColor_ = status; }
  bool isSuggestionNavColorAsThemeColor() const { return isSugNavColorAsThemeColor_; }

  // Pushes the query screen on the host screen's navigation stack (a host outside one gets nothing
  // shown), then holds the user on the download screen when the widget data is not there yet.
  void openSearchUI(const std::shared_ptr<platform::ui::ViewController>& appViewController,
                    std::shared_ptr<AppViewControllerInfo> appVCInfo);
  // The query screen, taken from the host's stack when there is one there, with a fresh query state.
  std::shared_ptr<SearchQueryViewController> presentSearchQueryVC(bool isBecomFirstResponse);
  // The query dispatch: cleans the query, shows the results screen and records the query in the
  // user's recent searches, keeping the newest 5,000.
  void presentResultVC(bool animation);
  // A query from the host, with a service key and a mentioned user that may be absent.
  void openResultVCWith(const std::string& searchQuery, const std::optional<std::string>& ServiceName,
                        const std::shared_ptr<platform::ui::ViewController>& appViewController,
                        const std::optional<std::string>& mensionKuid,
                        const std::optional<std::string>& mensionKuidName);
  // A recent search again, for the host's default service; the image is not used.
  void openResultVCUIfor(const SearchHistory& history, const std::shared_ptr<platform::ui::ViewController>& appVC,
                         std::shared_ptr<AppViewControllerInfo> appVCInfo,
                         const std::shared_ptr<const platform::ui::Image>& contactImage);
  // A saved search restored and dispatched; the image is not used.
  void openResultVCUIfor(const SavedSearches& savedSearch, const std::shared_ptr<platform::ui::ViewController>& appVC,
                         std::shared_ptr<AppViewControllerInfo> appVCInfo,
                         const std::shared_ptr<const platform::ui::Image>& contactImage);
  // Voice search over the host screen, unless a download runs; then the widget-data check.
  void openVoiceSearchUI(const std::shared_ptr<platform::ui::ViewController>& appViewController,
                         std::shared_ptr<AppViewControllerInfo> appVCInfo);
  // The search settings, as the split view's detail or pushed on the host's stack.
  void openSearchSettings(const std::shared_ptr<platform::ui::ViewController>& appVC,
                          std::shared_ptr<AppViewControllerInfo> appVCInfo);
  // A saved search continued from the system search: found by its save time among the current
  // user's, then restored and dispatched.
  void openSearchUI(const std::string& created, const std::shared_ptr<platform::ui::ViewController>& from);
  void setRootViewController(const std::shared_ptr<platform::ui::ViewController>& appVC,
                             std::shared_ptr<AppViewControllerInfo> appVCInfo);
  // Whether the key is one of the user's ordered services; absent compares as "".
  bool evaluateService(const std::optional<std::string>& name);
  // The results screen the last dispatch showed.
  std::shared_ptr<SearchResultsViewController> searchViewController() const { return searchViewController_; }
  // The framework's store, made by the first call that can make it; none while it cannot be.
  std::shared_ptr<const CoreDataStack> coreDataStack();
  // The host screen of the last opening, while it lives.
  std::shared_ptr<platform::ui::ViewController> appViewController() const {
    return appViewController_.lock();
  }
  const std::shared_ptr<AppViewControllerInfo>& appViewControllerInfo() const {
    return appViewControllerInfo_;
  }

  // Opens the connection to the search server ahead of the user's first search, and downloads the
  // widget data when due.
  void prefetchSearchWidgetData();
  bool isAllWidgetDataDownloadCompleted();
  static std::string widgetDataDownloadCompletionNotificationName();
  static std::string contactsDownloadCompletionNotificationName();
  // Whether a widget-data download runs in this process, for any user.
  static bool isWidgetDataSyncInProgress();
  // "Not Available" when never synced, else as result rows show times.
  std::string getLastWidgetSyncedTime();
  std::string getLastContactsSyncedTime();
  static void setForceWidgetSync();
  // False, starting nothing, while a download of the kind runs.
  static bool startWidgetSyncing();
  static bool startContactSyncing();
  // Holds the user on the download screen while the widget data downloads. One download screen at
  // most on the host's stack, and no second download while one runs.
  void showWidgetDownloadingScreen(const std::shared_ptr<platform::ui::ViewController>& appViewController);
  std::vector<std::shared_ptr<SavedSearches>> getSavedSearches(std::size_t limit) const;
  std::vector<std::shared_ptr<SearchHistory>> getRecentSearches(std::size_t limit);
  using ImageCompletion =
      std::function<void(std::shared_ptr<const platform::ui::Image> image, std::optional<platform::Error> error)>;
  // The contact's photo, or the framework's placeholder, on the main queue.
  void getImagefor(std::int64_t kuid, ImageCompletion completionHandler);
  // Sign-out: forgets the user, stops the downloads, empties the image cache, the system search and
  // every row of the store (of every user); the user's preferences go, or only their sync status;
  // the files the user opened go.
  void clearCurrentUserSearchKitData(bool shouldDeleteUserPrefs, std::int64_t currentUserKUID);
  // Sign-out of one user of a host that keeps several: that user's rows, its saved searches' items in
  // the system search, its preferences, the files it opened and, when it is that user, the cached
  // one go; the image cache is emptied. Every other user's data stays.
  void clearSignedOutUserData(std::int64_t userKUID);
  void deleteAllWidgetDataTables();
  // Every row of the entity, straight in the store; a failure is logged and told to the host.
  void batchDelete(const std::string& from);
  // The rows of the entity whose key field holds the value, the same way.
  void deleteCachedRecords(const std::string& from, const std::string& pkIDField, const std::string& pkIDValue);
  // The download screen last made, shown or not.
  std::shared_ptr<WidgetDataDownloaderVC> widgetDataDownloaderVC() const { return widgetDataDownloaderVC_; }

  // The configured adapter's answers. Without an adapter the token completion gets an error at
  // once, the user is the base adapter's (not kept) and URLs stay as they are.
  void getToken(TokenCompletion completion);
  // The user the adapter gave last; asked again while there is none or its id is "-1".
  KOSCurrentUser getCurrentUser();
  std::string getCurrentUserKUID();
  // The user the adapter names now, asked afresh rather than taken from what the kit keeps.
  std::string hostCurrentUserKUID();
  // For a host whose current account changed, by a switch or a sign-out: when the adapter now names
  // another user than the cached one, the cache and what was kept for that user go, and the widget
  // data is due once, since its tables hold one user's data at a time. Main queue.
  void followCurrentUser();
  std::string getTransformedURL(const std::string& url);
  void checkAndLogout();
  // The voice search over the given screen, as the host's voice entry shows it.
  void presentVoiceSearch(const std::shared_ptr<platform::ui::ViewController>& parentVC);

  // Room the facade keeps for the host's own use; nothing of the kit sets or reads them.
  std::shared_ptr<platform::net::URLSessionTask> widgetDataTask;
  std::shared_ptr<platform::ui::ActivityIndicatorView> activityIndicator;
  int numberOfRetry = 0;
  std::shared_ptr<platform::ui::ViewController> settingsViewController;

  // A user id text read as a base-10 signed 64-bit number; absent when it is not one.
  static std::optional<std::int64_t> kuidNumber(const std::string& kuid);

 private:
  std::shared_ptr<KOSAuthAdapter> authAdapter() const;
  void initSearchClientKit(const SearchKitConfig& config);
  // Reads both lists now; the server hosts and result styling follow on a background queue.
  void initSDKCustomizationOptions(const std::shared_ptr<SearchKitConfig>& config);
  void validateScopeEnhancement();
  void observeApplicationLifeCycle();
  // Lets the callouts' loader and the framework's web views see the requests they serve.
  static void registerURLProtocols();
  // The tab of a service key among the user's ordered services.
  std::int64_t tabIndexOf(const std::string& service);
  std::string defaultService();
  void downloadWidgetDataIfNotAvailable(const std::shared_ptr<platform::ui::ViewController>& vc);
  void recordSearch(const std::string& cleanedQuery);
  void deleteRows(const std::string& from, const std::optional<platform::objectstore::Predicate>& matching);
  // "Not Available" for 0, else the displayable date.
  static std::string lastSyncedText(std::int64_t syncTime);

  std::shared_ptr<OriSearchKitDelegate> oriSearchDelegate_;
  std::atomic<bool> printDebugLog_{false};
  bool isSugNavColorAsThemeColor_ = false;
  bool isTextCopyEnabled_ = true;
  std::optional<bool> resultsHighlightingEnabled_;
  bool isSpotLightSearchEnabled_ = true;
  KSiPadDisplayMode ksiPadDisplayMode_ = *makeKSiPadDisplayMode(3);
  std::vector<std::string> appSupportedServices_;
  std::weak_ptr<platform::ui::ViewController> appViewController_;
  std::shared_ptr<AppViewControllerInfo> appViewControllerInfo_;
  std::shared_ptr<WidgetDataDownloaderVC> widgetDataDownloaderVC_;
  std::shared_ptr<SearchResultsViewController> searchViewController_;
  std::mutex coreDataStackMutex_;
  std::shared_ptr<const CoreDataStack> coreDataStack_;
  // Each start-up adds its own pair.
  std::vector<platform::NotificationToken> lifeCycleObservations_;

  mutable std::mutex mutex_;
  std::shared_ptr<SearchKitConfig> searchKitConfig_;
  std::optional<KOSCurrentUser> cachedCurrentUser_;
  std::shared_ptr<SearchKitEventListeners> searchKitEventListeners_;
  std::shared_ptr<const SearchKitPropertyLists> propertyLists_;
};

}  // namespace searchkit
