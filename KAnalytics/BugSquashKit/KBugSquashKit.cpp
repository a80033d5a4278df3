/*
 * Turns a device shake into a feedback sheet, then into the feedback form or an e-mail. A shake
 * notification stops the monitoring, records the top screen with a screenshot, and shows the
 * sheet; its feedback, report and help buttons go through openFeedbackWindowForType, which picks
 * mail or form on the main queue. Monitoring resumes when the sheet is cancelled, when the form or
 * composer closes, and two seconds after the application becomes active, provided the stored
 * switch is on. The kit lives in one shared slot, and deferred work holds it weakly, so that work
 * does nothing once resetListener has released it.
 */
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"

#include <algorithm>
#include <chrono>
#include <mutex>
#include <regex>
#include <string_view>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KAPresenter.h"
#include "KAnalytics/BugSquashKit/KBugSquashKitUIApplication.h"
#include "KAnalytics/BugSquashKit/NewBugViewController.h"
#include "KAnalytics/BugSquashKit/UIWindowShakeListener.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/Theme/KAFeedbackTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/SaveCustomObject.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/foundation/CharacterSet.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/PercentEncoding.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/graphics/ViewRendering.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"

namespace kanalytics {
namespace {

using namespace std::chrono_literals;

constexpr auto kKitRestartDelay = 2s;
// Written under the first-time keys as a marker. startMonitoringWithShake tests whether the key
// exists and does not read this text.
constexpr const char* kKitFirstTimeValue = "NO";
// Counted in UTF-16 units by validateString, so a character outside the basic plane uses up two of
// them.
constexpr std::size_t kKitMaxValidatedLength = 255;
constexpr double kKitMailScreenshotQuality = 0.0;

// A function-local static is built on first use, so listener() also works when called while other
// globals are still being constructed.
std::mutex& kitListenerMutex() {
  static std::mutex mutex;
  return mutex;
}

std::shared_ptr<KBugSquashKit>& kitListenerSlot() {
  static std::shared_ptr<KBugSquashKit> listener;
  return listener;
}


std::string kitText(const std::string& key) { return KABundle::getInstance().bugSquashString(key); }

}  // namespace

// The mutex is held through creation and registration and is not recursive, so nothing called from
// here may call listener() again. The reference stays valid until resetListener empties the slot.
KBugSquashKit& KBugSquashKit::listener() {
  std::lock_guard lock(kitListenerMutex());
  auto& slot = kitListenerSlot();
  if (!slot) {
    // The constructor is private, so make_shared cannot reach it. The slot must own the kit before
    // the next call, because weak_from_this yields an empty pointer until a shared_ptr holds the
    // object, and the observers would then do nothing.
    slot.reset(new KBugSquashKit());
    slot->startListeningToApplication();
  }
  return *slot;
}

void KBugSquashKit::resetListener() {
  // Declared outside the locked block so that the kit's destructor, if this was the last owner,
  // runs at the end of the function with the mutex already released.
  std::shared_ptr<KBugSquashKit> old;
  {
    std::lock_guard lock(kitListenerMutex());
    old.swap(kitListenerSlot());
  }
  UIWindowShakeListener::uninstall();
}

KBugSquashKit::KBugSquashKit() { UIWindowShakeListener::install(); }

KBugSquashKit::~KBugSquashKit() = default;

void KBugSquashKit::startListeningToApplication() {
  using Application = platform::ui::Application;
  auto& center = platform::NotificationCenter::defaultCenter();
  // A weak capture keeps the notification center from holding the kit alive; a notification that
  // arrives after the kit is gone finds lock() empty and is ignored.
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  applicationObservations_.push_back(center.addObserver(Application::kWillResignActiveNotification, nullptr,
                                                        [weak](const platform::Notification&) {
                                                          if (const auto kit = weak.lock()) kit->applicationWillResignActive();
                                                        }));
  applicationObservations_.push_back(center.addObserver(Application::kDidBecomeActiveNotification, nullptr,
                                                        [weak](const platform::Notification&) {
                                                          if (const auto kit = weak.lock()) kit->applicationDidBecomeActive();
                                                        }));
}

void KBugSquashKit::storeSwitch(const char* key, bool value) {
  auto& defaults = SaveCustomObject::kanalyticsUserDefaults();
  defaults.set(platform::PropertyValue(value), key);
  defaults.synchronize();
}

// Sets what to detect, loads both persisted switches and starts. It puts the shake count back to 0
// and the tolerance limit back to 1, so a host that wants another limit must set it after this
// call.
void KBugSquashKit::startMonitoringWithShake(bool shake, bool andDetectSystemScreenshot) {
  shakeCount_ = 0;
  shouldDetectShake_ = shake;
  shouldAutoDetectScreenshot_ = andDetectSystemScreenshot;
  auto& defaults = SaveCustomObject::kanalyticsUserDefaults();
  // With no marker stored, the switch defaults to on, and both the switch and the marker are
  // written. On later runs the marker is found and the stored switch wins, which is how a user's
  // "don't show again" outlives a restart.
  const auto firstTime = [&](const char* firstKey, const char* switchKey, std::atomic<bool>& field) {
    if (defaults.object(firstKey)) {
      field = defaults.boolForKey(switchKey);
      return;
    }
    field = true;
    storeSwitch(switchKey, true);
    defaults.set(platform::PropertyValue(std::string(kKitFirstTimeValue)), firstKey);
  };
  firstTime(kFirstTimeKey, kSwitchedOnKey, switchedOn_);
  firstTime(kScreenShotFirstTimeKey, kScreenShotSwitchedOnKey, screenShotSwitchedOn_);
  maxToleranceLimit_ = 1;
  startMonitoring();
}

void KBugSquashKit::startMonitoring() {
  startMonitoringShake();
  startMonitoringScreenShot();
}

void KBugSquashKit::stopMonitoring() {
  stopMonitoringShake();
  stopMonitoringScreenShots();
}

void KBugSquashKit::startMonitoringShake() {
  // Both flags must be true: the host's request and the user's switch. Callers can therefore
  // restart monitoring freely, and a user who turned the sheet off stays undisturbed.
  if (!shouldDetectShake_ || !switchedOn_) return;
  // One registration at a time, however often monitoring starts: one shake, one sheet.
  stopMonitoringShake();
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  shakeObservation_ = platform::NotificationCenter::defaultCenter().addObserver(
      UIWindowShakeListener::kShakeEventNotification, nullptr, [weak](const platform::Notification&) {
        if (const auto kit = weak.lock()) kit->actionForShake();
      });
  monitoringShake_ = true;
}

// Also runs when nothing is registered, since startMonitoringShake calls it before its first
// registration.
void KBugSquashKit::stopMonitoringShake() {
  shakeObservation_.invalidate();
  monitoringShake_ = false;
}

void KBugSquashKit::enableMonitoringShake(bool enabled) {
  // The flag has to be set before startMonitoringShake, which reads it and returns early while it
  // is false.
  switchedOn_ = enabled;
  storeSwitch(kSwitchedOnKey, enabled);
  if (enabled) {
    startMonitoringShake();
    shakeCount_ = 0;
  } else {
    stopMonitoringShake();
  }
}

void KBugSquashKit::enableMonitoringScreenShot(bool enabled) {
  screenShotSwitchedOn_ = enabled;
  storeSwitch(kScreenShotSwitchedOnKey, enabled);
  if (enabled) {
    startMonitoringScreenShot();
  } else {
    stopMonitoringScreenShots();
  }
}

void KBugSquashKit::actionForShake() {
  // Stopping first keeps a second shake from stacking another sheet while this one is being
  // prepared or is open.
  stopMonitoringShake();
  takeScreenshot();
  // Without a key window there is no image, and the sheet is not shown.
  if (screenshot()) showAlertForShake();
}

void KBugSquashKit::takeScreenshot() {
  // Taken before the sheet appears, so getTopControllerName later reports the host's screen and
  // not the kit's own sheet. The strong reference keeps that screen alive until the next shake
  // replaces it.
  topViewController_.set(topMostController());
  const auto window = KBugSquashKitUIApplication::keyWindow();
  // Rendered at the device's screen scale. With no window the field becomes null, which also drops
  // the image of an earlier shake.
  screenshot_.set(window ? platform::graphics::ViewRendering::screenshot(
                                *window, platform::ui::Application::shared().device().screenScale)
                          : nullptr);
}

// Builds the sheet anew for each shake, because its last button depends on the current count.
// Cancelling raises the count and resumes the monitoring, while feedback, report and help set the
// count back to 0.
std::shared_ptr<platform::ui::AlertController> KBugSquashKit::shakeSheet() {
  using platform::ui::AlertAction;
  using platform::ui::AlertActionStyle;
  auto sheet = platform::ui::AlertController::make(std::nullopt, kitText("kanalytics.bug.alert.title"),
                                                   platform::ui::AlertControllerStyle::actionSheet);
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  // Wraps a piece of work into an action handler that runs it on the kit if the kit still exists.
  // The sheet thus does not own the kit.
  const auto act = [weak](auto work) {
    return [weak, work](const AlertAction&) {
      if (const auto kit = weak.lock()) work(*kit);
    };
  };
  sheet->addAction(AlertAction::make(kitText("kanalytics.bug.alert.cancel"), AlertActionStyle::cancel,
                                     act([](KBugSquashKit& kit) {
                                       kit.startMonitoringShake();
                                       ++kit.shakeCount_;
                                     })));
  sheet->addAction(AlertAction::make(kitText("kanalytics.feedback.navbar.title.feedback"), AlertActionStyle::standard,
                                     act([](KBugSquashKit& kit) {
                                       kit.shakeCount_ = 0;
                                       kit.showFeedback(0);
                                     })));
  sheet->addAction(AlertAction::make(
      kitText("kanalytics.feedback.navbar.title.reportbug"), AlertActionStyle::standard, act([](KBugSquashKit& kit) {
        kit.shakeCount_ = 0;
        const auto image = kit.screenshot();
        // The JPEG data serves the mail path. When the form opens instead, buildBugController
        // hands it the uncompressed screenshot from the field, and this data is dropped.
        kit.openFeedbackWindowForType(0, 0, true, image ? platform::ui::jpegData(*image, kKitMailScreenshotQuality) : std::nullopt,
                                      false);
      })));
  sheet->addAction(AlertAction::make(kitText("kanalytics.bug.alert.title.helpme"), AlertActionStyle::standard,
                                     act([](KBugSquashKit& kit) {
                                       kit.shakeCount_ = 0;
                                       kit.showHelpMe(0);
                                     })));
  const std::int64_t limit = maxToleranceLimit_;
  // With the limit at 1, the first shake finds count 0 and offers no opt-out; cancelling makes it
  // 1, so the second shake finds 1 >= 1 and adds the button. A limit of 0 turns the opt-out off
  // altogether.
  if (limit != 0 && shakeCount_ >= limit) {
    sheet->addAction(AlertAction::make(kitText("kanalytics.bug.alert.dontshowagain"), AlertActionStyle::destructive,
                                       act([](KBugSquashKit& kit) { kit.handleDontShow(); })));
  }
  return sheet;
}

void KBugSquashKit::showAlertForShake() {
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  // The presenter's callback stops the monitoring once more, which covers a restart that slipped
  // in after actionForShake stopped it, such as the delayed one from applicationDidBecomeActive.
  KAPresenter().showAlert(shakeSheet(), [weak] {
    if (const auto kit = weak.lock()) kit->stopMonitoringShake();
  });
}

// Stores the refusal as well as stopping, so later calls to startMonitoring have no effect on
// shakes until enableMonitoringShake(true) turns the switch back on.
void KBugSquashKit::handleDontShow() {
  stopMonitoringShake();
  switchedOn_ = false;
  storeSwitch(kSwitchedOnKey, false);
}

void KBugSquashKit::showFeedback(std::int64_t source, bool fullScreen) {
  openFeedbackWindowForType(1, source, false, std::nullopt, fullScreen);
}

void KBugSquashKit::showHelpMe(std::int64_t source, bool fullScreen) {
  openFeedbackWindowForType(2, source, false, std::nullopt, fullScreen);
}

// Mail is chosen when the user's own address is not valid, the support address is, and the system
// can open a mail link; if one of these fails, the form opens. The addresses are read when the
// queued block runs, so a change made just after the call still counts.
void KBugSquashKit::openFeedbackWindowForType(std::int64_t type, std::int64_t source, bool attachmentAvailable,
                                              std::optional<platform::Data> dataForImage, bool isFullScreen) {
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  // The image data is moved into the block because the caller's argument is gone by the time the
  // block runs.
  platform::DispatchQueue::main()->async([weak, type, source, attachmentAvailable, data = std::move(dataForImage),
                                          isFullScreen] {
    const auto kit = weak.lock();
    if (!kit) return;
    const auto support = kit->toAddress();
    auto* application = KBugSquashKitUIApplication::sharedApplication();
    const auto mailto = platform::URL::make("mailto:" + support);
    if (!isValidEmail(kit->emailAddress()) && isValidEmail(support) && application && mailto &&
        application->canOpenURL(*mailto)) {
      kit->openMailClient(type, attachmentAvailable, data);
      kit->stopMonitoring();
      return;
    }
    kit->showViewControllerInWindow(kit->buildBugController(source, type, isFullScreen));
    // Monitoring stays off while the form is up; didFinishEditing starts it again.
    kit->stopMonitoring();
  });
}

void KBugSquashKit::loadFontFromResourceBundle() {
  const auto resources = KABundle::getBugSquashBundle();
  // A missing bundle or font file is skipped, and the form is built without it.
  if (!resources) return;
  // The manager keeps a registered file once, however many forms are built.
  if (const auto font = resources->pathForResource("Screenshot-app", "ttf"))
    platform::ui::FontManager::shared().registerGraphicsFont(*font);
}

// Types 1 (feedback) and 2 (help) carry no screenshot and honour fullScreen. Any other type, such
// as the bug report's 0, gets the screenshot of the last shake and is not shown full screen.
std::shared_ptr<NewBugViewController> KBugSquashKit::buildBugController(std::int64_t source, std::int64_t type,
                                                                         bool fullScreen) {
  loadFontFromResourceBundle();
  auto form = std::make_shared<NewBugViewController>();
  form->setActionType(source);
  form->setFeedbackType(type);
  if (type == 1 || type == 2) {
    form->setShowsFullScreen(fullScreen);
  } else {
    form->setShowsFullScreen(false);
    form->setBugScreenshot(screenshot());
  }
  form->setTopViewControllername(getTopControllerName());
  form->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overCurrentContext);
  // A clear background together with the over-context style lets the host's screen show through
  // behind the form.
  form->view()->setBackgroundColor(platform::ui::Color::clear());
  // The form gets a weak reference to the kit and reports its closing through didFinishEditing.
  form->setDelegate(weak_from_this());
  return form;
}

