#include "app/PVAccountHandler.h"

#include <nlohmann/json.hpp>

#include "app/ChangesUnderWay.h"
#include "app/MultiUserUtil/AccountSignIn.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVLogoutPopUpController.h"
#include "app/PVUIUtil.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/PVUtil.h"
#include "app/SignOutCodesNotice.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/ui/ViewController.h"

namespace keyvant {
namespace {

// MFA has to be turned off before this device, the account's primary one, lets go of it.
bool needsMFAOffFirst(const PVUser& user) { return user.isMFA() && user.isPrimary(); }

void failed(const PVAccountHandler::Screen& from, const platform::Error& error) {
  UIViewControllerExtension::showFailure(from, error);
}

// A sign-out's answer acts on the sign-in it went for, and on nothing once that has left the phone
// (its session found ended meanwhile, the account maybe signed in anew): that departure was said
// where it happened, and whatever stands now is not the answer's to change.
bool answersFor(const std::optional<AccountSignIn>& signIn) { return signIn && signIn->stands(); }

}  // namespace

std::shared_ptr<PVAccountHandler> PVAccountHandler::shared() {
  static const auto handler = std::make_shared<PVAccountHandler>();
  return handler;
}

void PVAccountHandler::logout(const Screen& from, Completion completion) {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (!current || isSigningOut(current->kuid)) return;
  if (needsMFAOffFirst(*current)) {
    return presentDisableMFACard(from, nullptr, [this, completion](const Screen& presenter) {
      makeLogoutCall(presenter, completion);
    });
  }
  confirmLogout(from, current->kuid, [this, weakFrom = std::weak_ptr(from), completion] {
    // The account may have changed while the question was up.
    if (const auto user = PVUserHandler::shared()->getCurrentUser()) {
      makeLogoutCall(weakFrom.lock(), user->kuid, completion);
    }
  });
}

void PVAccountHandler::logout(const Screen& from, const std::shared_ptr<PVUser>& user,
                              Completion completion) {
  if (!user || isSigningOut(user->kuid)) return;
  if (needsMFAOffFirst(*user)) {
    return presentDisableMFACard(from, user, [this, kuid = user->kuid, completion](const Screen& presenter) {
      makeLogoutCall(presenter, kuid, completion);
    });
  }
  confirmLogout(from, user->kuid, [this, weakFrom = std::weak_ptr(from), kuid = user->kuid, completion] {
    makeLogoutCall(weakFrom.lock(), kuid, completion);
  });
}

bool PVAccountHandler::isSigningOut(const std::string& kuid) {
  return PVUIUtil::shared()->changesUnderWay().runs(ChangesUnderWay::signOut(kuid));
}

std::shared_ptr<ChangesUnderWay::Change> PVAccountHandler::beginSignOut(const Screen& from, const std::string& kuid) {
  return PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signOut(kuid), from ? from->view() : nullptr);
}

void PVAccountHandler::presentDisableMFACard(const Screen& from, const std::shared_ptr<PVUser>& user,
                                             std::function<void(const Screen& from)> logoutBlock) {
  if (!from) return;
  const auto card = std::make_shared<PVLogoutPopUpController>();
  card->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  card->thisUser = user;
  // Asked for, by the person or a sign-out link: no way in passes it over (Window::showWhenPlaceFree).
  card->setKeepsPlace(true);
  // Weak: the presenter holds the card while it is up.
  card->logoutBlock = [weakCard = std::weak_ptr(card), weakFrom = std::weak_ptr(from),
                       logoutBlock = std::move(logoutBlock)] {
    const auto card = weakCard.lock();
    if (!card) return;
    UIViewControllerExtension::closeScreen(card, false, [weakFrom, logoutBlock] { logoutBlock(weakFrom.lock()); });
  };
  from->present(card, false);
}

void PVAccountHandler::confirmLogout(const Screen& from, const std::string& kuid,
                                     std::function<void()> confirmed) {
  // Answered before any way in, as the card above.
  UIViewControllerExtension::showPopUpAlert(
      from, "SIGN OUT",
      SignOutCodesNotice::appendedTo(Localized::string("PVSettings_logout_alert") + "?", kuid), nullptr,
      UnicodeText::uppercased(Localized::string("PVSettings_table_signout")),
      Localized::string("Common_cancel"), std::move(confirmed), nullptr, true);
}

void PVAccountHandler::makeLogoutCall(const Screen& from, Completion onComplete) {
  // The account the server signs out is the one current when the request goes.
  const auto current = PVUserHandler::shared()->getCurrentUser();
  const auto kuid = current ? std::optional(current->kuid) : std::nullopt;
  auto change = beginSignOut(from, kuid.value_or(""));
  if (!change) return;
  const auto signIn = kuid ? AccountSignIn::of(*kuid) : std::nullopt;
  PVUserPrefAPIHandler::shared()->logoutCurrentUser(
      *change, [from, signIn, onComplete, change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                                  const std::string& kuid) {
        change->end();
        if (!kuid.empty() && !answersFor(signIn)) return;
        if (error) {
          failed(from, *error);
          return onComplete(error);
        }
        if (!kuid.empty()) PVUtil::shared()->removeSignedOutAccount(kuid);
        onComplete(std::nullopt);
      });
}

void PVAccountHandler::makeLogoutCall(const Screen& from, const std::string& kuid, Completion onComplete) {
  auto change = beginSignOut(from, kuid);
  if (!change) return;
  PVUserPrefAPIHandler::shared()->logoutUser(
      *change, [from, signIn = AccountSignIn::of(kuid), onComplete, change](
                   std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        change->end();
        if (!answersFor(signIn)) return;
        if (error) {
          failed(from, *error);
          // A dead session of the current account signs it out here too.
          PVUtil::shared()->callPassgateCheckAndLogout();
          return onComplete(error);
        }
        PVUtil::shared()->removeSignedOutAccount(kuid);
        onComplete(std::nullopt);
      });
}

}  // namespace keyvant
