/*
 * Sets up and drives the approval screens in a test. A test usually starts an attempt on the local
 * server, then shows a screen whose request names the same token. Presenting a screen first
 * dismisses the one before it, and settling lets the work it set off finish before anything is
 * checked. Completions, toasts and the requests the accounts server recorded then tell what the
 * screen did.
 */
#include "tests/app/approval/ApprovalScreensFixture.h"

#include "app/AnalyticsFacade.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/AlertController.h"
#include "platform/ui/View.h"

namespace approvaltest {

ApprovalScreensFixture::ApprovalScreensFixture() {
  keyvant::AnalyticsFacade::setShared(reviews);
  signInAccount("1001", {.mfa = true, .primary = true});
  signInAccount("2002", {.mfa = true, .primary = true}, false);
}

// A shown screen's `onComplete` holds a bare `this`, so the screen is dismissed while the
// fixture's members still exist.
ApprovalScreensFixture::~ApprovalScreensFixture() { dismissShown(); }

void ApprovalScreensFixture::dismissShown() {
  // A scanner holds its opener until it goes, as the user would leave it.
  if (!appRoot() || !appRoot()->presentedViewController()) return;
  appRoot()->dismiss(false);
  EXPECT_TRUE(pumpUntil([this] { return !appRoot()->presentedViewController(); }));
}

void ApprovalScreensFixture::startAttempt(const std::string& kuid, const std::string& tokenId,
                                          std::optional<localkelo::ServiceEntry> service) {
  localkelo::SignInAttempt pending;
  pending.tokenId = tokenId;
  pending.kuid = kuid;
  if (service) pending.road = localkelo::SignInRoad::service;
  pending.service = std::move(service);
  // Expiry counts from the fixture's clock, so the attempt starts with its whole lifetime ahead.
  pending.expiresAtMilliseconds = clock->nowMilliseconds() + localkelo::SignInAttempts::kLifetimeMilliseconds;
  server().attempts().start(pending);
}

std::size_t ApprovalScreensFixture::answersSent() {
  std::size_t count = 0;
  // Each comparison adds 1 or 0; the path's ending alone decides, whichever account it names.
  for (const auto& request : kelo.accounts().requests()) count += request.path.ends_with("/pushstatus");
  return count;
}

bool isShown(const std::shared_ptr<platform::ui::ViewController>& screen) {
  return screen && screen->presentingViewController() != nullptr;
}

// Null for a null screen, for one presenting nothing, and for one presenting something other than
// an alert.
std::shared_ptr<platform::ui::AlertController> ApprovalScreensFixture::alertOver(
    const std::shared_ptr<platform::ui::ViewController>& screen) {
  return screen ? std::dynamic_pointer_cast<platform::ui::AlertController>(screen->presentedViewController())
                : nullptr;
}

bool ApprovalScreensFixture::overlayShown() const {
  const auto overlay = keyvant::PVUIUtil::shared()->loadingView();
  // The loading view can exist while hidden; having a superview is what counts as shown.
  return overlay && overlay->superview();
}

void ApprovalScreensFixture::settle() {
  EXPECT_TRUE(waitUntilIdle());
  // Drained last, to run what the finished work left queued on the main thread.
  drainMain();
}

void ApprovalScreensFixture::ownerAnswersWhenAsked() {
  platform::device::DeviceProfile::update(
      [](platform::device::DeviceSettings& settings) { settings.ownerCheckAnswer.reset(); });
}

std::shared_ptr<platform::ui::ViewController> ApprovalScreensFixture::instantiate(const std::string& scene) {
  return keyvant::UIStoryboardExtension::instantiate<platform::ui::ViewController>(scene);
}

void ApprovalScreensFixture::present(const std::shared_ptr<platform::ui::ViewController>& screen) {
  dismissShown();
  screen->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  appRoot()->present(screen, true);
  drainMain();
}

void ApprovalScreensFixture::completed() {
  ++completions;
  // Each completion overwrites this copy, so a toast shown after the last one is missing from it.
  toastsAtCompletion = toastTexts();
}

keyvant::RoutingQuery::RequestDictionary pushRequest(const std::string& kuid, const std::string& tokenId) {
  return {{"kuid", kuid}, {"tokenid", tokenId}, {"url", kAccounts},
          {"city", "chennai"}, {"browser", "chrome"}, {"os", "macOS"}};
}

}  // namespace approvaltest
