/*
 * Decides whether an app update is offered, shows the offer and records what the person chose. An
 * answer from the server, or the keychain copy when offline, becomes updateInfo_, and
 * updateTheUI() weighs it against the stored reminders and skips before it queues an alert or a
 * full screen on the main queue. The buttons close the offer, write the choice to the user
 * defaults or the keychain, and report it as a statistic. No lock guards updateInfo_, option_ or
 * alert_, so server answers are brought to the main queue before they touch them. An offer stays
 * open until it is answered or no longer due, so it can be put up again.
 */
#include "KAnalytics/common/KAUpdateManager.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAAlertFactory.h"
#include "KAnalytics/common/KAAppStoreLookup.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KADecimalText.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/SaveCustomObject.h"
#include "KAnalytics/common/KAPIManager.h"
#include "KAnalytics/common/KAUpdateInformation.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/GregorianCalendar.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/URL.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Application.h"
#include "platform/ui/Font.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kanalytics {
namespace {

constexpr int kUpdateInformationType = 1348;
constexpr int kUpdateStatisticsType = 1349;
constexpr double kMillisecondsPerSecond = 1000;
// A reminder further off than the calendar reaches is as good as never.
constexpr std::int64_t kFurthestReminderDays = 1'000'000;
constexpr double kUpdateMessageFontSize = 13;
// The store is looked up only from production builds.
constexpr std::int64_t kStoreLookupDebugMode = 1;
constexpr const char* kOSVersionPlaceholder = "%osversion%";


// A record that was not stored yet reads as an empty dictionary, so callers search it without a
// separate check.
platform::PropertyValue::Dictionary updateRecord(const char* name) {
  return SaveCustomObject::kanalyticsUserDefaults().dictionaryForKey(name).value_or(platform::PropertyValue::Dictionary{});
}

// The server's text wins only when it is a non-empty string; a missing, empty or differently typed
// value gives the localized default.
std::string popupText(const nlohmann::json& popupInfo, const char* key, const char* fallbackKey) {
  const auto& value = KAUpdateInformation::member(popupInfo, key);
  if (value.is_string() && !value.get<std::string>().empty()) return value.get<std::string>();
  return KABundle::getInstance().localizedString(fallbackKey);
}

// The search goes on behind each inserted text, so a replacement that contains the target is not
// replaced again. The target must not be empty, as an empty one is found at every position and the
// loop would not end.
std::string replacingAll(std::string text, const std::string& target, const std::string& replacement) {
  for (auto at = text.find(target); at != std::string::npos; at = text.find(target, at + replacement.size())) {
    text.replace(at, target.size(), replacement);
  }
  return text;
}

void setUpdateMessage(platform::ui::AlertController& alert, const std::string& message,
                      platform::ui::TextAlignment alignment) {
  platform::ui::TextAttributes attributes;
  attributes.font = platform::ui::Font::systemFont(kUpdateMessageFontSize);
  alert.setAttributedMessage(
      platform::ui::AlertController::AttributedMessage{platform::ui::AttributedString(message, attributes), alignment});
}

void setAnalyticsScreenActive(bool active) { KAnalyticsUIApplication::getInstance().setAnalyticsScreenIsActive(active); }

// The app has one window scene; its first window.
std::shared_ptr<platform::ui::Window> sceneWindow() {
  const auto windows = platform::ui::Application::shared().windows();
  // Null means there is no window yet; both callers then show nothing.
  return windows.empty() ? nullptr : windows.front();
}

std::shared_ptr<KACustomAlertController> makeUpdateScreen(const nlohmann::json& updateDetails,
                                                          const nlohmann::json& localeInfo) {
  auto controller = std::make_shared<KACustomAlertController>();
  controller->setType(KACustomAlertController::kUpdateAlert);
  controller->setInfo(updateDetails);
  controller->setLocaleInfo(localeInfo);
  return controller;
}

}  // namespace

