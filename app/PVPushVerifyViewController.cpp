/*
 * Runs the card on which the user answers one pending sign-in. A filled `pushInfo` takes
 * precedence and waits for a button, while a link in `inAppPushInfo` goes straight to its approval
 * at load. Approvals pass through `afterOwnerCheck` first; a denial does not. Each request to the
 * server opens a change in the shared `changesUnderWay`, is sent by `PVMFAPrefAPIHandler`, and
 * ends that change in the reply before the screen is looked at. Replies hold the screen weakly, so
 * a card closed in the meantime shows nothing.
 */
#include "app/PVPushVerifyViewController.h"

#include <nlohmann/json.hpp>
#include <utility>

#include "app/AccountsServerReply.h"
#include "app/AnalyticsFacade.h"
#include "app/ChangesUnderWay.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVUIUtil.h"
#include "app/SignInRequestCard.h"
#include "app/SignInText.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TransitionCoordinator.h"

namespace keyvant {
namespace {

using ApprovalScreen = PVPushVerifyViewController;

// The server took no decision: the request waits to be answered again. A refused authorisation
// ends the card with the session instead.
bool tookNoDecision(const platform::Error& error) {
  // A refused authorisation gives false whatever `isUnanswered` says of it, so the callers treat
  // it as final and go on to close the card.
  return !AccountsServerReply::isRefusedAuthorisation(error) && AccountsServerReply::isUnanswered(error);
}

}  // namespace

std::weak_ptr<ApprovalScreen> PVPushVerifyViewController::weakSelf() { return sharedAs<ApprovalScreen>(); }

// `next` is handed the screen instead of capturing it, so a waiting check does not keep a closed
// card alive. With `asks` false it runs before this method returns; otherwise it runs from the
// check's callback.
void PVPushVerifyViewController::afterOwnerCheck(bool asks, std::function<void(ApprovalScreen&)> next) {
  if (!asks) return next(*this);
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<ApprovalScreen>(), [weak = weakSelf(), next = std::move(next)](std::optional<platform::Error> error) {
        const auto shown = weak.lock();
        // A failed or cancelled check drops `next` without a message here: nothing is sent and the
        // card stays as it was. `shown` keeps the screen alive while `next` runs.
        if (shown && !error) next(*shown);
      });
}

void PVPushVerifyViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto card = SignInRequestCard::addTo(*this);
  card.buttonAllowSignin->addTarget(sharedAs<ApprovalScreen>(), &ApprovalScreen::allowSignin,
                                    platform::ui::ControlEvent::touchUpInside);
  card.buttonDeny->addTarget(sharedAs<ApprovalScreen>(), &ApprovalScreen::deny, platform::ui::ControlEvent::touchUpInside);
  contentView_ = card.contentView;
  labelEmail_ = card.labelEmail;
  labelDetails_ = card.labelDetails;
}

void PVPushVerifyViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  if (const auto card = contentView_.lock()) card->setHidden(false);
  // A push only fills the labels here. When both fields are filled the link is ignored, in the
  // same order as in `allowSignin`, so the button answers the request that was loaded.
  if (!pushInfo.empty()) {
    setLabels();
  } else if (inAppPushInfo && !inAppPushInfo->empty()) {
    didScanQRCodeWithSecret(*inAppPushInfo);
  }
}

void PVPushVerifyViewController::viewWillAppear(bool animated) {
  platform::ui::ViewController::viewWillAppear(animated);
  SignInRequestCard::roundCardLater(contentView_.lock());
}

void PVPushVerifyViewController::setLabels() {
  const auto kuid = SignInRequestCard::value(pushInfo, "kuid");
  const auto user = kuid ? PVUserHandler::shared()->getUser(*kuid) : nullptr;
  // A missing "kuid" and an account that is not found end alike, before `thisUser` or a label is
  // changed.
  if (!user) return closeUnanswered();
  thisUser = user;
  if (const auto account = labelEmail_.lock()) {
    // Another service's request is titled by its own "label", or by nothing when it has none; an
    // account without an email falls back to "Request from".
    account->setText(thirdPartyPush ? SignInRequestCard::value(pushInfo, "label").value_or("")
                                    : user->userEmail.value_or("Request from"));
  }
  if (const auto details = labelDetails_.lock()) details->setText(SignInRequestCard::detailsLine(pushInfo));
}

