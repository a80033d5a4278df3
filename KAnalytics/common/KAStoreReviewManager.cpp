/*
 * Turns counted hits into review prompts. A fetched rule book is turned into counter keys with
 * required counts; hits raise the matching keychain counters and schedule a delayed check on the
 * serial review queue. The check tests the rules, then the attempt history, and hands the prompt
 * to the host's handler on the main queue. Showing it saves the attempt, date and app version and
 * zeroes the counters. From the moment a check claims inProgress_, each way out has to reach
 * endCheck, or later checks are dropped. The mutex is not recursive, so helpers that lock it must
 * be called without it.
 */
#include "KAnalytics/common/KAStoreReviewManager.h"

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <vector>

#include "KAnalytics/common/KAAlertFactory.h"
#include "KAnalytics/common/KAAppStoreLookup.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEventsProtocol.h"
#include "KAnalytics/common/KAJSONNumber.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KAPIManager.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "KAnalytics/common/KAnalytics.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/common/Modal/SRModel.h"
#include "KAnalytics/common/SaveCustomObject.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/JSONText.h"
#include "platform/foundation/TextMatching.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/storereview/StoreReviewController.h"
#include "platform/ui/AlertAction.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/Window.h"

namespace kanalytics {
namespace {

constexpr std::int64_t kReviewCheckDelayMs = 3000;
constexpr std::int64_t kMillisecondsPerDay = 86'400'000;
// Once three attempts are recorded, passAttemptGate waits this many days after the last prompt
// before setting the attempt count back to 0.
constexpr std::int64_t kDaysBeforeNewCycle = 366;
constexpr const char* kDefaultEventGroup = "j_default";


// The fixed POSIX locale keeps the stored date readable after the user changes the device
// language. The text holds day, month and year but no time.
const platform::DateFormatter& promptDateFormatter() {
  static const platform::DateFormatter formatter(KAStoreReviewManager::kDateFormat, "en_US_POSIX");
  return formatter;
}

// Session hits share one exact key, while event and screen keys carry names after their prefix, so
// those are matched by prefix.
bool isCounterKey(const std::string& key) {
  return key == KAStoreReviewManager::kSessionHit || key.starts_with(KAStoreReviewManager::kEventHit) ||
         key.starts_with(KAStoreReviewManager::kScreenHit);
}

// A JSON null, any non-number or a number beyond the integers reads as absent, so 0.
std::int64_t ruleBookInteger(const nlohmann::json& data, const char* key) {
  const auto found = data.find(key);
  return found == data.end() ? 0 : KAJSONNumber::integerValue(*found).value_or(0);
}

// Accepts true or a non-zero number, so 1 passes; a missing key, null or the text "true" does not.
bool isTrue(const nlohmann::json& answer, const char* key) {
  const auto found = answer.find(key);
  if (found == answer.end()) return false;
  if (found->is_boolean()) return found->get<bool>();
  return found->is_number() && found->get<double>() != 0;
}

std::string localized(const std::string& key) { return KABundle::getInstance().localizedString(key); }

}  // namespace

// One criterion of the rule book. All its positive counts must be reached together, while evaluate
// needs just one rule of the book to be met.
struct KAStoreReviewManager::Rule {
  std::int64_t criteriaid = 0;
  // Counter key → count required; "kKA_sessionHit" only with a session condition.
  std::map<std::string, std::int64_t> counts;
  std::optional<SRSessionduration> sessionDuration;
  // A session condition without a duration can never be met.
  bool unusable = false;
};

// The triggers are the event and screen keys whose hits may start an evaluation. The session key
// is not among them, so a session condition is looked at when some other hit or the host starts a
// check.
struct KAStoreReviewManager::RuleBook {
  std::vector<Rule> rules;
  std::vector<std::string> triggers;
};

KAStoreReviewManager::KAStoreReviewManager() = default;
KAStoreReviewManager::~KAStoreReviewManager() = default;

KAStoreReviewManager& KAStoreReviewManager::getInstance() {
  static KAStoreReviewManager manager;
  return manager;
}

// Being serial, this queue runs rule book updates and evaluations one after another.
std::shared_ptr<platform::DispatchQueue> KAStoreReviewManager::backgroundQueue() {
  static const auto queue = platform::DispatchQueue::makeSerial(kQueueLabel);
  return queue;
}

// Clears memory only: keychain counters, the attempt count and the saved version and dates stay.
// storeReviewMasterReset is the one that works on stored values.
void KAStoreReviewManager::reset() {
  std::lock_guard lock(mutex_);
  enabled_ = false;
  autoPromptDisabled_ = false;
  inProgress_ = false;
  source_ = 1;
  pendingAttempt_.reset();
  lastCriterionId_.reset();
  impressionLimit_ = secondPromptDays_ = thirdPromptDays_ = 0;
  ruleBook_.reset();
}

// The lock covers just the copy of the pointer. A caller can go on with its book after
// applyRuleBook has put a new one in place.
std::shared_ptr<const KAStoreReviewManager::RuleBook> KAStoreReviewManager::ruleBook() const {
  std::lock_guard lock(mutex_);
  return ruleBook_;
}

bool KAStoreReviewManager::isEnabled() const {
  std::lock_guard lock(mutex_);
  return enabled_;
}

std::int64_t KAStoreReviewManager::currentSource() const {
  std::lock_guard lock(mutex_);
  return source_;
}

// Enabling fetches the rules again each time. Disabling keeps the loaded book, but counting and
// checks stop because they test the flag.
void KAStoreReviewManager::enableRateUsAndReview(bool enabled) {
  {
    std::lock_guard lock(mutex_);
    enabled_ = enabled;
  }
  if (enabled) loadRuleBook();
}

void KAStoreReviewManager::loadRuleBook() {
  backgroundQueue()->async([this] {
    {
      std::lock_guard lock(mutex_);
      // Tested again on the queue, since the feature may have been disabled after the block was
      // posted.
      if (!enabled_) return;
      // Written only when missing, so attempts from earlier launches survive.
      if (!KAKeyChainWrapper::numberForKey(kAutoReviewAttempt)) KAKeyChainWrapper::setNumber(0, kAutoReviewAttempt);
    }
    KAPIManager::sharedManager().syncRateUsCriteriasWithSuccess([this](const std::optional<nlohmann::json>& answer) {
      if (!answer) return;
      // Moves the answer to the review queue, where it can't overlap an evaluation. With no answer
      // the present book stays in use.
      backgroundQueue()->async([this, answer = *answer] { applyRuleBook(answer); });
    });
  });
}

void KAStoreReviewManager::applyRuleBook(const nlohmann::json& answer) {
  // An answer that is no object, isn't marked available or has no criteria changes nothing.
  if (!answer.is_object() || !isTrue(answer, "iscriteriaavailable")) return;
  const auto data = answer.find("data");
  if (data == answer.end() || !data->is_object() || !data->contains("criteria")) return;
  const auto impressions = ruleBookInteger(*data, "impressions");
  {
    std::lock_guard lock(mutex_);
    impressionLimit_ = impressions;
    secondPromptDays_ = ruleBookInteger(*data, "SecondPromptDays");
    thirdPromptDays_ = ruleBookInteger(*data, "ThirdPromptDays");
  }
  std::optional<platform::Error> error;
  const auto model =
      SRModelFromData(platform::JSONText::of(nlohmann::json{{"criteria", (*data)["criteria"]}}), error);
  // With no usable criteria the earlier book stays, though the waiting days above are already
  // replaced.
  if (!model || !model->criteria || model->criteria->empty()) return;

  // Built privately and published at the end, so readers see either the old book or the finished
  // one.
  auto book = std::make_shared<RuleBook>();
  for (const auto& criterion : *model->criteria) {
    Rule rule;
    rule.criteriaid = criterion.criteriaid;
    // A hit count of 0 means the criterion has no session condition.
    if (criterion.session && isHitCountValid(criterion.session->hitcount)) {
      rule.counts[kSessionHit] = criterion.session->hitcount;
      rule.sessionDuration = criterion.session->sessionduration;
      rule.unusable = !rule.sessionDuration;
    }
    // Adds one required count and makes its key a trigger. If a criterion names the same key
    // twice, the later count replaces the earlier one; the doubled trigger is harmless because it
    // is only searched for.
    const auto addCondition = [&](const std::string& key, std::int64_t hitcount) {
      if (!isHitCountValid(hitcount)) return;
      rule.counts[key] = hitcount;
      book->triggers.push_back(key);
    };
    for (const auto& condition : criterion.eventconf.value_or(std::vector<SREventconf>{})) {
      // Keys must come out exactly as the counting side builds them, hence the lower case. Event
      // "Login" without a group becomes "kKA_eventHit_j_default_login".
      const auto group = platform::TextMatching::lowercased(condition.group.value_or(kDefaultEventGroup));
      // Each event gets its own full count: a condition of 3 hits naming two events needs 3 of
      // both.
      for (const auto& event : condition.events.value_or(std::vector<SREvent>{})) {
        if (event.name) addCondition(std::string(kEventHit) + "_" + group + "_" + platform::TextMatching::lowercased(*event.name), condition.hitcount);
      }
    }
    for (const auto& condition : criterion.screenconf.value_or(std::vector<SRScreenconf>{})) {
      for (const auto& screen : condition.screens.value_or(std::vector<SRScreen>{})) {
        // Screen "Home" becomes "kKA_screenHit_home", the key incrementScreenHitCount raises.
        if (screen.name) addCondition(std::string(kScreenHit) + "_" + platform::TextMatching::lowercased(*screen.name), condition.hitcount);
      }
    }
    book->rules.push_back(std::move(rule));
  }
  // Kept in the keychain because shouldUpdateData reads it there, which lets counting respect the
  // limit before this launch's rules arrive.
  KAKeyChainWrapper::setNumber(impressions, kImpressionLimit);
  std::lock_guard lock(mutex_);
  ruleBook_ = std::move(book);
}

// Counting goes on while the attempts are below the limit: with a limit of 3, attempts 0 to 2
// count and 3 stops it. If either number is not stored yet, hits are counted.
bool KAStoreReviewManager::shouldUpdateData() const {
  if (!isEnabled()) return false;
  const auto attempt = KAKeyChainWrapper::numberForKey(kAutoReviewAttempt);
  const auto limit = KAKeyChainWrapper::numberForKey(kImpressionLimit);
  if (!attempt || !limit) return true;
  return static_cast<std::int32_t>(*attempt) < static_cast<std::int32_t>(*limit);
}

// Reading and writing back under one lock keeps two threads from losing a hit. A counter not
// stored yet starts at 0, so its first hit stores 1.
void KAStoreReviewManager::addHit(const std::string& key) {
  std::lock_guard lock(mutex_);
  KAKeyChainWrapper::setNumber(KAKeyChainWrapper::numberForKey(key).value_or(0) + 1, key);
}

void KAStoreReviewManager::incrementEventHitCount(const std::string& groupAndEvent) {
  if (!shouldUpdateData()) return;
  const auto key = std::string(kEventHit) + "_" + groupAndEvent;
  // The hit is stored before the check is scheduled, so that check sees it.
  addHit(key);
  checkIfCriteriaMatches(key);
}

// Resolves the id to group and event names, then counts as usual. Without a protocol class, or if
// either name is missing, nothing is counted.
void KAStoreReviewManager::incrementEventHitCountForEventId(const std::string& eventId) {
  const auto events = KABundle::getInstance().eventsProtocolClass();
  if (!events) return;
  const auto names = events->formatTypeToPrivateObjectFromEventId(eventId);
  if (!names || !names->event || !names->group) return;
  incrementEventHitCount(platform::TextMatching::lowercased(*names->group) + "_" + platform::TextMatching::lowercased(*names->event));
}

void KAStoreReviewManager::incrementScreenHitCount(const std::string& screenName) {
  if (!shouldUpdateData()) return;
  const auto key = std::string(kScreenHit) + "_" + platform::TextMatching::lowercased(screenName);
  addHit(key);
  checkIfCriteriaMatches(key);
}

// Needs a loaded book, because the minimum length comes from its rules. No check is scheduled
// here; the count waits for the next one.
void KAStoreReviewManager::incrementSessionHitCount(std::int64_t seconds) {
  if (!shouldUpdateData()) return;
  const auto book = ruleBook();
  if (!book) return;
  for (const auto& rule : book->rules) {
    // The minimum must be exceeded: with a minimum of 30, a session of 30 s adds nothing and one
    // of 31 s does.
    if (rule.sessionDuration && rule.sessionDuration->min < seconds) addHit(kSessionHit);
  }
}

// Each hit schedules its own check. The first to run claims inProgress_, and others that fire
// before endCheck return without effect.
void KAStoreReviewManager::checkIfCriteriaMatches(const std::string& key) {
  backgroundQueue()->asyncAfter(std::chrono::milliseconds(kReviewCheckDelayMs), [this, key] {
    {
      std::lock_guard lock(mutex_);
      // Read after the delay, so switching the automatic prompt off also stops checks already
      // scheduled.
      if (inProgress_ || autoPromptDisabled_) return;
      inProgress_ = true;
    }
    validateAndShowReviewPrompt(key);
  });
}

// The host's own request: it ignores the automatic prompt switch and needs no trigger key, but
// still goes through the rules and the attempt gate.
void KAStoreReviewManager::showPromptOnFulfillingCriteria() {
  backgroundQueue()->asyncAfter(std::chrono::milliseconds(kReviewCheckDelayMs), [this] {
    {
      std::lock_guard lock(mutex_);
      if (inProgress_) return;
      inProgress_ = true;
    }
    validateAndShowReviewPrompt();
  });
}

void KAStoreReviewManager::disableAutoPromptOnFulfillingCriteria(bool disabled) {
  std::lock_guard lock(mutex_);
  autoPromptDisabled_ = disabled;
}

// Frees the claim so the next check can run. It takes the mutex, so the caller must not hold it.
void KAStoreReviewManager::endCheck() {
  std::lock_guard lock(mutex_);
  inProgress_ = false;
}

void KAStoreReviewManager::validateAndShowReviewPrompt(const std::string& key) {
  const auto book = ruleBook();
  // A hit on a key the rules don't name ends here, without comparing any counters.
  if (!isEnabled() || ratedThisVersion() || !book || std::ranges::find(book->triggers, key) == book->triggers.end())
    return endCheck();
  validateAndShowReviewPrompt();
}

void KAStoreReviewManager::validateAndShowReviewPrompt() {
  if (!isEnabled() || ratedThisVersion() || !ruleBook()) return endCheck();
  // The claim on inProgress_ stays held across this hop; evaluate or what follows it gives it up.
  backgroundQueue()->async([this] { evaluate(); });
}

// Walks the rules in the server's order and stops at the first one fully met.
void KAStoreReviewManager::evaluate() {
  const auto book = ruleBook();
  if (!book) return endCheck();
  for (const auto& rule : book->rules) {
    {
      std::lock_guard lock(mutex_);
      // Set before the rule is tested, so on a match it holds that rule's id, which
      // updateRateUAction later reports.
      lastCriterionId_ = rule.criteriaid;
    }
    if (rule.unusable) continue;
    bool hasCondition = false;
    bool failed = false;
    for (const auto& [key, count] : rule.counts) {
      // Counts of 0 or less are no condition. A rule made up only of these leaves hasCondition
      // false and never matches.
      if (static_cast<std::int32_t>(count) <= 0) continue;
      hasCondition = true;
      const std::int64_t current = isCounterKey(key) ? KAKeyChainWrapper::numberForKey(key).value_or(0) : 0;
      // If 3 logins and 2 visits are required and 3 and 1 are stored, the visits fail the rule.
      if (current < count) {
        failed = true;
        break;
      }
    }
    // Returns with the check still claimed; passAttemptGate releases it.
    if (hasCondition && !failed) return passAttemptGate(rule.criteriaid);
  }
  endCheck();
}

// Spaces out prompts by the number already made. The first needs no wait; the second and third
// need the server's number of days since the last prompt.
void KAStoreReviewManager::passAttemptGate(std::int64_t /*criteriaId*/) {
  const auto attempts = KAKeyChainWrapper::numberForKey(kAutoReviewAttempt).value_or(0);
  // Stays 0 when no prompt date is stored or it can't be parsed, which counts as prompted today.
  std::int64_t days = 0;
  if (const auto text = KAKeyChainWrapper::stringForKey(kAutoPromptedDate)) {
    if (const auto prompted = promptDateFormatter().date(*text)) {
      days = (platform::Clock::current()->nowMilliseconds() - *prompted) / kMillisecondsPerDay;
    }
  }
  std::int64_t secondDays = 0;
  std::int64_t thirdDays = 0;
  {
    std::lock_guard lock(mutex_);
    secondDays = secondPromptDays_;
    thirdDays = thirdPromptDays_;
  }
  // With one attempt made and 30 days required, 29 full days end the check and 30 let it through.
  if ((attempts == 1 && days < secondDays) || (attempts == 2 && days < thirdDays)) return endCheck();
  if (attempts >= 3) {
    // This check still ends without a prompt; the reset count lets a later one start a new cycle.
    if (days >= kDaysBeforeNewCycle) KAKeyChainWrapper::setNumber(0, kAutoReviewAttempt);
    return endCheck();
  }
  {
    std::lock_guard lock(mutex_);
    // Only remembered here and saved by setAppRatingShown, so a prompt that is never shown uses up
    // no attempt.
    pendingAttempt_ = attempts + 1;
  }
  platform::DispatchQueue::main()->async([this] {
    // The host's handler gets the prompt as a callback. The check ends when the handler returns,
    // even if it runs the callback later.
    KACustomHandlerManager::willDisplayReviewPrompt([this] { showAppStoreReviewPrompt(); });
    endCheck();
  });
}

void KAStoreReviewManager::showAppStoreReviewPrompt() {
  {
    std::lock_guard lock(mutex_);
    source_ = 1;
  }
  platform::DispatchQueue::main()->async([this] {
    // The store's sheet shows over whatever the window shows, which its root may keep a while (a lock).
    if (const auto window = KAnalyticsUIApplication::keyWindow()) {
      window->showWhenFree(
          [](platform::ui::Window&) { platform::storereview::StoreReviewController::requestReview(); });
    } else {
      platform::storereview::StoreReviewController::requestReview();
    }
    // Recorded once the request is handed over, without waiting for a window that shows the sheet
    // later.
    setAppRatingShown();
  });
}

// Saves what the next checks depend on: the attempt number, the prompt date, zeroed counters and
// the app version. If no check has passed the gate, as with an alert the host asks for, the
// attempt count stays as it is.
void KAStoreReviewManager::setAppRatingShown() {
  std::optional<std::int64_t> pending;
  {
    std::lock_guard lock(mutex_);
    pending = pendingAttempt_;
  }
  if (pending) KAKeyChainWrapper::setNumber(*pending, kAutoReviewAttempt);
  resetAllNumbers();
  // ratedThisVersion compares against this, so further checks end early until the app version
  // changes.
  setRatedVersion(KASystemInfo::getAppVersion().value_or(""));
  SaveCustomObject::kanalyticsUserDefaults().set(platform::PropertyValue(std::int64_t{1}), kAppRatingShown);
}

// The date starts the waiting time measured in passAttemptGate, and the zeroed counters mean hits
// must be gathered anew.
void KAStoreReviewManager::resetAllNumbers() {
  KAKeyChainWrapper::setString(promptDateFormatter().string(platform::Clock::current()->nowMilliseconds()),
                               kAutoPromptedDate);
  zeroRuleCounters();
}

void KAStoreReviewManager::zeroRuleCounters() {
  // Fetched before locking, because ruleBook() takes the same mutex and would deadlock.
  const auto book = ruleBook();
  if (!book) return;
  std::lock_guard lock(mutex_);
  for (const auto& rule : book->rules) {
    for (const auto& [key, count] : rule.counts) {
      if (isCounterKey(key)) KAKeyChainWrapper::setNumber(0, key);
    }
  }
}

void KAStoreReviewManager::setRatedVersion(const std::string& version) {
  firstRatingShownDate();
  SaveCustomObject::kanalyticsUserDefaults().set(platform::PropertyValue(version), kRatedVersion);
}

std::optional<std::string> KAStoreReviewManager::getRatedVersion() const {
  return SaveCustomObject::kanalyticsUserDefaults().stringForKey(kRatedVersion);
}

// False when no version was saved, so a new install can be prompted.
bool KAStoreReviewManager::ratedThisVersion() const {
  const auto rated = getRatedVersion();
  return rated && rated == KASystemInfo::getAppVersion();
}

// Keeps the first date: later calls find it and return.
void KAStoreReviewManager::firstRatingShownDate() {
  if (getFirstRatingShownDate()) return;
  SaveCustomObject::kanalyticsUserDefaults().set(platform::PropertyValue(platform::PropertyValue::Date{platform::Clock::current()->nowSeconds()}),
                       kFirstRatingShownDate);
}

std::optional<std::int64_t> KAStoreReviewManager::getFirstRatingShownDate() const {
  const auto date = SaveCustomObject::kanalyticsUserDefaults().dateForKey(kFirstRatingShownDate);
  if (!date) return std::nullopt;
  // The store keeps seconds, callers get milliseconds: 1.5 becomes 1500.
  return static_cast<std::int64_t>(date->secondsSince1970 * 1000);
}

// Builds a new alert on each call with rate, feedback and later buttons. The custom and static
// popups share it; their callers differ in the source they set and in what they record.
std::shared_ptr<platform::ui::AlertController> KAStoreReviewManager::rateUsAlert() {
  const auto bundleId = KASystemInfo::getBundleID();
  auto alert = KAAlertFactory::createAlertView(std::nullopt, localized("kanalytics.rateus.prompt.title"));
  alert->addAction(addGoToItunesAction(bundleId, localized("kanalytics.rateus.action.rateinappstore")));
  alert->addAction(addSendFeedbackAction(bundleId, localized("kanalytics.rateus.action.openfeedback")));
  alert->addAction(addSkipAction(localized("kanalytics.rateus.action.later")));
  return alert;
}

std::shared_ptr<platform::ui::AlertController> KAStoreReviewManager::customReviewPopup() { return rateUsAlert(); }

std::shared_ptr<platform::ui::AlertController> KAStoreReviewManager::staticReviewPopup() { return rateUsAlert(); }

// The button passes 1 to the host's handler, the feedback button 0.
std::shared_ptr<platform::ui::AlertAction> KAStoreReviewManager::addGoToItunesAction(const std::string& /*bundleId*/,
                                                                                     const std::string& title) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::standard,
                                         [](auto&) { KACustomHandlerManager::rateUsActionCompletionHandler(1); });
}