KAUpdateManager::KAUpdateManager() = default;
KAUpdateManager::~KAUpdateManager() = default;

KAUpdateManager& KAUpdateManager::sharedManager() {
  static KAUpdateManager manager;
  return manager;
}

// Clears only what is held in memory. Stored reminders, skips, reminder counts and the keychain
// copy of the information stay.
void KAUpdateManager::reset() {
  alert_.reset();
  option_ = 0;
  updateInfo_.reset();
  offer_.reset();
}

void KAUpdateManager::noteOfferOut(const std::shared_ptr<platform::ui::ViewController>& screen) {
  // Unanswered, the offer stays: the app's way to another root waits for its answer.
  if (screen) screen->setKeepsPlace(true);
  offer_.noteOut(screen);
}

void KAUpdateManager::offerAgainIfTakenAway() {
  // Runs the whole decision again without a completion, so a reminder or skip stored in the
  // meantime still holds the offer back.
  if (offer_.isUnseen()) updateTheUI({});
}

// Hands out a copy; absent until an answer or a stored copy has been accepted.
std::optional<nlohmann::json> KAUpdateManager::updateInfo() const {
  if (!updateInfo_) return std::nullopt;
  return *updateInfo_;
}

// The variant without a completion: a failed request is simply dropped. Being offline is checked
// before the registration here, so an unregistered device that is offline still gets the stored
// information; checkForUpdateAvailability() checks in the other order.
void KAUpdateManager::fetchAppUpdateInfo() {
  if (!KANetworking::sharedManager().isReachable()) return handleOfffline({});
  if (KAPIIManager::getInstance().regDeviceId() == 0) return;
  KAPIManager::sharedManager().getAppUpdateInfoWithUrlPath(
      kUpdateInformationType,
      [this](const nlohmann::json& answer) {
        // The answer is copied into the block because the reference ends with the callback, and
        // the manager's unguarded state is changed on the main queue.
        platform::DispatchQueue::main()->async([this, answer] { takeAnswer(answer, {}); });
      },
      [](const auto&) {});
}

// Reports to the host on each path: absent when the device is unregistered, the request fails or
// the answer is unusable, and otherwise the information. The completion may be empty, so it is
// tested before each call.
void KAUpdateManager::checkForUpdateAvailability(Completion completion) {
  if (KAPIIManager::getInstance().regDeviceId() == 0) {
    if (completion) completion(std::nullopt);
    return;
  }
  if (!KANetworking::sharedManager().isReachable()) return handleOfffline(std::move(completion));
  KAPIManager::sharedManager().getAppUpdateInfoWithUrlPath(
      kUpdateInformationType,
      [this, completion](const nlohmann::json& answer) {
        platform::DispatchQueue::main()->async([this, answer, completion] { takeAnswer(answer, completion); });
      },
      [completion](const auto&) {
        platform::DispatchQueue::main()->async([completion] {
          if (completion) completion(std::nullopt);
        });
      });
}

void KAUpdateManager::takeAnswer(const nlohmann::json& answer, const Completion& completion) {
  // An unusable answer ends here, before anything is stored, so the earlier updateInfo_ and the
  // offline copy both survive it.
  auto information = KAUpdateInformation::fromAnswer(answer);
  if (!information) {
    if (completion) completion(std::nullopt);
    return;
  }
  // The copy that handleOfffline() reads later. Information that cannot be turned into a property
  // value is still used now, but the older copy then stays in the keychain.
  if (const auto value = platform::PropertyValue::fromJson(*information)) {
    KAKeyChainWrapper::setData(platform::KeyedArchiver::archivedData(*value), kUpdateDataItem);
  }
  // Moves the information away, so this has to come after the archiving above.
  updateInfo_ = std::make_unique<nlohmann::json>(std::move(*information));
  updateTheUI(completion);
}

