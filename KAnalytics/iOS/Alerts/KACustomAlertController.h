#pragma once

#include <cstdint>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/ui/ViewController.h"

namespace platform::ui {
class View;
}

namespace kanalytics {

class KAAppUpdateAlert;
class KAUserConsentAlert;
class KAUserConsentAlertV2;

// The screen that carries the SDK's alerts: by type the consent dialog, the consent notice or the
// update alert, made once when its view loads, over its whole view (on a pad at most the settings
// theme's preferred size). While it is up the SDK counts one of its screens as active. Portrait
// only. Main thread only.
class KACustomAlertController : public platform::ui::ViewController {
 public:
  static constexpr std::int64_t kConsentDialog = 0;
  static constexpr std::int64_t kConsentNotice = 1;
  static constexpr std::int64_t kUpdateAlert = 2;
  // The maker's privacy policy, opened in the in-app browser from the consent dialog.
  static constexpr const char* kPrivacyPolicyURL = "https://www.kelo.test/privacy-policy.html";

  KACustomAlertController();
  ~KACustomAlertController() override;

  std::int64_t type() const { return type_; }
  // Set before the view loads.
  void setType(std::int64_t type) { type_ = type; }
  const std::shared_ptr<KAUserConsentAlert>& userConsentAlert() const { return userConsentAlert_; }
  const std::shared_ptr<KAUserConsentAlertV2>& userConsentAlertV2() const { return userConsentAlertV2_; }
  const std::shared_ptr<KAAppUpdateAlert>& appUpdateAlert() const { return appUpdateAlert_; }
  // The update details and their texts in the user's language, for the update alert.
  const nlohmann::json& info() const { return *info_; }
  void setInfo(const nlohmann::json& info);
  const nlohmann::json& localeInfo() const { return *localeInfo_; }
  void setLocaleInfo(const nlohmann::json& info);

  bool shouldAutorotate() const { return false; }
  platform::ui::InterfaceOrientationMask supportedInterfaceOrientations() const override {
    return platform::ui::InterfaceOrientationMask::portrait;
  }

  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;
  void viewDidLayoutSubviews() override;
  void viewDidAppear(bool animated) override;

 private:
  // The alert view of types 0 and 2, which follow the controller's view.
  std::shared_ptr<platform::ui::View> followingAlertView() const;
  bool isPad() const;

  std::int64_t type_ = kConsentDialog;
  std::shared_ptr<KAUserConsentAlert> userConsentAlert_;
  std::shared_ptr<KAUserConsentAlertV2> userConsentAlertV2_;
  std::shared_ptr<KAAppUpdateAlert> appUpdateAlert_;
  std::unique_ptr<nlohmann::json> info_;
  std::unique_ptr<nlohmann::json> localeInfo_;
};

}  // namespace kanalytics
