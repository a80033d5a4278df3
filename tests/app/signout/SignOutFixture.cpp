/*
 * Prepares sign-out tests on both sides, the phone's stored accounts and the local servers, then
 * reads back what a sign-out left. The constructor installs the app and the event recorder before
 * a test signs anyone in. Tests then set up accounts, pending sign-ins or failing answers, act on
 * the screen, and check the stored users, the toasts and the recorded requests.
 */
#include "tests/app/signout/SignOutFixture.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "app/AnalyticsFacade.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

namespace signouttest {

SignOutFixture::SignOutFixture() {
  installApp();
  keyvant::AnalyticsFacade::setShared(events);
}

// The sign-in comes first because the edit works on the account it stored. The edit changes the
// device already there, but replaces the policy and the profile whole.
void SignOutFixture::signInAccount(const std::string& kuid, Security security, bool current) {
  signIn(kuid, current);
  editAccount(kuid, [&](keyvant::PVUser& user) {
    user.modePref = security.mfa ? 0 : -1;
    user.isBiometric = security.biometric;
    user.device->isPrimary = security.primary;
    user.mfaPolicy = std::make_shared<keyvant::MFAPolicy>();
    user.mfaPolicy->isEnforced = security.enforced;
    user.profile = std::make_shared<keyvant::PVProfile>();
    user.profile->displayName = "Name " + kuid;
  });
  // Without MFA the server is told nothing here, so it keeps whatever security it already holds
  // for the account.
  if (!security.mfa) return;
  localkelo::AccountSecurity onServer;
  onServer.mode = 1;
  onServer.modePref = 0;
  onServer.bioType = 2;
  server().deviceState().setSecurity(kuid, onServer);
}

std::shared_ptr<keyvant::PVUser> SignOutFixture::stored(const std::string& kuid) {
  return keyvant::PVUserHandler::shared()->getUser(kuid);
}

std::optional<std::string> SignOutFixture::currentKuid() {
  const auto current = keyvant::PVUserHandler::shared()->getCurrentUser();
  return current ? std::optional(current->kuid) : std::nullopt;
}

std::vector<std::string> SignOutFixture::savedKuids() {
  // A missing list and an empty one both come back as an empty vector.
  return keyvant::PVUserHandler::getKUIDsList().value_or(std::vector<std::string>{});
}

std::string SignOutFixture::openQRSignIn(const std::string& kuid, const std::string& tokenId,
                                         bool namesAccount) {
  localkelo::SignInAttempt pending;
  pending.tokenId = tokenId;
  pending.kuid = kuid;
  pending.road = localkelo::SignInRoad::qr;
  // Counted from the fixture's clock, so the attempt has its whole lifetime left when it starts.
  pending.expiresAtMilliseconds = clock->nowMilliseconds() + localkelo::SignInAttempts::kLifetimeMilliseconds;
  server().attempts().start(pending);
  const std::string text = "code=" + tokenId + "&url=https://accounts.kelo.test";
  // The server's attempt holds the kuid either way; only the page's text leaves it out.
  return namesAccount ? text + "&kuid=" + kuid : text;
}

std::vector<std::string> SignOutFixture::toastTexts() const {
  std::vector<std::string> texts;
  // Looks exactly two levels down: a label nested deeper inside a toast is not found. A label
  // without text counts as "".
  for (const auto& toast : appWindow->subviews()) {
    for (const auto& view : toast->subviews()) {
      if (const auto label = std::dynamic_pointer_cast<platform::ui::Label>(view)) {
        texts.push_back(label->text().value_or(""));
      }
    }
  }
  return texts;
}

bool SignOutFixture::toastShows(const std::string& text) const {
  const auto texts = toastTexts();
  // Matches a label's whole text, not a part of it.
  return std::ranges::find(texts, text) != texts.end();
}

void SignOutFixture::failOnServer(const std::string& method, const std::string& path, int status,
                                  const std::string& message) {
  // Status and message are captured by copy, since the handler runs after this call has returned.
  kelo.accounts().handle(method, path, [status, message](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.status = status;
    // The extra braces make "errors" an array of one object: 500 and "Down" give
    // {"errors":[{"code":"Z999","message":"Down"}],"status_code":500}.
    response.body =
        nlohmann::json{{"status_code", status}, {"errors", {{{"code", "Z999"}, {"message", message}}}}}
            .dump();
    return response;
  });
}

std::vector<localkelo::RecordedRequest> SignOutFixture::requestsTo(const std::string& method,
                                                                   const std::string& path) {
  std::vector<localkelo::RecordedRequest> matching;
  // Narrows the base fixture's list for the path, keeping its order.
  for (auto& request : ServicesFixture::requestsTo(path)) {
    if (request.method == method) matching.push_back(std::move(request));
  }
  return matching;
}

}  // namespace signouttest