// Uses the last stored information as if the server had just sent it. A missing copy, one that
// cannot be unarchived and one that is not an object all report absent and leave updateInfo_
// alone.
void KAUpdateManager::handleOfffline(Completion completion) {
  std::optional<nlohmann::json> information;
  if (const auto data = KAKeyChainWrapper::dataForKey(kUpdateDataItem)) {
    if (const auto value = platform::KeyedUnarchiver::unarchive(*data)) information = value->toJson();
  }
  if (!information || !information->is_object()) {
    if (completion) completion(std::nullopt);
    return;
  }
  updateInfo_ = std::make_unique<nlohmann::json>(std::move(*information));
  updateTheUI(std::move(completion));
}

// Takes the checks in a fixed order: information present, version supported, update available, no
// reminder or skip in the way, change to a forced update, option, and kind of popup. Each path
// answers the completion exactly once. Showing is only queued, so the answer says what the server
// sent, not that a screen is up.
void KAUpdateManager::updateTheUI(Completion completion) {
  // Holds the completion by reference, which is sound because neither of these two lambdas is kept
  // beyond this call.
  const auto answer = [&completion](const std::optional<nlohmann::json>& information) {
    if (completion) completion(information);
  };
  // No offer is due: one put earlier is no longer the person's to answer.
  const auto nothingDue = [this, &answer](const nlohmann::json& information) {
    offer_.close();
    answer(information);
  };
  if (!updateInfo_) return answer(std::nullopt);
  // popupInfo and updateId below are references into this copy, so they hold even if updateInfo_
  // is replaced; the queued blocks capture copies of their own.
  const auto information = *updateInfo_;
  // The host hears of every answer, also of an unsupported version and of an offer a reminder or a
  // skip holds back: a host that waits for it (a spinner) would otherwise wait for ever.
  if (!KAUpdateInformation::flag(information, "issupported")) {
    showUnsupportedVersionAlert(information);
    return answer(information);
  }
  if (!KAUpdateInformation::flag(information, "hasupdate")) return nothingDue(information);

  auto details = KAUpdateInformation::member(information, "updatedetails");
  // An empty object makes the readers below return their defaults and lets the option be written
  // into it later, which would throw on a list or a text.
  if (!details.is_object()) details = nlohmann::json::object();
  const auto& popupInfo = KAUpdateInformation::member(information, "popupinfo");
  const auto& updateId = KAUpdateInformation::member(information, "updateid");
  // Gathers by value what the buttons need, so a tap much later does not depend on updateInfo_.
  // The last member, the server's "currentversion", is the key under which reminders, counts and
  // skips are stored.
  Offer offer{popupText(popupInfo, "title", "kanalytics.appupdates.title"),
              popupText(popupInfo, "description", "kanalytics.appupdates.description"),
              popupText(popupInfo, "updatenow", "kanalytics.appupdates.action.update.now"),
              popupText(popupInfo, "remindmelater", "kanalytics.appupdates.action.remind.me.later"),
              popupText(popupInfo, "ignore", "kanalytics.appupdates.action.ignore"),
              KAUpdateInformation::integer(details, "reminder"),
              KAUpdateInformation::storeUrl(details),
              KAUpdateInformation::text(KAUpdateInformation::member(information, "currentversion"))};
  // Decides the buttons: 1 allows update, later and skip, 2 allows update and later, and 3 is a
  // forced update that offers nothing but updating.
  option_ = KAUpdateInformation::integer(details, "option");
  // Reminders and skips hold back only options up to 2; a forced update ignores both.
  if (option_ <= 2 && (!shouldRemindForUpdate(offer.updateKey) || shouldSkipThisUpdate(offer.updateKey)))
    return nothingDue(information);
  const auto popupType = KAUpdateInformation::integer(details, "popuptype");
  // Stands after the reminder check, so the change waits for the last reminder to run out. With
  // "toforce" 2, the second "later" still gives its days of rest, and the next offer after them is
  // forced.
  if (shouldConvertToForceForAnUpdate(offer.updateKey, KAUpdateInformation::integer(details, "toforce"))) {
    option_ = 3;
    // Changes only the local details, which the update screen receives; the host and updateInfo_
    // keep the option the server sent.
    details["option"] = 3;
  }
  // An option below 1 asks for no offer; the update's id is recorded without asking the person.
  if (option_ < 1) {
    storeUpdateId(updateId);
    return nothingDue(information);
  }
  // Open from now on: an offer no screen can show yet goes over the next one that can.
  if (popupType == 0 || popupType == 1) offer_.open();
  if (popupType == 0) {
    // The id and the offer travel with the block, but option_ is read from the manager when the
    // block runs.
    platform::DispatchQueue::main()->async([this, updateId, offer] { showPlatformAlert(updateId, offer); });
  } else if (popupType == 1) {
    platform::DispatchQueue::main()->async([this, details, popupInfo, updateId, offer] {
      showUpdateScreen(details, popupInfo, updateId, offer);
    });
  } else {
    // Any other popup type has no screen, so an earlier offer is closed as well.
    return nothingDue(information);
  }
  answer(information);
}