// The navigation controller is what gets presented, so the size and style for the device are set
// on it and not on the form.
void KBugSquashKit::showViewControllerInWindow(const std::shared_ptr<NewBugViewController>& form) {
  const auto wrapper = KACustomNavigationController::withRootViewController(form);
  const auto top = topMostController();
  if (platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad) {
    wrapper->setModalPresentationStyle(platform::ui::ModalPresentationStyle::formSheet);
    // On a tablet the popover controller is given the top screen's view as its anchor.
    if (top) wrapper->popoverPresentationController().sourceView = top->view();
    if (const auto size = KAThemeManager::sharedFeedbackThemeManager()->preferredContentSize())
      wrapper->setPreferredContentSize(*size);
  } else {
    wrapper->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  }
  // With no key window there is no top screen, and nothing is presented.
  if (top) top->present(wrapper, true);
}

// For the title "Help", an application "Demo", version 1.2 and build 34 this gives "Help - Demo
// 1.2(34)". A missing version or build leaves its place empty: "Help - Demo ()".
std::string KBugSquashKit::formattedSubject(const std::string& title) {
  return title + " - " + KASystemInfo::getAppName() + " " + KASystemInfo::getAppVersion().value_or("") + "(" +
         KASystemInfo::getBuildNumber().value_or("") + ")";
}