std::shared_ptr<platform::ui::AlertAction> KAStoreReviewManager::addSendFeedbackAction(
    const std::string& /*bundleId*/, const std::string& title) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::standard,
                                         [](auto&) { KACustomHandlerManager::rateUsActionCompletionHandler(0); });
}

std::shared_ptr<platform::ui::AlertAction> KAStoreReviewManager::addSkipAction(const std::string& title) {
  return platform::ui::AlertAction::make(title, platform::ui::AlertActionStyle::cancel, [this](auto&) {
    // The source is read when the button is tapped, not when the alert is built.
    updateRateUAction(-1, 1, currentSource());
  });
}

void KAStoreReviewManager::showCustomReviewPrompt() {
  if (!shouldPromptForRating()) return;
  {
    std::lock_guard lock(mutex_);
    source_ = 1;
  }
  auto alert = customReviewPopup();
  platform::DispatchQueue::main()->async([this, alert] {
    const auto top = KAnalyticsUIApplication::topPresentedViewController();
    // Checked before anything is recorded, so an alert that can't be presented leaves the counters
    // and saved version alone.
    if (!KAnalyticsUIApplication::canPresentFromViewController(top)) return;
    setAppRatingShown();
    top->present(alert, true);
  });
}

void KAStoreReviewManager::staticStoreReviewPrompt() {
  if (!shouldPromptForRating()) return;
  {
    std::lock_guard lock(mutex_);
    // Source 2 makes updateRateUAction send the action as given. Unlike the custom prompt, this
    // one doesn't call setAppRatingShown, so attempts, counters and the saved version stay.
    source_ = 2;
  }
  auto alert = staticReviewPopup();
  platform::DispatchQueue::main()->async([this, alert] {
    const auto top = KAnalyticsUIApplication::topPresentedViewController();
    if (!KAnalyticsUIApplication::canPresentFromViewController(top)) return;
    updateRateUAction(1, 1, 2);
    top->present(alert, true);
  });
}