void KAUpdateManager::showUnsupportedVersionAlert(const nlohmann::json& information) {
  // The dash keeps this choice apart from an ordinary skip of the same version: "-2.1" here, "2.1"
  // for an update offer.
  const auto versionKey =
      "-" + KAUpdateInformation::text(KAUpdateInformation::member(information, "currentversion"));
  if (shouldSkipThisUpdate(versionKey) || offerIsOut()) return;
  const auto alertType = KAUpdateInformation::integer(information, "alerttype");
  // Type 0 asks for no alert. Type 1 adds a button to continue, and for the other types no button
  // is added here.
  if (alertType == 0) return;
  offer_.open();
  const auto& popupInfo = KAUpdateInformation::member(information, "popupinfo");
  const auto& updateId = KAUpdateInformation::member(information, "updateid");
  const auto message = replacingAll(popupText(popupInfo, "description", "kanalytics.appupdates.description"),
                                    kOSVersionPlaceholder, platform::ui::Application::shared().device().systemVersion);
  // The member keeps the alert alive; the block below holds a reference of its own, so a reset()
  // before it runs does no harm.
  alert_ = KAAlertFactory::createAlertView(popupText(popupInfo, "title", "kanalytics.appupdates.title"), message);
  setUpdateMessage(*alert_, message, platform::ui::TextAlignment::center);
  if (alertType == 1) {
    alert_->addAction(addContinueAction(
        updateId, popupText(popupInfo, "installlater", "kanalytics.appupdates.action.ignore"), versionKey));
  }
  platform::DispatchQueue::main()->async([alert = alert_, updateId] {
    // The top screen is looked up when the block runs, since another may have come up since it was
    // queued.
    presentNoting(KAnalyticsUIApplication::topPresentedViewController(), alert, updateId);
  });
}

void KAUpdateManager::showPlatformAlert(const nlohmann::json& updateId, const Offer& offer) {
  if (offerIsOut()) return;
  // A forced alert on system version 13 or later goes on the window's root; all others go on
  // whatever screen is on top.
  if (option_ != 3 || !platform::ui::SystemVersion::isAtLeast(13)) {
    return presentAlertViewOnViewController(KAnalyticsUIApplication::topPresentedViewController(), updateId, offer);
  }
  if (const auto window = sceneWindow()) presentAlertViewOnViewController(window->rootViewController(), updateId, offer);
}