std::string KBugSquashKit::mailBody() {
  auto body = "\n\nDevice : " + KASystemInfo::getDeviceModelName() + " \n" + KASystemInfo::getOSType() + " : " +
              KASystemInfo::getOsVersion();
  // An id of zero or below leaves the line out; the check also means the cast to unsigned cannot
  // wrap a negative value.
  if (const auto deviceId = KAPIIManager::getInstance().regDeviceId(); deviceId > 0)
    body += "\nDevice ID : " + std::to_string(static_cast<std::uint64_t>(deviceId));
  return body;
}

std::string KBugSquashKit::mailtoURL(const std::string& recipient, const std::string& subject, const std::string& body) {
  // Each field is a query value of its own: "&", "=" and "?" inside it must not end it.
  static const platform::CharacterSet recipientAllowed = platform::CharacterSet::alphanumerics().adding(":@-._~+");
  // Everything outside this set is percent-encoded, so the subject "A & B" becomes "A%20%26%20B"
  // and the line breaks of mailBody become "%0A".
  static const platform::CharacterSet valueAllowed = platform::CharacterSet::alphanumerics().adding("-._~");
  return "mailto:" + platform::PercentEncoding::encode(recipient, recipientAllowed) +
         "?subject=" + platform::PercentEncoding::encode(subject, valueAllowed) +
         "&body=" + platform::PercentEncoding::encode(body, valueAllowed);
}

