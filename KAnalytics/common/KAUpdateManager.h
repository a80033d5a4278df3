#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "KAnalytics/common/KAOpenQuestion.h"

namespace platform::ui {
class AlertAction;
class AlertController;
class ViewController;
class Window;
}

namespace kanalytics {

class KACustomAlertController;

// Tells the user about new versions of the host app from the analytics server's update
// information: keeps the last copy, decides from it and the user's earlier answers (remind me
// later, skip) whether to prompt now, shows the platform alert or the SDK's update screen, opens
// the store and reports every step as update statistics. Main queue only.
class KAUpdateManager {
 public:
  using Completion = std::function<void(const std::optional<nlohmann::json>& information)>;

  static constexpr const char* kUpdateDataItem = "appUpdateData";
  static constexpr const char* kUpdateIdKey = "kJU_UpdateId";
  static constexpr const char* kReminderCheckDate = "KUDefaultReminderCheckDate";
  static constexpr const char* kRemindedCount = "KUDefaultRemindedCount";
  static constexpr const char* kSkipThisAppVersion = "kJU_SkipThisAppVersion";

  static KAUpdateManager& sharedManager();

  void fetchAppUpdateInfo();
  void checkForUpdateAvailability(Completion completion);
  void handleOfffline(Completion completion);
  // The decision on the information in hand, then the prompt. The completion gets the
  // information, or none when there is none; also for an unsupported version and while a reminder
  // or a skip holds the offer back.
  void updateTheUI(Completion completion);

  std::shared_ptr<platform::ui::AlertAction> addUpdateAction(const nlohmann::json& updateId,
                                                             const std::string& storeUrl, const std::string& title);
  std::shared_ptr<platform::ui::AlertAction> addRemindLaterAction(const nlohmann::json& updateId,
                                                                  std::int64_t reminder, const std::string& title,
                                                                  const std::string& updateKey);
  std::shared_ptr<platform::ui::AlertAction> addSkipAction(const nlohmann::json& updateId, const std::string& title,
                                                           const std::string& updateKey);
  std::shared_ptr<platform::ui::AlertAction> addContinueAction(const nlohmann::json& updateId,
                                                               const std::string& title, const std::string& updateKey);

  // The texts and records of one offer, as the prompts take them.
  struct Offer {
    std::string title;
    std::string description;
    std::string updateTitle;
    std::string reminderTitle;
    std::string ignoreTitle;
    std::int64_t reminder = 0;
    std::string storeUrl;
    std::string updateKey;
  };
  void presentAlertViewOnViewController(const std::shared_ptr<platform::ui::ViewController>& controller,
                                        const nlohmann::json& updateiId, const Offer& offer);

  // The SDK's update screen over the top screen, or in place of a window's root when forced.
  void presentCustomViewControllerWithUpdateDetails(const nlohmann::json& updateDetails, const nlohmann::json& localeInfo,
                                                    const nlohmann::json& updateiId, const Offer& offer);
  void addViewControllerToTheWindow(const std::shared_ptr<platform::ui::Window>& window,
                                    const nlohmann::json& updateDetails, const nlohmann::json& localeInfo,
                                    const nlohmann::json& updateiId, const Offer& offer);

  void launchAppStore(const std::string& storeUrl);
  void connectToItunes();

  void remindMeIn(std::int64_t days, const std::string& forUpdate);
  bool shouldRemindForUpdate(const std::string& updateKey) const;
  bool shouldConvertToForceForAnUpdate(const std::string& updateKey, std::int64_t forceAfter) const;
  void skipThisUpdate(const std::string& updateKey);
  bool shouldSkipThisUpdate(const std::string& updateKey) const;
  void resetReminders();
  void resetSkipUpdate();

  void updateStatsWithAction(const std::string& action, const nlohmann::json& updateId);
  void updateStatsWithAction(const std::string& action, const nlohmann::json& updateId,
                             const std::string& previousAppVersion);

  // The last unsupported-version alert built.
  const std::shared_ptr<platform::ui::AlertController>& alert() const { return alert_; }
  std::int64_t option() const { return option_; }
  std::optional<nlohmann::json> updateInfo() const;

  // An offer put and not answered that is no longer on screen is put again.
  void offerAgainIfTakenAway();
  bool offerIsOpen() const { return offer_.isOpen(); }

  // Back to a process that never fetched, for tests.
  void reset();

 private:
  KAUpdateManager();
  ~KAUpdateManager();

  // Reads the server's answer; on success keeps and archives the information and decides.
  void takeAnswer(const nlohmann::json& answer, const Completion& completion);
  void showUnsupportedVersionAlert(const nlohmann::json& information);
  void showPlatformAlert(const nlohmann::json& updateId, const Offer& offer);
  void showUpdateScreen(const nlohmann::json& updateDetails, const nlohmann::json& localeInfo,
                        const nlohmann::json& updateId, const Offer& offer);
  // The update screen's update now, remind later and skip.
  void setUpdateScreenHandlers(KACustomAlertController& controller, const nlohmann::json& updateId, const Offer& offer);
  static void presentNoting(const std::shared_ptr<platform::ui::ViewController>& controller,
                            const std::shared_ptr<platform::ui::AlertController>& alert, const nlohmann::json& updateId);
  static void storeUpdateId(const nlohmann::json& updateId);
  // One offer at a time: the one on screen, or waiting to show (behind a lock), is not asked again.
  bool offerIsOut() const { return offer_.isOut(); }
  // `screen` is on its way: shown now, or once the window lets it.
  void noteOfferOut(const std::shared_ptr<platform::ui::ViewController>& screen);
  void noteOfferShown(const std::shared_ptr<platform::ui::ViewController>& screen) {
    offer_.noteShown(screen);
  }

  std::shared_ptr<platform::ui::AlertController> alert_;
  std::int64_t option_ = 0;
  std::unique_ptr<nlohmann::json> updateInfo_;
  KAOpenQuestion offer_;
};

}  // namespace kanalytics