// An optional update, or any update below system version 13, is presented over the top screen. A
// forced one from 13 on takes the place of the window's root, so the person cannot go back to the
// app behind it.
void KAUpdateManager::showUpdateScreen(const nlohmann::json& updateDetails, const nlohmann::json& localeInfo,
                                      const nlohmann::json& updateId, const Offer& offer) {
  if (option_ != 3 || !platform::ui::SystemVersion::isAtLeast(13)) {
    if (offerIsOut()) return;
    return presentCustomViewControllerWithUpdateDetails(updateDetails, localeInfo, updateId, offer);
  }
  const auto window = sceneWindow();
  if (!window) return;
  // The forced screen already in the window is looked for before offerIsOut() is asked, so that
  // screens over it are cleared even while its offer counts as out. It is kept, not built again.
  if (const auto shown = std::dynamic_pointer_cast<KACustomAlertController>(window->rootViewController())) {
    // Over the forced screen only what the person must answer stays: a request that came meanwhile.
    const auto clearOver = [](platform::ui::ViewController& screen) {
      // Walks the whole chain of presented screens first: a single one that must keep its place
      // leaves all of them standing, since dismissing from the bottom would take it along.
      for (auto over = screen.presentedViewController(); over; over = over->presentedViewController()) {
        if (over->keepsPlace()) return;
      }
      if (screen.presentedViewController()) screen.dismiss(false);
    };
    clearOver(*shown);
    // Screens may also have been presented from the navigation controller around the forced
    // screen, so that chain is cleared by the same rule.
    if (const auto navigation = shown->navigationController()) clearOver(*navigation);
    return;
  }
  if (offerIsOut()) return;
  addViewControllerToTheWindow(window, updateDetails, localeInfo, updateId, offer);
}

void KAUpdateManager::presentCustomViewControllerWithUpdateDetails(const nlohmann::json& updateDetails,
                                                                   const nlohmann::json& localeInfo,
                                                                   const nlohmann::json& updateiId, const Offer& offer) {
  const auto top = KAnalyticsUIApplication::topPresentedViewController();
  auto controller = makeUpdateScreen(updateDetails, localeInfo);
  // With no screen to present from, nothing is noted as out, and the offer stays open for a later
  // attempt.
  if (!top) return;
  // The update screen is shown inside a navigation controller, so one already on top is found
  // among its children; a second is not stacked over it.
  for (const auto& child : top->children()) {
    if (std::dynamic_pointer_cast<KACustomAlertController>(child)) return;
  }
  if (!KAnalyticsUIApplication::canPresentFromViewController(top)) return;
  auto navigation = KACustomNavigationController::withRootViewController(controller);
  navigation->setNavigationBarHidden(true, false);
  // An iPad gets a sheet, other devices a cover over the full screen.
  if (platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad) {
    navigation->presentAsPadSheet();
  } else {
    navigation->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  }
  // Noted before the presentation starts; the callback below notes it as shown once the
  // presentation has completed.
  noteOfferOut(navigation);
  // The navigation controller is held weakly so that its own presentation callback does not keep
  // it alive; lock() gives null if it is gone by then.
  top->present(navigation, true, [this, navigation = std::weak_ptr(navigation), controller, updateiId, offer] {
    noteOfferShown(navigation.lock());
    updateStatsWithAction("impression", updateiId);
    setUpdateScreenHandlers(*controller, updateiId, offer);
  });
}

void KAUpdateManager::addViewControllerToTheWindow(const std::shared_ptr<platform::ui::Window>& window,
                                                   const nlohmann::json& updateDetails, const nlohmann::json& localeInfo,
                                                   const nlohmann::json& updateiId, const Offer& offer) {
  auto controller = makeUpdateScreen(updateDetails, localeInfo);
  noteOfferOut(controller);
  // The impression is counted as the screen takes the window, which its root may keep a while (a lock).
  window->showWhenFree([this, controller, updateiId, offer](platform::ui::Window& shownIn) {
    // The theme and its colour are both optional; without either, the window keeps its background.
    if (const auto theme = KAThemeManager::sharedAppUpdateConsentThemeManager()) {
      if (const auto color = answeredValue(theme->windowBGColor())) shownIn.setBackgroundColor(*color);
    }
    // Replaces the app's own root, which is what makes the update forced.
    shownIn.setRootViewController(controller);
    noteOfferShown(controller);
    // Loads the view before the handlers are set, because setUpdateScreenHandlers() does nothing
    // for a controller that has no update alert.
    controller->loadViewIfNeeded();
    updateStatsWithAction("impression", updateiId);
    setUpdateScreenHandlers(*controller, updateiId, offer);
  });
}

