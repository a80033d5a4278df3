/*
 * Makes turning MFA off the way to a working sign-out button. The switch leads through an owner
 * check or a question to one server request, whose answer updates the stored account record before
 * the card redraws from it. A single redraw step sets the switch and the button from the account's
 * MFA state; it runs on load, when a request can't start and after the answer. Views are held
 * weakly and locked at each use, so a late callback finds nothing to touch. Signing out itself is
 * left to the caller's block.
 */
#include "app/PVLogoutPopUpController.h"

#include <nlohmann/json.hpp>

#include "app/ChangesUnderWay.h"
#include "app/PVUIUtil.h"
#include "app/MFATurnOffQuestion.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVSwitch.h"
#include "app/SignOutCodesNotice.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Nib.h"

namespace keyvant {
namespace {

// A tenth of the card's width: a card 315 wide gets corners of radius 31.5.
constexpr double kLogoutCornerRadiusPerWidth = 0.1;
constexpr double kDimmedAlpha = 0.3;

}  // namespace

void PVLogoutPopUpController::loadView() {
  // The controller passes itself as owner so that the nib's builder can fill in its outlets. The
  // nib has to be registered before the view is first loaded; otherwise the base class's view is
  // used and the outlets stay empty, which is why each one is checked before use.
  const auto nib = platform::ui::Nib::named(kNibName);
  const auto views = nib ? nib->instantiate(sharedAs<PVLogoutPopUpController>())
                         : std::vector<std::shared_ptr<platform::ui::View>>{};
  if (views.empty()) return ViewController::loadView();
  setView(views.front());
}

void PVLogoutPopUpController::viewDidLoad() {
  ViewController::viewDidLoad();
  // With no account at all, the email is blank, the non-enforced text is shown and setSwitch
  // leaves sign-out enabled, because a missing account counts as MFA off.
  if (!thisUser) thisUser = PVUserHandler::shared()->getCurrentUser();
  const auto signOut = UnicodeText::uppercased(Localized::string("PVSettings_table_signout"));
  if (const auto label = labelEmail.lock()) label->setText(thisUser ? thisUser->userEmail.value_or("") : "");
  if (const auto button = buttonSignout.lock()) button->setTitle(signOut);
  if (const auto label = labelTitle.lock()) label->setText(signOut);
  if (const auto button = buttonCancel.lock()) button->setTitle(Localized::string("Common_cancel"));
  if (const auto label = labelDisableMFA.lock())
    label->setText(Localized::string("PVSettings_disableTFA_alert_title"));
  if (const auto label = labelDescription.lock()) {
    const bool enforced = thisUser && thisUser->isMFAEnforced();
    const auto why = Localized::string(enforced ? "PVSettings_disableTFA_alert_subtitle_enforced"
                                                : "PVSettings_disableTFA_alert_subtitle_non_enforced");
    label->setText(thisUser ? SignOutCodesNotice::appendedTo(why, thisUser->kuid) : why);
  }
  if (const auto spinner = activityIndicator.lock()) spinner->setHidden(true);
  setSwitch();
}

void PVLogoutPopUpController::viewWillAppear(bool animated) {
  ViewController::viewWillAppear(animated);
  // After the current layout pass, when the card has its final width.
  platform::DispatchQueue::main()->async([weak = std::weak_ptr(viewPopUp)] {
    const auto card = weak.lock();
    if (!card) return;
    // The top-left corner stays square, as on every card of the app.
    UIViewExtension::roundCorners(*card,
                                  RectCorner::topRight | RectCorner::bottomLeft | RectCorner::bottomRight,
                                  kLogoutCornerRadiusPerWidth * card->bounds().width());
  });
}

// Redraws from thisUser alone, so that must be up to date before the call. If MFA is on and also
// enforced, the switch is hidden while sign-out stays disabled, which leaves Cancel as the card's
// only working control.
void PVLogoutPopUpController::setSwitch() {
  const bool mfa = thisUser && thisUser->isMFA();
  if (const auto toggle = switchDisableMFA.lock()) {
    toggle->setOn(mfa, true);
    toggle->setHidden(mfa && thisUser->isMFAEnforced());
  }
  if (const auto button = buttonSignout.lock()) {
    button->setUserInteractionEnabled(!mfa);
    button->setAlpha(mfa ? kDimmedAlpha : 1.0);
  }
}

// The switch has already moved when this runs, so a failed check has to set it back to on by hand;
// no request has been sent by then.
void PVLogoutPopUpController::switchMFA(platform::ui::Control&) {
  if (!thisUser || !thisUser->isBiometric) return confirmDisableMFA();
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<PVLogoutPopUpController>(),
      [weak = std::weak_ptr(sharedAs<PVLogoutPopUpController>())](std::optional<platform::Error> error) {
        const auto self = weak.lock();
        if (!self) return;
        if (!error) return self->disableMFA();
        if (const auto toggle = self->switchDisableMFA.lock()) toggle->setOn(true, true);
        UIViewControllerExtension::showToast(self, "Verification failed", false);
      });
}