void PVPushVerifyViewController::allowSignin() {
  if (!pushInfo.empty()) {
    checkAndApprove();
  } else if (inAppPushInfo && !inAppPushInfo->empty()) {
    checkAndApproveOpenKeyvant();
  }
}

void PVPushVerifyViewController::checkAndApprove() {
  // `setLabels` fills this in; without an account there is no `isBiometric` to decide on, so Allow
  // does nothing.
  if (!thisUser) return;
  afterOwnerCheck(thisUser->isBiometric, [](ApprovalScreen& screen) {
    screen.thirdPartyPush ? screen.approveThirdPartySignin() : screen.approveSignin();
  });
}

void PVPushVerifyViewController::checkAndApproveOpenKeyvant() { approveLink(inAppPushInfo.value_or(""), false); }

void PVPushVerifyViewController::didScanQRCodeWithSecret(const std::string& secret) { approveLink(secret, true); }

void PVPushVerifyViewController::approveLink(const std::string& link, bool atLoad) {
  const auto request = SignInText::parse(link);
  // A link without a code, url or kuid ends here without a toast. The dereferences in the lambda
  // below rely on this test.
  if (!request || !request->code || !request->url || !request->kuid) return;
  const auto user = PVUserHandler::shared()->getUser(*request->kuid);
  if (!user) {
    UIViewControllerExtension::showToast(sharedAs<ApprovalScreen>(), atLoad ? "Invalid user" : "User does not exist", false);
    return;
  }
  if (const auto account = labelEmail_.lock()) account->setText(user->userEmail.value_or(""));
  if (const auto details = labelDetails_.lock(); details && atLoad) details->setHidden(true);
  // The request is copied into the lambda because the owner check may answer after this method and
  // its local `request` are gone.
  afterOwnerCheck(user->isBiometric, [request = *request](ApprovalScreen& screen) {
    screen.verifyQRCode(*request.kuid, *request.code, *request.url);
  });
}

void PVPushVerifyViewController::verifyQRCode(const std::string& kuid, const std::string& code,
                                              const std::string& accountURL) {
  // The change is keyed by account and code. When `begin` returns none, nothing is sent and no
  // message is shown here.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInApproval(kuid, code), view());
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->approveSignin(
      *change, true, code, accountURL, [weak = weakSelf(), change](auto, std::optional<platform::Error> error, auto) {
        // Ending the change comes before the lock, so it ends even when the screen has gone. The
        // lambda's own copy keeps it available until the reply.
        change->end();
        if (const auto screen = weak.lock()) screen->finishApproval(error, false);
      });
}

void PVPushVerifyViewController::approveSignin() {
  const auto tokenId = SignInRequestCard::value(pushInfo, "tokenid");
  const auto url = SignInRequestCard::value(pushInfo, "url");
  const auto kuid = SignInRequestCard::value(pushInfo, "kuid");
  // A push that lacks one of the three values sends nothing and leaves the card open.
  if (!tokenId || !url || !kuid) return;
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInApproval(*kuid, *tokenId),
                                                            contentView_.lock());
  if (!change) return;
  // The flag is false for a pushed request, answered by its token id, and true in `verifyQRCode`,
  // answered by the link's code.
  PVMFAPrefAPIHandler::shared()->approveSignin(
      *change, false, *tokenId, *url, [weak = weakSelf(), change](auto, std::optional<platform::Error> error, auto) {
        change->end();
        if (const auto screen = weak.lock()) screen->finishApproval(error, true);
      });
}

void PVPushVerifyViewController::finishApproval(const std::optional<platform::Error>& error, bool asksForReview) {
  const auto self = sharedAs<ApprovalScreen>();
  if (error && AccountsServerReply::isRefusedAuthorisation(*error)) {
    // The session-expired pop-up says it: the sign-in was not allowed.
    if (onComplete) onComplete();
    return;
  }
  if (error) {
    // An approval the server took no decision on leaves the card to answer again.
    const bool answerable = tookNoDecision(*error);
    // `onComplete` waits for the alert's OK instead of running beside it. If the server took no
    // decision, OK only removes the alert and the card can be answered again.
    UIViewControllerExtension::showAlert(self, std::nullopt, error->localizedDescription(),
                                         [weak = weakSelf(), answerable](platform::ui::AlertAction&) {
                                           const auto screen = weak.lock();
                                           if (screen && !answerable && screen->onComplete) screen->onComplete();
                                         },
                                         nullptr);
    return;
  }
  UIViewControllerExtension::showToast(self, Localized::string("PV_MFA_verify_alert_approve"), true);
  // `onComplete` has to come before the review prompt: if it starts closing the screen,
  // `askForReviewOnceClosed` finds the transition to wait for. Called the other way round, it
  // would prompt at once.
  if (onComplete) onComplete();
  if (asksForReview) askForReviewOnceClosed();
}

