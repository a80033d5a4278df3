#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

namespace platform {
class DispatchQueue;
}
namespace platform::ui {
class AlertAction;
class AlertController;
}

namespace kanalytics {

// Decides when the user is asked to review the app: counts events, screens and sessions against
// the server's rule book and, 3 s after a counted hit, asks for a review when a criterion is met
// and the attempt history allows it. Also shows the rate-us alert on the host's request and
// reports the user's choices. Counting runs on the caller's thread, checks on the review queue,
// prompts on the main queue; one mutex guards the state and every counter update.
class KAStoreReviewManager {
 public:
  static constexpr const char* kSessionHit = "kKA_sessionHit";
  static constexpr const char* kEventHit = "kKA_eventHit";
  static constexpr const char* kScreenHit = "kKA_screenHit";
  static constexpr const char* kAutoReviewAttempt = "kKA_autoReviewAttempt";
  static constexpr const char* kImpressionLimit = "kKA_autoReviewImpressionLimit";
  static constexpr const char* kAutoPromptedDate = "kKA_autoPromptedDate";
  static constexpr const char* kRatedVersion = "KARatedVersion";
  static constexpr const char* kFirstRatingShownDate = "KAFirstRatingShownDate";
  static constexpr const char* kAppRatingShown = "KAAppRatingShown";
  static constexpr const char* kQueueLabel = "com.background.queue.for.statly";
  static constexpr const char* kDateFormat = "dd-MM-yyyy";

  static KAStoreReviewManager& getInstance();

  void enableRateUsAndReview(bool enabled);
  void loadRuleBook();

  // `groupAndEvent` is the engine's cleaned, lower-cased group and event joined by "_".
  void incrementEventHitCount(const std::string& groupAndEvent);
  void incrementEventHitCountForEventId(const std::string& eventId);
  void incrementScreenHitCount(const std::string& screenName);
  void incrementSessionHitCount(std::int64_t seconds);
  bool shouldUpdateData() const;
  static bool isHitCountValid(std::int64_t count) { return count != 0; }

  void checkIfCriteriaMatches(const std::string& key);
  void validateAndShowReviewPrompt(const std::string& key);
  void validateAndShowReviewPrompt();
  void showPromptOnFulfillingCriteria();
  void disableAutoPromptOnFulfillingCriteria(bool disabled);

  void showAppStoreReviewPrompt();
  void setAppRatingShown();
  void resetAllNumbers();
  void setRatedVersion(const std::string& version);
  std::optional<std::string> getRatedVersion() const;
  bool ratedThisVersion() const;
  void firstRatingShownDate();
  std::optional<std::int64_t> getFirstRatingShownDate() const;

  void showCustomReviewPrompt();
  void staticStoreReviewPrompt();
  std::shared_ptr<platform::ui::AlertController> customReviewPopup();
  std::shared_ptr<platform::ui::AlertController> staticReviewPopup();
  std::shared_ptr<platform::ui::AlertAction> addGoToItunesAction(const std::string& bundleId,
                                                                 const std::string& title);
  std::shared_ptr<platform::ui::AlertAction> addSendFeedbackAction(const std::string& bundleId,
                                                                   const std::string& title);
  std::shared_ptr<platform::ui::AlertAction> addSkipAction(const std::string& title);
  bool shouldPromptForRating() const { return true; }

  void takeToAppStoreReviewScreen();
  // The store page with "action=write-review"; the completion runs on the lookup's session queue
  // and only when the store knows the app.
  void getAppStoreReviewUrl(std::function<void(const std::string& link)> completion);
  void takeToFeedbackScreen();

  void updateActionForAppStoreReview();
  void updateActionForFeedback();
  void updateRateUAction(std::int64_t action, std::int64_t type, std::int64_t source);

  void storeReviewMasterReset();

  // Back to a process that never started: nothing enabled, no rule book, no check under way.
  void reset();
  // The review queue, made on first use and kept for the process.
  static std::shared_ptr<platform::DispatchQueue> backgroundQueue();

 private:
  struct RuleBook;
  struct Rule;

  KAStoreReviewManager();
  ~KAStoreReviewManager();

  bool isEnabled() const;
  std::int64_t currentSource() const;
  void applyRuleBook(const nlohmann::json& answer);
  // Sets every counter the rule book names to 0.
  void zeroRuleCounters();
  void addHit(const std::string& key);
  void endCheck();
  void evaluate();
  void passAttemptGate(std::int64_t criteriaId);
  std::shared_ptr<platform::ui::AlertController> rateUsAlert();
  std::shared_ptr<const RuleBook> ruleBook() const;

  mutable std::mutex mutex_;
  bool enabled_ = false;
  bool autoPromptDisabled_ = false;
  bool inProgress_ = false;
  std::int64_t source_ = 1;
  std::optional<std::int64_t> pendingAttempt_;
  std::optional<std::int64_t> lastCriterionId_;
  std::int64_t impressionLimit_ = 0;
  std::int64_t secondPromptDays_ = 0;
  std::int64_t thirdPromptDays_ = 0;
  // Swapped whole when a new rule book arrives, so counting never sees half a list.
  std::shared_ptr<const RuleBook> ruleBook_;
};

}  // namespace kanalytics
