#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/DrawViewControllerDelegate.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/NotificationToken.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/ui/MailComposeViewController.h"

namespace platform::ui {
class AlertController;
class Image;
class ViewController;
}  // namespace platform::ui

namespace kanalytics {

class KACustomHandler;
class KAFeedbackTheme;
class KASettingsTheme;
class KATheme;
class NewBugViewController;

// The SDK's entry to in-app feedback: a shake offers an action sheet (feedback, bug report with
// the screenshot, help), which opens the feedback form over the host's top screen, or the mail
// composer for an anonymous user when the host gave a support address. Reports sent through the
// programming interface go to the upload manager; every return to the foreground restarts the
// monitoring and retries the stored reports. Main thread only, but for the fields the upload
// reads from its network thread, which are guarded.
class KBugSquashKit : public DrawViewControllerDelegate,
                      public platform::ui::MailComposeViewControllerDelegate,
                      public std::enable_shared_from_this<KBugSquashKit> {
 public:
  static constexpr const char* kFirstTimeKey = "KBug_FirstTime";
  static constexpr const char* kSwitchedOnKey = "KBug_isSwitchedOn";
  static constexpr const char* kScreenShotFirstTimeKey = "KBug_ScreenShotFirstTime";
  static constexpr const char* kScreenShotSwitchedOnKey = "KBug_isScreenShotSwitchedOn";
  static constexpr const char* kRetryPattern = "^[\\w\\-. ]+$";

  // Created on first use; its creation registers it for the application's active moments.
  static KBugSquashKit& listener();
  // A fresh kit for a new process in tests.
  static void resetListener();
  ~KBugSquashKit() override;

  void startMonitoringWithShake(bool shake, bool andDetectSystemScreenshot);
  std::int64_t maxToleranceLimit() const { return maxToleranceLimit_; }
  void setMaxToleranceLimit(std::int64_t limit) { maxToleranceLimit_ = limit; }
  void startMonitoring();
  void stopMonitoring();
  // Registers for the shake notification (once) while shakes are detected and switched on.
  void startMonitoringShake();
  void stopMonitoringShake();
  // No system screenshot is observed.
  void startMonitoringScreenShot() {}
  void stopMonitoringScreenShots() {}
  void enableMonitoringShake(bool enabled);
  void enableMonitoringScreenShot(bool enabled);
  bool isSwitchedOn() const { return switchedOn_; }
  bool isScreenShotSwitchedOn() const { return screenShotSwitchedOn_; }
  bool isMonitoringShake() const { return monitoringShake_; }
  std::int64_t shakeCount() const { return shakeCount_; }

  void showFeedback(std::int64_t source, bool fullScreen = true);
  void showHelpMe(std::int64_t source, bool fullScreen = true);
  // Opens the form for `type`, or the mail fallback for an anonymous user with a support address;
  // on the main queue's next turn.
  void openFeedbackWindowForType(std::int64_t type, std::int64_t source, bool attachmentAvailable,
                                 std::optional<platform::Data> dataForImage, bool isFullScreen);
  void sendReportWithTrace(const std::string& trace,
                           const std::vector<std::shared_ptr<const platform::ui::Image>>& andImage,
                           bool includeScreenName, bool includeLog, bool includeDignoInfo,
                           const std::optional<std::string>& tag);

  // The fields the form and the upload read.
  std::optional<platform::PropertyValue::Array> diagnoInfo() const { return diagnoInfo_.get(); }
  void setDiagnoInfo(std::optional<platform::PropertyValue::Array> info) { diagnoInfo_.set(std::move(info)); }
  std::string toAddress() const { return toAddress_.get(); }
  void setToAddress(std::string address) { toAddress_.set(std::move(address)); }
  std::string emailAddress() const { return emailAddress_.get(); }
  void setEmailAddress(std::string address) { emailAddress_.set(std::move(address)); }
  std::optional<std::string> baseUrl() const { return baseUrl_.get(); }
  void setBaseUrl(std::optional<std::string> url) { baseUrl_.set(std::move(url)); }
  std::string apiToken() const { return apiToken_.get(); }
  void setApiToken(std::string token) { apiToken_.set(std::move(token)); }
  std::int64_t sessionStartTime() const { return sessionStartTime_; }
  void setSessionStartTime(std::int64_t time) { sessionStartTime_ = time; }
  bool isReachableViaWifi() const { return isReachableViaWifi_; }
  void setReachable(bool reachable) { isReachableViaWifi_ = reachable; }
  std::shared_ptr<const platform::ui::Image> screenshot() const { return screenshot_.get(); }
  std::shared_ptr<platform::ui::ViewController> topViewController() const { return topViewController_.get(); }

  // The class name of the screen captured at the last shake, else of the screen on top now.
  std::string getTopControllerName() const;
  std::shared_ptr<platform::ui::ViewController> topMostController() const;
  static std::shared_ptr<platform::ui::ViewController> topVisibleViewController(
      const std::shared_ptr<platform::ui::ViewController>& controller);

  void setTheme(std::shared_ptr<KATheme> theme);
  void setSettingsTheme(std::shared_ptr<KASettingsTheme> theme);
  void setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme);
  void setCustomHandler(std::shared_ptr<KACustomHandler> handler);
  void setDefaultLanguage(std::string language);
  void setExtensionAppGroup(std::string group);
  // The logger's switches.
  void setShouldLog(bool enabled);
  void setshouldDetailLog(bool enabled);

