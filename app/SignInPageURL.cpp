/*
 * Joins the page's address from the configuration's values and fixed parameters; the dark-mode
 * parameter goes last and is left out, not sent as false, on a light screen.
 */
#include "app/SignInPageURL.h"

#include "app/ScopeList.h"

namespace keyvant {

std::string SignInPageURL::build(PVConfiguration configuration, bool darkMode) {
  std::string url =
      configuration.accountsBaseURL() + "/oauth/v2/mobile/auth?client_id=" + configuration.oauthClientID() +
      "&scope=" + ScopeList::joined(configuration.scopes()) + "&redirect_uri=" + configuration.urlScheme() +
      "&state=Test&response_type=code&access_type=offline&newmobilepage=true";
  if (darkMode) url += "&darkmode=true";
  return url;
}

}  // namespace keyvant