// Connects the three buttons of the update screen. Each handler closes the offer first, then
// records the choice and reports it. The values are captured by copy, because the handlers run
// long after the references passed in here have ended.
void KAUpdateManager::setUpdateScreenHandlers(KACustomAlertController& controller, const nlohmann::json& updateId,
                                              const Offer& offer) {
  const auto& alert = controller.appUpdateAlert();
  if (!alert) return;
  alert->setUpdateNowHandler([this, updateId, storeUrl = offer.storeUrl] {
    offer_.close();
    storeUpdateId(updateId);
    launchAppStore(storeUrl);
    updateStatsWithAction("download", updateId);
  });
  alert->setRemindLaterHandler([this, updateId, reminder = offer.reminder, updateKey = offer.updateKey] {
    offer_.close();
    remindMeIn(reminder, updateKey);
    updateStatsWithAction("later", updateId);
  });
  alert->setSkipHandler([this, updateId, updateKey = offer.updateKey] {
    offer_.close();
    skipThisUpdate(updateKey);
    updateStatsWithAction("ignore", updateId);
  });
}

// Builds the platform alert from the offer. The update button is there for each valid option, and
// option_ decides which others join it.
void KAUpdateManager::presentAlertViewOnViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                                                       const nlohmann::json& updateiId, const Offer& offer) {
  if (!controller) return;
  auto alert = KAAlertFactory::createAlertView(offer.title, offer.description);
  setUpdateMessage(*alert, offer.description, platform::ui::TextAlignment::left);
  alert->addAction(addUpdateAction(updateiId, offer.storeUrl, offer.updateTitle));
  switch (option_) {
    case 1:
      alert->addAction(addRemindLaterAction(updateiId, offer.reminder, offer.reminderTitle, offer.updateKey));
      alert->addAction(addSkipAction(updateiId, offer.ignoreTitle, offer.updateKey));
      break;
    case 2:
      alert->addAction(addRemindLaterAction(updateiId, offer.reminder, offer.reminderTitle, offer.updateKey));
      break;
    case 3:
      break;
    default:
      // An unknown option, such as 4, drops the finished alert without presenting it.
      return;
  }
  presentNoting(controller, alert, updateiId);
}

void KAUpdateManager::presentNoting(const std::shared_ptr<platform::ui::ViewController>& controller,
                                    const std::shared_ptr<platform::ui::AlertController>& alert,
                                    const nlohmann::json& updateId) {
  // A controller that cannot present leaves the offer as it was: it is not noted as out, and no
  // impression is counted.
  if (!KAnalyticsUIApplication::canPresentFromViewController(controller)) return;
  sharedManager().noteOfferOut(alert);
  // The impression is reported only when the alert is really on screen. The alert is held weakly
  // so that its presentation callback does not keep it alive.
  controller->present(alert, true, [updateId, shown = std::weak_ptr(alert)] {
    sharedManager().noteOfferShown(shown.lock());
    setAnalyticsScreenActive(true);
    sharedManager().updateStatsWithAction("impression", updateId);
  });
}

std::shared_ptr<platform::ui::AlertAction> KAUpdateManager::addUpdateAction(const nlohmann::json& updateId,
                                                                            const std::string& storeUrl,
                                                                            const std::string& title) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::standard,
                                         [this, updateId, storeUrl](auto&) {
                                           offer_.close();
                                           storeUpdateId(updateId);
                                           launchAppStore(storeUrl);
                                           updateStatsWithAction("download", updateId);
                                           // An alert goes away on a tap, so a forced one is put
                                           // up again by running the decision once more; the
                                           // person comes back from the store to the same alert.
                                           if (option_ == 3) updateTheUI({});
                                         });
}

