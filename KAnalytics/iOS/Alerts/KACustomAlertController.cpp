/*
 * Makes one alert view, chosen by type, when the controller's view loads, connects its handlers
 * back to the controller and, for two of the three types, keeps it centred as the view appears and
 * is laid out. The type and both JSON values have to be set before loading, because viewDidLoad
 * reads them once. The controller owns the alert, while the alert's handlers hold the controller
 * only weakly. The SDK-wide active flag is raised in viewDidAppear and lowered in the destructor.
 */
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KASettingsTheme.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"
#include "KAnalytics/iOS/Alerts/KAUserConsentAlertV2.h"
#include "platform/ui/Application.h"
#include "platform/web/BrowserViewController.h"

namespace kanalytics {

namespace {

platform::ui::Point centreOf(const platform::ui::Rect& bounds) { return {bounds.midX(), bounds.midY()}; }

}  // namespace

KACustomAlertController::KACustomAlertController()
    : info_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      localeInfo_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

KACustomAlertController::~KACustomAlertController() {
  // This class lowers the flag only here, so covering this screen with the browser does not lower
  // it.
  KAnalyticsUIApplication::getInstance().setAnalyticsScreenIsActive(false);
}

void KACustomAlertController::setInfo(const nlohmann::json& info) { *info_ = info; }

void KACustomAlertController::setLocaleInfo(const nlohmann::json& info) { *localeInfo_ = info; }

bool KACustomAlertController::isPad() const {
  return platform::ui::Application::shared().device().idiom == platform::ui::UserInterfaceIdiom::pad;
}

void KACustomAlertController::viewDidLoad() {
  const auto bounds = view()->bounds();
  auto size = bounds.size;
  if (isPad()) {
    const auto theme = KAThemeManager::sharedSettingsThemeManager();
    // Without a theme, or with one that gives no size, the view's own size stands.
    if (const auto preferred = theme ? theme->preferredContentSize() : std::nullopt) size = *preferred;
  }
  const platform::ui::Rect frame{bounds.origin, size};
  // The alert keeps these handlers and the controller keeps the alert, so a strong pointer would
  // form a cycle and the destructor would never lower the active flag.
  const std::weak_ptr<KACustomAlertController> weak =
      std::static_pointer_cast<KACustomAlertController>(sharedAs<ViewController>());
  const auto close = [weak] {
    if (const auto self = weak.lock()) self->dismiss(true);
  };
  switch (type_) {
    case kConsentDialog:
      userConsentAlert_ = KAUserConsentAlert::make(frame);
      view()->addSubview(userConsentAlert_);
      userConsentAlert_->setCloseHandler(close);
      userConsentAlert_->setOpenPrivacyHandler([weak] {
        const auto self = weak.lock();
        if (const auto url = platform::URL::make(kPrivacyPolicyURL); self && url) {
          self->present(std::make_shared<platform::web::BrowserViewController>(*url), true);
        }
      });
      break;
    case kConsentNotice:
      userConsentAlertV2_ = KAUserConsentAlertV2::make(frame);
      view()->addSubview(userConsentAlertV2_);
      userConsentAlertV2_->setCloseHandler(close);
      userConsentAlertV2_->setOpenPrivacySettingsHandler([weak] {
        if (const auto self = weak.lock()) {
          // The settings screen opens from the dismissal's completion, which captures nothing and
          // so does not need this controller to be alive still.
          self->dismiss(true, [] {
            KAEngine::getInstance().openPIIManagerControllerWithNavigationController(nullptr);
          });
        }
      });
      break;
    case kUpdateAlert:
      appUpdateAlert_ = KAAppUpdateAlert::make(frame);
      // Handed over once: a later setInfo or setLocaleInfo does not itself update an alert that
      // already exists.
      appUpdateAlert_->setUpdateInfo(*info_);
      appUpdateAlert_->setLocaleInfo(*localeInfo_);
      view()->addSubview(appUpdateAlert_);
      appUpdateAlert_->setCloseHandler(close);
      break;
    // An unknown type leaves every alert pointer null, and the appearance and layout steps then do
    // nothing.
    default:
      break;
  }
}

// Null for the consent notice, which this class leaves at the frame it got in viewDidLoad, so
// callers must check the result.
std::shared_ptr<platform::ui::View> KACustomAlertController::followingAlertView() const {
  if (userConsentAlert_) return userConsentAlert_;
  return appUpdateAlert_;
}

void KACustomAlertController::viewWillAppear(bool /*animated*/) {
  if (const auto alert = followingAlertView()) alert->setCenter(centreOf(view()->bounds()));
}

void KACustomAlertController::viewDidLayoutSubviews() {
  const auto alert = followingAlertView();
  if (!alert) return;
  const auto bounds = view()->bounds();
  auto size = bounds.size;
  if (isPad()) {
    const auto theme = KAThemeManager::sharedSettingsThemeManager();
    if (const auto preferred = theme ? theme->preferredContentSize() : std::nullopt) {
      // Each side is capped on its own: a 500 x 900 view with a preferred size of 540 x 620 gives
      // 500 x 620.
      size = {std::min(size.width, preferred->width), std::min(size.height, preferred->height)};
    }
  }
  alert->setFrame({bounds.origin, size});
  // Must follow setFrame, which puts the alert at the view's origin: 620 points high in a
  // 900-point view, it moves from y 0 to 140.
  alert->setCenter(centreOf(bounds));
}

void KACustomAlertController::viewDidAppear(bool /*animated*/) {
  KAnalyticsUIApplication::getInstance().setAnalyticsScreenIsActive(true);
}

}  // namespace kanalytics
