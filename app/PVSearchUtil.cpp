/*
 * Narrows the search framework to a fixed set of services, then asks it which OAuth scopes that
 * set requires.
 */
#include "app/PVSearchUtil.h"

#include <algorithm>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/SearchKitConfig.h"

namespace keyvant {

std::vector<std::string> PVSearchUtil::getScopes() const {
  using Services = searchclient::KSClientServiceNameConstants;
  // The accounting and invoicing services are not searched from the app.
  searchkit::SearchKitConfig::setEnabledServices(
      {Services::Rolla, Services::Staffa, Services::Quillo, Services::Jabbro, Services::Vaulto,
       Services::Tribo, Services::Documents, Services::Salix, Services::Helpa, Services::Buildr,
       Services::Chartr, Services::Lorra, Services::HelpPages, Services::Blastr, Services::Rereverov});
  // The scopes are read only after the services are enabled, since the answer is meant to cover
  // that set; sorting makes their order independent of the framework's.
  auto scopes = searchkit::SearchKitConfig::getRequiredOAuthScopes();
  std::sort(scopes.begin(), scopes.end());
  return scopes;
}

}  // namespace keyvant
