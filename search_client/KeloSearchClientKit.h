#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Error.h"
#include "platform/foundation/PropertyValue.h"
#include "search_client/KSClientBuildType.h"

namespace searchclient {

class CalloutAPI;
class KSClientAuthAdapter;
class KSSSESearchAPI;
class SSESearchAPI;
class SearchAPI;
class SearchClientKitConfig;
class SearchClientKitErrorListener;
class SearchClientKitEventListeners;
class WidgetDataAPI;

// The one entry object of the search client: the configuration and listeners the host hands it,
// the request families, and every question about the signed-in user, forwarded to the adapter.
// Safe to use from any thread: network callbacks read what the host's start-up writes.
class KeloSearchClientKit {
 public:
  using TokenCompletion =
      std::function<void(std::optional<std::string> token, std::optional<platform::Error> error)>;

  static std::shared_ptr<KeloSearchClientKit> sharedInstance();
  // A fresh instance in place of the shared one, for tests.
  static void reset();
  // The framework's own bundle, not the host's main bundle.
  static const platform::Bundle& frameworkBundle();

  KeloSearchClientKit();
  KeloSearchClientKit(const KeloSearchClientKit&) = delete;
  KeloSearchClientKit& operator=(const KeloSearchClientKit&) = delete;

  // The host's property list, read at each initialisation.
  platform::PropertyValue::Dictionary appCustomConfigProperties() const;
  // The framework's "KSClientKitConfig.plist", read once at construction.
  const platform::PropertyValue::Dictionary& frameworkConfigPropertyList() const {
    return frameworkConfigPropertyList_;
  }
  bool printDebugLog() const { return printDebugLog_; }
  void setPrintDebugLog(bool on) { printDebugLog_ = on; }
  std::shared_ptr<SearchClientKitConfig> searchClientKitConfig() const;
  void setSearchClientKitConfig(std::shared_ptr<SearchClientKitConfig> config);

  // Starts or restarts the client: keeps the configuration, installs the given families (else
  // defaults), applies the build type and reads the property lists for the search host.
  void initialize(std::shared_ptr<SearchClientKitConfig> config, KSClientBuildType debugMode,
                  std::shared_ptr<WidgetDataAPI> widgetDataAPIImpl = nullptr,
                  std::shared_ptr<SearchAPI> searchAPIImpl = nullptr,
                  std::shared_ptr<CalloutAPI> calloutAPIImpl = nullptr);
  void initSDKConfigProperties();

  // Without a configuration or an adapter the completion is never called.
  void getToken(TokenCompletion completion);
  void checkAndLogout();
  std::int64_t getCurrentUserKUID();
  // The URL unchanged without a configuration or an adapter.
  std::string getTransformedURL(const std::string& url);

  // The installed family, or a new default (not kept) before the first initialisation.
  std::shared_ptr<WidgetDataAPI> getWidgetDataAPI();
  std::shared_ptr<SearchAPI> getSearchAPI();
  std::shared_ptr<CalloutAPI> getCalloutAPI();
  // Keeps the given streaming search, or a new default one, and answers it.
  std::shared_ptr<SSESearchAPI> getSSESearchAPI(std::shared_ptr<KSSSESearchAPI> sseSearchAPIImpl = nullptr);

  void setSearchClientKitEventListeners(std::shared_ptr<SearchClientKitEventListeners> eventListeners);
  std::shared_ptr<SearchClientKitEventListeners> getSearchClientKitEventListeners() const;
  // Opens the connection to the search server ahead of a widget-data download.
  void warmupAPIClient();

  // The configuration's adapter; empty without a configuration or an adapter.
  std::shared_ptr<KSClientAuthAdapter> currentAuthAdapter() const;
  // The host's error listener; empty without a listener holder or a listener in it.
  std::shared_ptr<SearchClientKitErrorListener> errorListener() const;

 private:
  const platform::PropertyValue::Dictionary frameworkConfigPropertyList_;
  std::atomic<bool> printDebugLog_{false};

  mutable std::mutex mutex_;
  platform::PropertyValue::Dictionary appCustomConfigProperties_;
  std::shared_ptr<SearchClientKitConfig> searchClientKitConfig_;
  std::shared_ptr<SearchClientKitEventListeners> searchClientKitEventListeners_;
  std::shared_ptr<WidgetDataAPI> widgetDataAPI_;
  std::shared_ptr<SearchAPI> searchAPI_;
  std::shared_ptr<SSESearchAPI> sseSearchAPI_;
  std::shared_ptr<CalloutAPI> calloutAPI_;
};

}  // namespace searchclient