// The choice is reported first, whether or not the lookup finds a page. The link is opened on the
// main queue because the completion runs elsewhere.
void KAStoreReviewManager::takeToAppStoreReviewScreen() {
  updateActionForAppStoreReview();
  getAppStoreReviewUrl([](const std::string& link) {
    platform::DispatchQueue::main()->async([link] { KAnalyticsUIApplication::getInstance().ka_openURL(link); });
  });
}

void KAStoreReviewManager::getAppStoreReviewUrl(std::function<void(const std::string&)> completion) {
  KAAppStoreLookup::lookUpTrackViewUrl([completion = std::move(completion)](std::optional<std::string> trackViewUrl) {
    if (!trackViewUrl) return;
    // A page address that already has a query, such as one ending in "?mt=8", needs "&" to add
    // another parameter.
    const char* separator = trackViewUrl->find('?') == std::string::npos ? "?" : "&";
    completion(*trackViewUrl + separator + "action=write-review");
  });
}

void KAStoreReviewManager::takeToFeedbackScreen() {
  updateActionForFeedback();
  KAnalytics::showFeedback();
}

void KAStoreReviewManager::updateActionForAppStoreReview() {
  updateRateUAction(1, 1, currentSource());
}

void KAStoreReviewManager::updateActionForFeedback() {
  updateRateUAction(0, 1, currentSource());
}