std::shared_ptr<platform::ui::AlertAction> KAUpdateManager::addRemindLaterAction(const nlohmann::json& updateId,
                                                                                 std::int64_t reminder,
                                                                                 const std::string& title,
                                                                                 const std::string& updateKey) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::standard,
                                         [this, updateId, reminder, updateKey](auto&) {
                                           offer_.close();
                                           // The reminder is written under the version's key,
                                           // which is what holds the same offer back in
                                           // updateTheUI() until the date has passed.
                                           remindMeIn(reminder, updateKey);
                                           updateStatsWithAction("later", updateId);
                                           setAnalyticsScreenActive(false);
                                         });
}

std::shared_ptr<platform::ui::AlertAction> KAUpdateManager::addSkipAction(const nlohmann::json& updateId,
                                                                          const std::string& title,
                                                                          const std::string& updateKey) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::cancel,
                                         [this, updateId, updateKey](auto&) {
                                           offer_.close();
                                           skipThisUpdate(updateKey);
                                           updateStatsWithAction("ignore", updateId);
                                           setAnalyticsScreenActive(false);
                                         });
}

std::shared_ptr<platform::ui::AlertAction> KAUpdateManager::addContinueAction(const nlohmann::json& updateId,
                                                                              const std::string& title,
                                                                              const std::string& updateKey) {
  // Continuing on an unsupported version is stored as a skip under the key with the dash, so it is
  // also reported as "ignore" and also clears the reminders.
  return addSkipAction(updateId, title, updateKey);
}

void KAUpdateManager::storeUpdateId(const nlohmann::json& updateId) {
  // Only an id that reads as a decimal number is stored, so 42 and "42" are alike; any other id
  // leaves the number stored before in place.
  if (const auto id = KADecimalText::parse(KAUpdateInformation::text(updateId))) {
    KAKeyChainWrapper::keyChainStore().storeSetNumber(*id, kUpdateIdKey);
  }
}

void KAUpdateManager::launchAppStore(const std::string& storeUrl) {
  platform::DispatchQueue::main()->async([this, storeUrl] {
    // An empty or malformed address falls back to looking the app up in the store.
    if (!storeUrl.empty() && platform::URL::make(storeUrl)) {
      KAnalyticsUIApplication::getInstance().ka_openURL(storeUrl);
    } else {
      connectToItunes();
    }
  });
}

void KAUpdateManager::connectToItunes() {
  if (KAEngine::getInstance().debugMode() != kStoreLookupDebugMode) return;
  // The result comes back through a callback, so opening it is sent to the main queue; without an
  // address nothing is opened.
  KAAppStoreLookup::lookUpTrackViewUrl([](std::optional<std::string> trackViewUrl) {
    if (!trackViewUrl) return;
    platform::DispatchQueue::main()->async(
        [url = *trackViewUrl] { KAnalyticsUIApplication::getInstance().ka_openURL(url); });
  });
}

// Stores the date until which the offer rests and counts the reminder for the later change to a
// forced update. A reminder and a skip exclude each other, so a stored skip is removed at the end.
void KAUpdateManager::remindMeIn(std::int64_t days, const std::string& forUpdate) {
  auto& defaults = SaveCustomObject::kanalyticsUserDefaults();
  // Keeps the calendar sum in range: 5000000 days become 1000000. A negative number gives a date
  // already past, so the offer is due again at once.
  const auto calendarDays = std::clamp(days, -kFurthestReminderDays, kFurthestReminderDays);
  const auto until = static_cast<double>(platform::GregorianCalendar::addingDays(
                         calendarDays, platform::Clock::current()->nowMilliseconds())) /
                     kMillisecondsPerSecond;
  // Replaces the whole record, so only one version has a reminder at a time.
  defaults.set(platform::PropertyValue::Dictionary{{forUpdate, platform::PropertyValue::Date{until}}},
               kReminderCheckDate);
  // The counts, by contrast, are read, changed and written back, so those of other versions
  // survive. A missing or unreadable count starts at 0, and the first reminder makes it 1.
  auto counts = updateRecord(kRemindedCount);
  const auto count = counts.contains(forUpdate) ? counts[forUpdate].integerValue().value_or(0) : 0;
  counts[forUpdate] = platform::PropertyValue(count + 1);
  defaults.set(counts, kRemindedCount);
  resetSkipUpdate();
}