// Without the owner check nothing else stands between one tap and MFA off on the server, which
// Cancel on the card would not turn back on.
void PVLogoutPopUpController::confirmDisableMFA() {
  const auto weak = std::weak_ptr(sharedAs<PVLogoutPopUpController>());
  MFATurnOffQuestion::ask(
      sharedAs<PVLogoutPopUpController>(),
      [weak] {
        if (const auto self = weak.lock()) self->disableMFA();
      },
      [weak] {
        const auto self = weak.lock();
        if (const auto toggle = self ? self->switchDisableMFA.lock() : nullptr) toggle->setOn(true, true);
      });
}

void PVLogoutPopUpController::disableMFA() {
  if (!thisUser) return;
  // Once for the account, whichever screen asked: a turn-off already running leaves the switch on.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInMode(thisUser->kuid), nullptr);
  // Nothing was sent and thisUser has not changed, so the redraw puts the switch back to the
  // account's state.
  if (!change) return setSwitch();
  if (const auto spinner = activityIndicator.lock()) {
    spinner->setHidden(false);
    spinner->startAnimating();
  }
  // Hidden until the answer comes, so the card can't ask a second time; the spinner takes its
  // place.
  if (const auto toggle = switchDisableMFA.lock()) toggle->setHidden(true);
  // The callback holds its own reference to the change, which keeps it alive until the answer even
  // if the card closes first.
  PVMFAPrefAPIHandler::shared()->disableMode(
      *change, [weak = std::weak_ptr(sharedAs<PVLogoutPopUpController>()), change](
                   std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        // MFA is off on the server: the stored record says so whether or not the card is still up;
        // an account signed out meanwhile is not written back.
        if (!error) {
          // This has to come before disableMFAAnswered, which fetches the record again to learn
          // that MFA is off.
          if (const auto stored = PVUserHandler::shared()->getUser(kuid)) stored->resetMFA();
          // Home reads the current account's record again, whichever account this was.
          platform::NotificationCenter::defaultCenter().post("updateHome", nullptr);
        }
        // Ended on success and failure alike, and before the card is looked up; otherwise closing
        // the card early would skip it.
        change->end();
        if (const auto self = weak.lock()) self->disableMFAAnswered(error);
      });
}

void PVLogoutPopUpController::disableMFAAnswered(const std::optional<platform::Error>& error) {
  if (const auto spinner = activityIndicator.lock()) {
    spinner->setHidden(true);
    spinner->stopAnimating();
  }
  const auto toggle = switchDisableMFA.lock();
  // Shown again before setSwitch, which has the last word and hides it once more if MFA is still
  // on and enforced.
  if (toggle) toggle->setHidden(false);
  if (error) {
    UIViewControllerExtension::showFailure(sharedAs<PVLogoutPopUpController>(), *error);
    return setSwitch();
  }
  // Turning off is one-way here: the switch stays visible but dimmed and deaf, so the card can't
  // be used to ask for MFA again.
  if (toggle) {
    toggle->setUserInteractionEnabled(false);
    toggle->setAlpha(kDimmedAlpha);
  }
  // The stored record, not the card's copy, so that nothing saved since is overwritten.
  if (const auto stored = PVUserHandler::shared()->getUser(thisUser->kuid)) thisUser = stored;
  setSwitch();
}

// The block can be replaced from outside and may be empty; calling an empty std::function would
// throw.
void PVLogoutPopUpController::logoutClicked(platform::ui::Control&) {
  if (logoutBlock) logoutBlock();
}

void PVLogoutPopUpController::cancelClicked(platform::ui::Control&) { dismiss(false); }

}  // namespace keyvant
