/*
 * Gives the MFA set-up tests a signed-in account on a simulated Face ID phone, along with ways to
 * open the prompt and the set-up screen and to see what they did. The openers set a screen's
 * options before presenting it, then drain the main queue so that callers get a settled screen.
 * Results are read from the requests the local server received, from the topmost or root screen,
 * and from the shared animation log.
 */
#include "tests/app/mfasetup/MFASetupFixture.h"

#include "app/PVEditMFAViewController.h"
#include "app/PVPWPrefController.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/UIStoryboardExtension.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/AnimationLog.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewQuery.h"

namespace mfasetuptest {
namespace {

namespace ui = platform::ui;

// For account 3001 this ends in "/device/dt-3001/modeupdate". Reading and refusing updates share
// it, so both concern the same endpoint.
const std::string kModeUpdatePath = signouttest::kSelf + "/device/dt-" + kKuid + "/modeupdate";

}  // namespace

// The phone gets its biometry before the account signs in. The animation log is shared, so it is
// cleared last; transitions from signing in or from an earlier test then cannot satisfy
// flippedTheWindow.
MFASetupFixture::MFASetupFixture() {
  setPhone([](auto& phone) { phone.biometry = platform::device::BiometryKind::faceID; });
  signInAccount(kKuid);
  ui::AnimationLog::shared().clear();
}

void MFASetupFixture::setPhone(const std::function<void(platform::device::DeviceSettings&)>& change) {
  platform::device::DeviceProfile::update(change);
}

// Returns null when the root is some other screen once the queue has drained.
std::shared_ptr<keyvant::PVPWPrefController> MFASetupFixture::showPromptAsRoot() {
  keyvant::PVUIUtil::shared()->showBasicPromotionController();
  drainMain();
  return std::dynamic_pointer_cast<keyvant::PVPWPrefController>(rootScreen());
}

std::shared_ptr<keyvant::PVPWPrefController> MFASetupFixture::openPromptFromHome() {
  // This storyboard entry is a navigation stack with the prompt on top. The stack is what gets
  // presented, so the prompt can later push the set-up screen onto it.
  const auto stack = keyvant::UIStoryboardExtension::instantiate<ui::NavigationController>("PVPWPrefController_N");
  const auto prompt = std::dynamic_pointer_cast<keyvant::PVPWPrefController>(stack->topViewController());
  prompt->hideSkipOption = true;
  appRoot()->present(stack, false);
  drainMain();
  return prompt;
}

std::shared_ptr<keyvant::PVEditMFAViewController> MFASetupFixture::openSetupFromHome() {
  const auto stack = keyvant::UIStoryboardExtension::instantiate<ui::NavigationController>("PVEditMFAViewController_N");
  const auto setup = std::dynamic_pointer_cast<keyvant::PVEditMFAViewController>(stack->topViewController());
  // Both flags are set before presentation, so the screen comes up in update mode with its close
  // button.
  setup->editMode = true;
  setup->showClose = true;
  appRoot()->present(stack, false);
  drainMain();
  return setup;
}

std::shared_ptr<keyvant::PVEditMFAViewController> MFASetupFixture::waitForPushedSetup(
    const keyvant::PVPWPrefController& prompt) {
  // The stack is looked up afresh on each poll, because the push happens later. The result is null
  // while the prompt has no stack or another screen is on top, so callers check it before use.
  const auto top = [&prompt] {
    const auto stack = prompt.navigationController();
    return std::dynamic_pointer_cast<keyvant::PVEditMFAViewController>(stack ? stack->topViewController() : nullptr);
  };
  pumpUntil([&] { return top() != nullptr; });
  drainMain();
  return top();
}

std::vector<nlohmann::json> MFASetupFixture::modeUpdates() {
  std::vector<nlohmann::json> bodies;
  // Each body must be valid JSON; parse throws otherwise, which fails the test.
  for (const auto& request : requestsTo("PUT", kModeUpdatePath)) bodies.push_back(nlohmann::json::parse(request.body));
  return bodies;
}

// The message matters as well as the status: the test of a refused save expects this same text in
// the alert.
void MFASetupFixture::refuseModeUpdates() { failOnServer("PUT", kModeUpdatePath, 400, "Mode not allowed"); }

std::shared_ptr<keyvant::PVPopUpAlertController> MFASetupFixture::popUpOnTop() const {
  return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen.topMostScreen());
}

// Matches by title, such as "SAVE", or by outlet name, such as "switchPasswordless". A missed tap
// is recorded as a failure but does not stop the test, so later expectations may fail because of
// it.
void MFASetupFixture::tapOn(const std::string& titleOrOutlet) {
  const auto result = screen.tap(ui::ViewQuery::any(titleOrOutlet));
  EXPECT_TRUE(result.succeeded()) << titleOrOutlet << ": " << result.failureReason();
  drainMain();
}

bool MFASetupFixture::waitForTabShell() {
  return waitForRoot<keyvant::PVTabBarController>() != nullptr;
}

bool MFASetupFixture::flippedTheWindow() {
  for (const auto& record : ui::AnimationLog::shared().records()) {
    // Duration and options are compared exactly, so a flip of another length or with further
    // options does not count. 0.5 has an exact binary form, so the equality is reliable.
    if (record.kind == ui::AnimationKind::transition && record.duration == 0.5 &&
        record.options == ui::AnimationOptions::transitionFlipFromLeft) {
      return true;
    }
  }
  return false;
}

}  // namespace mfasetuptest