// Source 1 reports the attempt number as impression and replaces the action with -1; other sources
// keep the action and send impression -1. With action 1 and attempt 2 stored, source 1 sends -1
// and 2, source 2 sends 1 and -1.
void KAStoreReviewManager::updateRateUAction(std::int64_t action, std::int64_t type, std::int64_t source) {
  std::int64_t impression = -1;
  if (source == 1) {
    impression = KAKeyChainWrapper::numberForKey(kAutoReviewAttempt).value_or(1);
    action = -1;
  }
  std::optional<std::string> criteriaId;
  {
    std::lock_guard lock(mutex_);
    // Stays unset until an evaluation has visited a rule. The id is copied under the lock so the
    // request goes out without holding it.
    if (lastCriterionId_) criteriaId = std::to_string(*lastCriterionId_);
  }
  KAPIManager::sharedManager().updateRateUsAction(action, type, source, impression, criteriaId, {});
}

// Forgets the stored prompt history, so the attempt gate starts from the first prompt again. The
// enabled flag and the loaded rule book stay, and the book is what tells zeroRuleCounters which
// counters to clear.
void KAStoreReviewManager::storeReviewMasterReset() {
  KAKeyChainWrapper::removeItemForKey(kAutoPromptedDate);
  KAKeyChainWrapper::setNumber(0, kAutoReviewAttempt);
  SaveCustomObject::kanalyticsUserDefaults().set(platform::PropertyValue(std::string("0.0")), kRatedVersion);
  zeroRuleCounters();
}

}  // namespace kanalytics
