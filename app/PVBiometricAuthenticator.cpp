#include "app/PVBiometricAuthenticator.h"

#include "app/PVUtil.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Color.h"
#include "platform/ui/Layer.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace keyvant {
namespace {

// Above everything the app shows, presented screens and overlays included.
constexpr double kOwnerCheckCoverZPosition = 2000;

// The system's prompt stands over the whole app while it waits: nothing under it takes a touch, so
// a control tapped again meanwhile asks no second check. The cover goes with the answer.
std::shared_ptr<platform::ui::View> coverWhileAsking(const std::shared_ptr<platform::ui::ViewController>& controller) {
  const auto shown = controller ? controller->viewIfLoaded() : nullptr;
  const auto window = shown ? shown->window() : nullptr;
  if (!window) return nullptr;
  auto cover = std::make_shared<platform::ui::View>(window->bounds());
  cover->setBackgroundColor(platform::ui::Color::clear());
  cover->setAccessibilityIdentifier("ownerCheckCover");
  cover->layer().zPosition = kOwnerCheckCoverZPosition;
  window->addSubview(cover);
  return cover;
}

}  // namespace

void PVBiometricAuthenticator::showBiometricConfirmation(
    const std::shared_ptr<platform::ui::ViewController>& controller, Completion completion) {
  platform::auth::AuthenticationContext context;
  std::optional<platform::Error> refusal;
  if (context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics, &refusal)) {
    context.evaluatePolicy(
        platform::auth::Policy::deviceOwnerAuthentication, "Authenticate",
        [completion = std::move(completion), cover = coverWhileAsking(controller)](
            bool success, std::optional<platform::Error> error) {
          platform::DispatchQueue::main()->async([completion, cover, success, error] {
            if (cover) cover->removeFromSuperview();
            if (completion) completion(success ? std::nullopt : error);
          });
        });
    return;
  }
  if (refusal) {
    PVUtil::shared()->explainOwnerCheckRefusal(controller, *refusal, context.biometryType());
  } else {
    // A check that did not run never confirms the owner, whether or not the device says why.
    refusal = platform::auth::AuthenticationError::make(platform::auth::AuthenticationErrorCode::biometryNotAvailable);
  }
  if (completion) completion(refusal);
}

}  // namespace keyvant
