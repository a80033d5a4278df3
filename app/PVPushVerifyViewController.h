#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/PVUIUtil.h"
#include "app/RoutingQuery.h"
#include "platform/foundation/Error.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Label;
}

namespace keyvant {

class PVUser;

// The approval screen of one pending sign-in: a push's request, another service's request, or a
// browser link opened in the app (approved as it loads).
class PVPushVerifyViewController : public platform::ui::ViewController {
 public:
  // The request parsed from a push.
  RoutingQuery::RequestDictionary pushInfo;
  // The text of a browser approval link.
  std::optional<std::string> inAppPushInfo;
  // The request came from another service's authenticator entry.
  bool thirdPartyPush = false;
  // Runs once the server has answered the user's approval or denial.
  std::function<void()> onComplete;
  // The account of the request shown.
  std::shared_ptr<PVUser> thisUser;

  void loadView() override;
  void viewDidLoad() override;
  void viewWillAppear(bool animated) override;

  // Shows the account and the sign-in attempt of the current `pushInfo`; closes the screen when
  // the request names no account saved on this device.
  void setLabels();
  // The buttons.
  void allowSignin();
  void deny();
  // The link's approval: at load, and again on Allow.
  void didScanQRCodeWithSecret(const std::string& secret);

 private:
  void checkAndApproveOpenKeyvant();
  // A pushed request: the owner check when the account asks for it, then the approval.
  void checkAndApprove();
  // Approves the link's request after the owner check when the account asks for it; `atLoad`
  // chooses the message for an account not on this phone.
  void approveLink(const std::string& link, bool atLoad);
  void approveSignin();
  void approveThirdPartySignin();
  void verifyQRCode(const std::string& kuid, const std::string& code, const std::string& accountURL);
  // An answer of the server to an approval: the toast and `onComplete`, or the alert whose OK
  // runs it.
  void finishApproval(const std::optional<platform::Error>& error, bool asksForReview);
  // The store-review prompt, once the screen has finished closing when `onComplete` closed it.
  void askForReviewOnceClosed();
  void closeUnanswered();
  // Runs `next` once the owner has passed the check, or at once when `asks` is false.
  void afterOwnerCheck(bool asks, std::function<void(PVPushVerifyViewController&)> next);
  std::weak_ptr<PVPushVerifyViewController> weakSelf();

  std::weak_ptr<platform::ui::View> contentView_;
  std::weak_ptr<platform::ui::Label> labelEmail_;
  std::weak_ptr<platform::ui::Label> labelDetails_;
};

}  // namespace keyvant
