#include "app/SignOutCodesNotice.h"

#include <algorithm>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/PVUserHandler.h"

namespace keyvant {

std::optional<std::string> SignOutCodesNotice::forSignOutOf(const std::string& kuid) {
  // As the clean-up decides: the list that becomes empty without the account.
  const auto accounts = PVUserHandler::getKUIDsList();
  if (!accounts || std::any_of(accounts->begin(), accounts->end(),
                               [&kuid](const std::string& other) { return other != kuid; })) {
    return std::nullopt;
  }
  const auto codes = AuthenticatorDataHandler::shared()->getAllAuthSecrets();
  if (!codes || codes->empty()) return std::nullopt;
  const auto count = codes->size();
  return std::to_string(count) + (count == 1 ? " code" : " codes") +
         " on this phone will be removed with this last account.";
}

std::string SignOutCodesNotice::appendedTo(const std::string& text, const std::string& kuid) {
  const auto notice = forSignOutOf(kuid);
  return notice ? text + "\n\n" + *notice : text;
}

}  // namespace keyvant