bool KAUpdateManager::shouldRemindForUpdate(const std::string& updateKey) const {
  const auto reminders = updateRecord(kReminderCheckDate);
  const auto entry = reminders.find(updateKey);
  if (entry == reminders.end()) return true;
  const auto until = entry->second.dateValue();
  // An entry that holds no date does not block the offer. The comparison is strict: a reminder
  // until second 1000 still holds at exactly 1000 and ends just after it.
  return !until || platform::Clock::current()->nowSeconds() > until->secondsSince1970;
}

// Tells whether the person has put this version off often enough. With forceAfter 3, a count of 2
// gives false and 3 gives true; 0 switches the change off.
bool KAUpdateManager::shouldConvertToForceForAnUpdate(const std::string& updateKey, std::int64_t forceAfter) const {
  if (forceAfter == 0) return false;
  const auto counts = SaveCustomObject::kanalyticsUserDefaults().dictionaryForKey(kRemindedCount);
  if (!counts) return false;
  const auto entry = counts->find(updateKey);
  const auto count = entry == counts->end() ? 0 : entry->second.integerValue().value_or(0);
  return count >= forceAfter;
}

// Replaces the whole record, so only the version skipped last is remembered. Clearing the
// reminders also drops the counts, so the way to a forced update starts again from 0.
void KAUpdateManager::skipThisUpdate(const std::string& updateKey) {
  SaveCustomObject::kanalyticsUserDefaults().set(platform::PropertyValue::Dictionary{{updateKey, platform::PropertyValue(std::int64_t{1})}},
                       kSkipThisAppVersion);
  resetReminders();
}

bool KAUpdateManager::shouldSkipThisUpdate(const std::string& updateKey) const {
  const auto skips = updateRecord(kSkipThisAppVersion);
  const auto entry = skips.find(updateKey);
  // Only an entry with a non-zero number counts as a skip; a value that is not an integer reads as
  // 0.
  return entry != skips.end() && entry->second.integerValue().value_or(0) != 0;
}

// Removes the dates and counts of all versions, not just of the one that was skipped.
void KAUpdateManager::resetReminders() {
  auto& defaults = SaveCustomObject::kanalyticsUserDefaults();
  defaults.removeObject(kReminderCheckDate);
  defaults.removeObject(kRemindedCount);
}

void KAUpdateManager::resetSkipUpdate() { SaveCustomObject::kanalyticsUserDefaults().removeObject(kSkipThisAppVersion); }

// Reports without waiting: both callbacks are empty, so a failed report is neither repeated nor
// noticed here.
void KAUpdateManager::updateStatsWithAction(const std::string& action, const nlohmann::json& updateId) {
  KAPIManager::sharedManager().setAppUpdateStatWithUrlPath(
      kUpdateStatisticsType, action, KAUpdateInformation::text(updateId), std::nullopt, [](const auto&) {},
      [](const auto&) {});
}

// The same report with the version the app had before, which the shorter form leaves absent.
void KAUpdateManager::updateStatsWithAction(const std::string& action, const nlohmann::json& updateId,
                                            const std::string& previousAppVersion) {
  KAPIManager::sharedManager().setAppUpdateStatWithUrlPath(
      kUpdateStatisticsType, action, KAUpdateInformation::text(updateId), previousAppVersion,
      [](const auto&) {}, [](const auto&) {});
}

}  // namespace kanalytics