void KBugSquashKit::launchMailAppOnDevice(const std::string& recipient, const std::string& subject,
                                          const std::string& body,
                                          const std::optional<platform::Data>& /*dataForImage*/) {
  // A mail link carries no attachment, so the screenshot stays behind on this path.
  KBugSquashKitUIApplication::getInstance().ka_openURL(mailtoURL(recipient, subject, body));
}

// Uses the in-app composer when the device can send mail, else hands over to the mail application.
// Type 2 gets the help title; feedback and bug reports share the feedback title.
void KBugSquashKit::openMailClient(std::int64_t type, bool attachmentAvailable,
                                   const std::optional<platform::Data>& dataForImage) {
  const auto subject =
      formattedSubject(kitText(type == 2 ? "kanalytics.feedback.navbar.title.helpme" : "kanalytics.feedback.navbar.title.feedback"));
  const auto body = mailBody();
  // Must come before the composer is created, as the system composer is not usable on a device
  // without mail set up.
  if (!platform::ui::MailComposeViewController::canSendMail()) {
    launchMailAppOnDevice(toAddress(), subject, body, dataForImage);
    return;
  }
  auto composer = std::make_shared<platform::ui::MailComposeViewController>();
  // The delegate call is what dismisses the composer and restarts the monitoring.
  composer->setMailComposeDelegate(weak_from_this());
  composer->setSubject(subject);
  composer->setToRecipients({toAddress()});
  // Both are needed: a bug report asks for an attachment, yet its data is empty if the screenshot
  // was missing or could not be encoded. The file name is the current time in digits.
  if (attachmentAvailable && dataForImage) {
    composer->addAttachmentData(*dataForImage, "image/jpeg",
                                std::to_string(static_cast<std::uint64_t>(KASystemInfo::getTimeinLong())));
  }
  composer->setMessageBody(body, false);
  if (const auto top = topMostController()) top->present(composer, true);
}

