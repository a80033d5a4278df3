/*
 * Runs the client's shared entry object. The host calls initialize, which stores the configuration
 * and request families, sets debug printing and then picks the search host from the property
 * lists. Later calls copy a shared pointer out under mutex_ and use it after the lock is released,
 * so adapters and listeners are never called with the lock held. Token, logout, user and URL calls
 * go to the configuration's adapter, with a fixed fallback when there is none. Since mutex_ is not
 * recursive, methods that lock it must not be called while it is held.
 */
#include "search_client/KeloSearchClientKit.h"

#include <utility>

#include "platform/foundation/Guarded.h"
#include "search_client/Callout/KSCalloutAPI.h"
#include "search_client/Config/BundlePropertyList.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/SearchClientKitEventListeners.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Resources.h"
#include "search_client/Search/KSSSESearchAPI.h"
#include "search_client/Search/KSSearchAPI.h"
#include "search_client/WidgetData/KSWidgetDataAPI.h"

namespace searchclient {
namespace {

constexpr const char* kFrameworkConfigPList = "KSClientKitConfig.plist";
constexpr const char* kSearchServerHostKey = "SearchServerHost";

// A function-local static, so the slot exists before its first use, even from another file's
// static initialiser.
platform::Guarded<std::shared_ptr<KeloSearchClientKit>>& sharedInstanceSlot() {
  static platform::Guarded<std::shared_ptr<KeloSearchClientKit>> slot;
  return slot;
}

// Gives null for a missing key, and otherwise whatever stringValue answers. Treat the pointer as
// good only while the dictionary is alive and unchanged.
const std::string* textUnder(const platform::PropertyValue::Dictionary& dictionary, const std::string& key) {
  const auto entry = dictionary.find(key);
  return entry == dictionary.end() ? nullptr : entry->second.stringValue();
}

}  // namespace

// The check and the creation share one callback, so the slot is filled in a single step. Callers
// get their own shared pointer, which outlives a later reset.
std::shared_ptr<KeloSearchClientKit> KeloSearchClientKit::sharedInstance() {
  return sharedInstanceSlot().with([](std::shared_ptr<KeloSearchClientKit>& instance) {
    if (!instance) instance = std::make_shared<KeloSearchClientKit>();
    return instance;
  });
}

// Only empties the slot; the next sharedInstance call builds the new object. Holders of the old
// instance keep using it, with its old configuration.
void KeloSearchClientKit::reset() {
  sharedInstanceSlot().set(nullptr);
}

const platform::Bundle& KeloSearchClientKit::frameworkBundle() {
  static const platform::Bundle bundle(resourcesDirectory());
  return bundle;
}

KeloSearchClientKit::KeloSearchClientKit()
    : frameworkConfigPropertyList_(
          BundlePropertyList::contentsOfFile(kFrameworkConfigPList, frameworkBundle())) {}

platform::PropertyValue::Dictionary KeloSearchClientKit::appCustomConfigProperties() const {
  std::lock_guard lock(mutex_);
  return appCustomConfigProperties_;
}

std::shared_ptr<SearchClientKitConfig> KeloSearchClientKit::searchClientKitConfig() const {
  std::lock_guard lock(mutex_);
  return searchClientKitConfig_;
}

void KeloSearchClientKit::setSearchClientKitConfig(std::shared_ptr<SearchClientKitConfig> config) {
  std::lock_guard lock(mutex_);
  searchClientKitConfig_ = std::move(config);
}

// A family passed as null gets a new default even on a restart, so a custom one installed earlier
// must be passed again to be kept.
void KeloSearchClientKit::initialize(std::shared_ptr<SearchClientKitConfig> config,
                                     KSClientBuildType debugMode,
                                     std::shared_ptr<WidgetDataAPI> widgetDataAPIImpl,
                                     std::shared_ptr<SearchAPI> searchAPIImpl,
                                     std::shared_ptr<CalloutAPI> calloutAPIImpl) {
  {
    // This block ends the lock before initSDKConfigProperties, which takes the same mutex and
    // would otherwise block on it.
    std::lock_guard lock(mutex_);
    searchClientKitConfig_ = std::move(config);
    widgetDataAPI_ = widgetDataAPIImpl ? std::move(widgetDataAPIImpl) : std::make_shared<KSWidgetDataAPI>();
    searchAPI_ = searchAPIImpl ? std::move(searchAPIImpl) : std::make_shared<KSSearchAPI>();
    calloutAPI_ = calloutAPIImpl ? std::move(calloutAPIImpl) : std::make_shared<KSCalloutAPI>();
  }
  // With unspecified neither test matches, so a flag set earlier through setPrintDebugLog stays.
  if (debugMode == KSClientBuildType::debug) printDebugLog_ = true;
  if (debugMode == KSClientBuildType::release) printDebugLog_ = false;
  initSDKConfigProperties();
}

void KeloSearchClientKit::initSDKConfigProperties() {
  const auto config = searchClientKitConfig();
  // Without a configuration the properties from an earlier run are left as they were.
  if (!config) return;
  auto hostProperties = BundlePropertyList::contentsOfFile(config->ksClientConfigPListFile(), std::nullopt);
  // The host's list wins over the framework's; with neither the configuration keeps its host.
  const std::string* host = textUnder(hostProperties, kSearchServerHostKey);
  // If the host's list has no text under "SearchServerHost" but the framework's has, the
  // framework's is used.
  if (!host) host = textUnder(frameworkConfigPropertyList_, kSearchServerHostKey);
  // Must come before hostProperties is moved away below, because host may point into it.
  if (host) config->setSearchServerHost(*host);
  // Locked only now, so reading the file does not hold up other threads.
  std::lock_guard lock(mutex_);
  appCustomConfigProperties_ = std::move(hostProperties);
}

void KeloSearchClientKit::getToken(TokenCompletion completion) {
  if (auto adapter = currentAuthAdapter()) adapter->getOAuthToken(std::move(completion));
}

void KeloSearchClientKit::checkAndLogout() {
  if (auto adapter = currentAuthAdapter()) adapter->checkAndLogout();
}

std::int64_t KeloSearchClientKit::getCurrentUserKUID() {
  const auto adapter = currentAuthAdapter();
  // Here -1 means that no adapter could be asked.
  return adapter ? adapter->getCurrentUserKUID() : -1;
}

std::string KeloSearchClientKit::getTransformedURL(const std::string& url) {
  const auto adapter = currentAuthAdapter();
  return adapter ? adapter->getTransformedURL(url) : url;
}

std::shared_ptr<WidgetDataAPI> KeloSearchClientKit::getWidgetDataAPI() {
  std::lock_guard lock(mutex_);
  // Before initialisation two calls give two different objects, so state set on one is not seen
  // through the other.
  return widgetDataAPI_ ? widgetDataAPI_ : std::make_shared<KSWidgetDataAPI>();
}

std::shared_ptr<SearchAPI> KeloSearchClientKit::getSearchAPI() {
  std::lock_guard lock(mutex_);
  return searchAPI_ ? searchAPI_ : std::make_shared<KSSearchAPI>();
}

std::shared_ptr<CalloutAPI> KeloSearchClientKit::getCalloutAPI() {
  std::lock_guard lock(mutex_);
  return calloutAPI_ ? calloutAPI_ : std::make_shared<KSCalloutAPI>();
}

// Each call replaces the kept object, even one without an argument, so this is no way to fetch the
// current one. The local pointer is what gets returned, so another thread's later call cannot swap
// it.
std::shared_ptr<SSESearchAPI> KeloSearchClientKit::getSSESearchAPI(
    std::shared_ptr<KSSSESearchAPI> sseSearchAPIImpl) {
  std::shared_ptr<SSESearchAPI> api =
      sseSearchAPIImpl ? std::move(sseSearchAPIImpl) : std::make_shared<KSSSESearchAPI>();
  std::lock_guard lock(mutex_);
  sseSearchAPI_ = api;
  return api;
}

void KeloSearchClientKit::setSearchClientKitEventListeners(
    std::shared_ptr<SearchClientKitEventListeners> eventListeners) {
  std::lock_guard lock(mutex_);
  searchClientKitEventListeners_ = std::move(eventListeners);
}

std::shared_ptr<SearchClientKitEventListeners> KeloSearchClientKit::getSearchClientKitEventListeners() const {
  std::lock_guard lock(mutex_);
  return searchClientKitEventListeners_;
}

void KeloSearchClientKit::warmupAPIClient() { KSAPIClient::sharedInstance()->warmupNetworkCalls(); }

std::shared_ptr<KSClientAuthAdapter> KeloSearchClientKit::currentAuthAdapter() const {
  const auto config = searchClientKitConfig();
  return config ? config->authAdapter() : nullptr;
}

// Takes the client's lock and then the holder's, one after the other and never nested, which rules
// out a lock-order deadlock between them.
std::shared_ptr<SearchClientKitErrorListener> KeloSearchClientKit::errorListener() const {
  const auto listeners = getSearchClientKitEventListeners();
  return listeners ? listeners->getErrorListener() : nullptr;
}

}  // namespace searchclient
