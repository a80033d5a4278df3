/*
 * Drives the host app's screen and the SDK's alert through a ScreenDriver built afresh in each
 * call that needs one, so no state is kept here between calls. A test shows a host window first,
 * polls until the alert is returned, and then answers it or taps controls by title, name or view.
 * Tap outcomes come back as a bool or as a gtest result carrying the driver's failure reason.
 */
#include "tests/kanalytics/SdkScreens.h"

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/iOS/Alerts/KACustomAlertController.h"
#include "KAnalytics/iOS/Alerts/KACustomNavigationController.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace kanalyticstest {

using kanalytics::KAPIIManager;

std::shared_ptr<platform::ui::Window> SdkScreens::showHostWindow() {
  auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(std::make_shared<platform::ui::ViewController>());
  window->makeKeyAndVisible();
  return window;
}

std::shared_ptr<kanalytics::KACustomAlertController> SdkScreens::presentedAlert() {
  const auto top = platform::ui::ScreenDriver().topMostScreen();
  const auto alert = std::dynamic_pointer_cast<kanalytics::KACustomAlertController>(top);
  // A top screen of another type leaves the cast null, and the return below covers that as well as
  // an alert without a navigation controller. A running transition also gives null, so callers
  // poll until the presentation has settled.
  const auto navigation = alert ? alert->navigationController() : nullptr;
  if (!navigation || navigation->transitionCoordinator()) return nullptr;
  return alert;
}

bool SdkScreens::answerConsent(std::int32_t result) {
  // Any result other than the two named constants falls to option3, so -2 is not checked for
  // itself.
  const char* key = result == KAPIIManager::kConsentWithIdentity ? "kanalytics.privacy.alert.option1"
                    : result == KAPIIManager::kConsentAnonymous  ? "kanalytics.privacy.alert.option2"
                                                                 : "kanalytics.privacy.alert.option3";
  const auto title = kanalytics::KABundle::getInstance().localizedString(key);
  return platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::title(title)).succeeded();
}

namespace {

::testing::AssertionResult tapped(const platform::ui::ActionResult& result, const std::string& name) {
  if (result.succeeded()) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << name << ": " << result.failureReason();
}

}  // namespace

::testing::AssertionResult SdkScreens::tap(const std::string& name) {
  return tapped(platform::ui::ScreenDriver().tap(platform::ui::ViewQuery::any(name)), name);
}

::testing::AssertionResult SdkScreens::tap(const std::shared_ptr<platform::ui::View>& view) {
  return tapped(platform::ui::ScreenDriver().tap(view), "the view");
}

}  // namespace kanalyticstest