// Result and error are ignored: sent, saved, cancelled or failed, the composer closes and the
// monitoring resumes.
void KBugSquashKit::mailComposeControllerDidFinish(platform::ui::MailComposeViewController& controller,
                                                   platform::ui::MailComposeResult, const std::optional<platform::Error>&) {
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  controller.dismiss(true, [weak] {
    // Waits one more turn of the main queue after the dismissal before listening for shakes again.
    platform::DispatchQueue::main()->async([weak] {
      if (const auto kit = weak.lock()) kit->startMonitoring();
    });
  });
}

void KBugSquashKit::didFinishEditing(bool) { startMonitoring(); }

// Sends a report without showing the kit's own screens. The outcome reaches the host through the
// custom handler, and the two callbacks capture nothing, so they do not depend on the kit's
// lifetime.
void KBugSquashKit::sendReportWithTrace(const std::string& trace,
                                        const std::vector<std::shared_ptr<const platform::ui::Image>>& andImage,
                                        bool includeScreenName, bool includeLog, bool includeDignoInfo,
                                        const std::optional<std::string>& tag) {
  const auto screenName = includeScreenName ? getTopControllerName() : std::string("N/A");
  // Announced before the request starts, so the host hears of the beginning ahead of either
  // ending.
  KACustomHandlerManager::sendReportBegan();
  KABugNetworkManager::sharedManager().sendFeedback(
      trace, andImage, screenName, std::nullopt, includeLog, includeDignoInfo, 1, 3, tag,
      [](bool) { KACustomHandlerManager::sendReportEndWithSuccess(); },
      [](bool) { KACustomHandlerManager::sendReportEndWithFailure(); });
}