  // A whole-text match of the kit's e-mail rule; the form shares it.
  static bool isValidEmail(const std::optional<std::string>& text);
  // 1 to 255 characters, and the pattern found somewhere in the text, letters' case aside.
  static bool validateString(const std::string& text, const std::string& withPattern);
  // The "mailto:" address of the fallback: subject and body each encoded as a query value.
  static std::string mailtoURL(const std::string& recipient, const std::string& subject, const std::string& body);
  static std::string formattedSubject(const std::string& title);
  static std::string mailBody();

  // The form closed.
  void didFinishEditing(bool finished) override;
  void mailComposeControllerDidFinish(platform::ui::MailComposeViewController& controller,
                                      platform::ui::MailComposeResult result,
                                      const std::optional<platform::Error>& error) override;

  // The application's moments.
  void applicationDidBecomeActive();
  void applicationWillResignActive();

 private:
  KBugSquashKit();
  void startListeningToApplication();
  void actionForShake();
  void showAlertForShake();
  std::shared_ptr<platform::ui::AlertController> shakeSheet();
  void handleDontShow();
  void takeScreenshot();
  std::shared_ptr<NewBugViewController> buildBugController(std::int64_t source, std::int64_t type, bool fullScreen);
  void showViewControllerInWindow(const std::shared_ptr<NewBugViewController>& form);
  void openMailClient(std::int64_t type, bool attachmentAvailable, const std::optional<platform::Data>& dataForImage);
  // Without a mail account: the mail application through a "mailto:" link.
  static void launchMailAppOnDevice(const std::string& recipient, const std::string& subject,
                                    const std::string& body,
                                    const std::optional<platform::Data>& dataForImage);
  void loadFontFromResourceBundle();
  void storeSwitch(const char* key, bool value);

  std::atomic<bool> switchedOn_{false};
  std::atomic<bool> screenShotSwitchedOn_{false};
  std::atomic<bool> shouldDetectShake_{true};
  std::atomic<bool> shouldAutoDetectScreenshot_{false};
  std::atomic<std::int64_t> maxToleranceLimit_{1};
  std::atomic<std::int64_t> shakeCount_{0};
  std::atomic<std::int64_t> sessionStartTime_{0};
  std::atomic<bool> isReachableViaWifi_{false};
  platform::Guarded<std::string> apiToken_;
  platform::Guarded<std::string> toAddress_;
  platform::Guarded<std::string> emailAddress_;
  platform::Guarded<std::optional<std::string>> baseUrl_;
  platform::Guarded<std::optional<platform::PropertyValue::Array>> diagnoInfo_;
  platform::Guarded<std::string> extensionAppGroup_;
  platform::Guarded<std::shared_ptr<platform::ui::ViewController>> topViewController_;
  platform::Guarded<std::shared_ptr<const platform::ui::Image>> screenshot_;
  platform::NotificationToken shakeObservation_;
  bool monitoringShake_ = false;
  std::vector<platform::NotificationToken> applicationObservations_;
};

}  // namespace kanalytics