void PVPushVerifyViewController::askForReviewOnceClosed() {
  const auto prompt = [] { AnalyticsFacade::shared()->staticStoreReviewPrompt(); };
  // The prompt shows over the top screen, which this one is not while it is on its way out.
  if (const auto closing = transitionCoordinator()) {
    // There is nothing to animate; only the completion is wanted. `prompt` captures nothing, so it
    // can still run after the screen is destroyed.
    closing->animateAlongsideTransition({}, [prompt](bool) { prompt(); });
  } else {
    prompt();
  }
}

void PVPushVerifyViewController::approveThirdPartySignin() {
  const auto label = SignInRequestCard::value(pushInfo, "label");
  const auto app = SignInRequestCard::value(pushInfo, "app");
  if (!label || !app) return;
  // The time-based code is made here, after the owner check, because such a code is valid only
  // briefly and the check can take a while. An entry that yields no code sends nothing.
  const auto code = AuthenticatorDataHandler::shared()->getTOTPCode(*app, *label);
  const auto tokenId = SignInRequestCard::value(pushInfo, "tokenid");
  if (!code || !tokenId) return;
  // The request names no account: it is the current account's, whose code it is answered with.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(
      ChangesUnderWay::signInApproval(ChangesUnderWay::currentKuid(), *tokenId), contentView_.lock());
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->approveThirdPartySignIn(
      *change, *tokenId, *code, [weak = weakSelf(), change](auto, std::optional<platform::Error> error, auto) {
        change->end();
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) {
          UIViewControllerExtension::showFailure(screen, *error);
          // An approval the server took no decision on leaves the card to answer again.
          if (tookNoDecision(*error)) return;
        } else {
          UIViewControllerExtension::showToast(screen, Localized::string("PV_MFA_verify_alert_approve"), true);
        }
        // Reached after success and after a failure that is final. This path closes the card
        // itself, where `finishApproval` and `deny` leave that to `onComplete`.
        SignInRequestCard::close(*screen, true);
      });
}

void PVPushVerifyViewController::deny() {
  // Without a push there is no denial to send, so declining a link just completes the card.
  if (pushInfo.empty()) {
    if (onComplete) onComplete();
    return;
  }
  const auto tokenId = SignInRequestCard::value(pushInfo, "tokenid");
  const auto url = SignInRequestCard::value(pushInfo, "url");
  const auto kuid = SignInRequestCard::value(pushInfo, "kuid");
  if (!tokenId || !url || !kuid) return;
  // The key is built from the same account and token id as in `approveSignin`, so allowing and
  // denying one push count as the same change.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInApproval(*kuid, *tokenId),
                                                            contentView_.lock());
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->denySignIn(
      *change, *tokenId, *url, [weak = weakSelf(), change](auto, std::optional<platform::Error> error, auto) {
        change->end();
        const auto screen = weak.lock();
        if (!screen) return;
        if (error) {
          UIViewControllerExtension::showFailure(screen, *error);
          // A denial the server took no decision on leaves the card to deny again.
          if (tookNoDecision(*error)) return;
        } else {
          UIViewControllerExtension::showToast(screen, Localized::string("PV_MFA_verify_alert_deny"), true);
        }
        // Runs after a successful denial and after a final failure, including a refused
        // authorisation.
        if (screen->onComplete) screen->onComplete();
      });
}

// `setLabels` can call this from `viewDidLoad`, before the screen has appeared, so the closing is
// put off.
void PVPushVerifyViewController::closeUnanswered() { SignInRequestCard::closeLater(sharedAs<ApprovalScreen>()); }

}  // namespace keyvant