// The screen recorded at the last shake takes precedence even if the user has moved on since. The
// result is empty when neither that screen nor a current one exists.
std::string KBugSquashKit::getTopControllerName() const {
  auto screen = topViewController();
  if (!screen) screen = topMostController();
  return screen ? screen->className() : "";
}

// Null without a key window, so callers check the result before presenting on it.
std::shared_ptr<platform::ui::ViewController> KBugSquashKit::topMostController() const {
  const auto window = KBugSquashKitUIApplication::keyWindow();
  return window ? topVisibleViewController(window->rootViewController()) : nullptr;
}

std::shared_ptr<platform::ui::ViewController> KBugSquashKit::topVisibleViewController(
    const std::shared_ptr<platform::ui::ViewController>& controller) {
  return KAnalyticsUIApplication::topVisibleViewController(controller);
}

void KBugSquashKit::setTheme(std::shared_ptr<KATheme> theme) { KAThemeManager::setTheme(std::move(theme)); }

void KBugSquashKit::setSettingsTheme(std::shared_ptr<KASettingsTheme> theme) {
  KAThemeManager::setSettingsTheme(std::move(theme));
}

void KBugSquashKit::setFeedbackTheme(std::shared_ptr<KAFeedbackTheme> theme) {
  KAThemeManager::setFeedbackTheme(std::move(theme));
}

void KBugSquashKit::setCustomHandler(std::shared_ptr<KACustomHandler> handler) {
  KACustomHandlerManager::setCustomHandler(std::move(handler));
}

void KBugSquashKit::setDefaultLanguage(std::string language) { KABundle::getInstance().setLang(std::move(language)); }

void KBugSquashKit::setExtensionAppGroup(std::string group) {
  // Copied here first, because the next line moves the string away.
  extensionAppGroup_.set(group);
  KAFileManager::sharedInstance().setExtensionAppGroup(std::move(group));
}

