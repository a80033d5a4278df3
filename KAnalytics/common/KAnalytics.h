#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "KAnalytics/common/KAEngine.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The SDK's one class for the host app: start-up from the configuration and information lists,
// then forwards to the engine.
class KAnalytics {
 public:
  static constexpr const char* kConfigurationName = "KAnalytics-Config";

  // The host's registration of its translation class, run first at start-up when installed.
  static void setCustomEventsProtocolHook(std::function<void()> hook);

  // Reads "KAnalytics-Config.plist" and the information list of the main bundle and starts the SDK.
  static void initializeWithVerbose(bool verbose);

  // A text of the SDK's own string table, in the language set by setDefaultLanguage when it has one.
  static std::string getLocalizableStringForKey(const std::string& key);
  static void setDefaultLanguage(const std::string& languageCode);

  // The SDK inside an app extension sharing the app group's storage with the app.
  static void startExtensionSession(const std::string& appGroup);
  static void stopExtensionSession();

  static void trackEvent(const std::string& eventId,
                         const std::optional<platform::PropertyValue>& andProperties, bool isTimed);
  // The user life cycle; the user's base domain (else the build's default) is recorded first. An
  // option is the consent the host already has (0 with identity, 1 anonymous, else do not track).
  static void trackSignUp(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackSignUp(const std::string& user, std::int64_t withOption,
                          const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogIn(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogIn(const std::string& user, std::int64_t withOption,
                         const std::optional<std::string>& baseDomain = std::nullopt);
  // An empty user signs the current one out.
  static void setCurrentUser(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static void setCurrentUser(const std::string& user, std::int64_t withOption,
                             const std::optional<std::string>& baseDomain = std::nullopt);
  static void trackLogOut(const std::string& user, const std::optional<std::string>& baseDomain = std::nullopt);
  static bool isUserLoggedIn();

  static void enableTracking(bool enabled);
  static bool trackingStatus();
  static void trackWithPII(bool enabled);
  static bool pIITrackingStatus();
  static void setCrashReportStatus(bool enabled);
  static bool crashReportStatus();
  // -1 never answered, 0 anonymous, 1 with identity.
  static std::int64_t getPrivacyStatusOfUser(const std::string& user,
                                             const std::optional<std::string>& baseDomain = std::nullopt);
  static void requestForPIIAuthorization();
  // Called when the consent dialog is shown, or with why it could not be.
  static void setUserConsentPresentCompletionHandler(KAEngine::ConsentPresentBlock block);
  // Called with the consent dialog's result: 1 with identity, 0 anonymous, -2 do not track.
  static void setUserConsentDismissCompletionHandler(std::function<void(std::int32_t result)> block);
  // The answer to the crash-report question: 0 always send, 1 send, 2 not now, 3 never ask.
  static void setCrashConsentDismissCompletionHandler(std::function<void(std::int32_t result)> block);
  // Properties every later crash record carries.
  static void setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties);
  static void flush();
  static void setFlushInterval(std::int64_t seconds);
  static void setAutomaticEventTracking(bool enabled);
};

}  // namespace kanalytics