namespace {

// Compares ranges directly, so the result does not depend on the locale, and bytes of non-ASCII
// UTF-8 text are refused.
bool isAsciiLetter(char character) { return (character >= 'A' && character <= 'Z') || (character >= 'a' && character <= 'z'); }

bool isDomainCharacter(char character) {
  return isAsciiLetter(character) || (character >= '0' && character <= '9') || character == '-';
}

}  // namespace

// The rule "^.+@([A-Za-z0-9-]+\.)+[A-Za-z]{2}[A-Za-z]*$" in one pass: the domain holds no "@", so
// the last "@" splits the text; a pattern engine's backtracking would grow its stack with the text.
void KBugSquashKit::setShouldLog(bool enabled) { KALog::getInstance().setShouldLog(enabled); }

void KBugSquashKit::setshouldDetailLog(bool enabled) { KALog::getInstance().setShouldDetailLog(enabled); }

bool KBugSquashKit::isValidEmail(const std::optional<std::string>& text) {
  if (!text) return false;
  // The last "@" is the separator, so earlier ones count as part of the name before it. Position 0
  // would leave that name empty and is refused below.
  const auto at = text->rfind('@');
  if (at == std::string::npos || at == 0) return false;
  // A line break before the "@" is refused, as "." in the rule does not match one. With no break
  // the search returns npos, the largest value, and the test passes; breaks after the "@" fail the
  // domain checks.
  if (text->find_first_of("\r\n") < at) return false;
  const std::string_view domain = std::string_view(*text).substr(at + 1);
  const auto lastDot = domain.rfind('.');
  if (lastDot == std::string_view::npos) return false;
  const auto topLevel = domain.substr(lastDot + 1);
  if (topLevel.size() < 2 || !std::ranges::all_of(topLevel, isAsciiLetter)) return false;
  std::size_t labelLength = 0;
  // The range includes the last dot, so the label before it is checked too. For the domain
  // "a.b.cd" the loop sees "a.b." and passes, with "cd" already checked; for "a..cd" the second
  // dot finds length 0 and fails.
  for (const char character : domain.substr(0, lastDot + 1)) {
    if (character == '.') {
      if (labelLength == 0) return false;
      labelLength = 0;
    } else if (isDomainCharacter(character)) {
      ++labelLength;
    } else {
      return false;
    }
  }
  return true;
}

bool KBugSquashKit::validateString(const std::string& text, const std::string& withPattern) {
  // Checked before the pattern runs, which bounds the text the regex engine has to search.
  const auto length = KAFilters::utf16Length(text);
  if (length < 1 || length > kKitMaxValidatedLength) return false;
  // A search accepts a match anywhere, so a pattern meant for the whole text needs its own "^" and
  // "$", as kRetryPattern has. A malformed pattern throws std::regex_error.
  return std::regex_search(text, std::regex(withPattern, std::regex::ECMAScript | std::regex::icase));
}

// Each activation starts a new session time at once, while the monitoring and the upload retries
// wait for the delay.
void KBugSquashKit::applicationDidBecomeActive() {
  sessionStartTime_ = KASystemInfo::getTimeinLong();
  std::weak_ptr<KBugSquashKit> weak = weak_from_this();
  platform::DispatchQueue::main()->asyncAfter(kKitRestartDelay, [weak] {
    const auto kit = weak.lock();
    if (!kit) return;
    kit->startMonitoring();
    for (const auto& name : KAFileManager::getListOfFeedbacks()) {
      // Names outside word characters, "-", "." and space are skipped: "report-12.zip" is retried,
      // "a/b" is not because of the slash.
      if (validateString(name, kRetryPattern)) KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(name);
    }
  });
}

// Shakes go unheard while the application is inactive; the delayed block of
// applicationDidBecomeActive resumes them.
void KBugSquashKit::applicationWillResignActive() { stopMonitoring(); }

}  // namespace kanalytics
