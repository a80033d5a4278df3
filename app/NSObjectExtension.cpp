/*
 * Builds an endpoint's full address by putting the first available base in front of its path.
 */
#include "app/NSObjectExtension.h"

#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUtil.h"

namespace keyvant {

std::string NSObjectExtension::getURL(const PVAPIMethods& forMethod,
                                      const std::optional<std::string>& havingBaseURL) {
  if (havingBaseURL) return *havingBaseURL + forMethod.method();
  // Reached only without a given base; an account lacking a base URL falls through to the
  // configuration.
  if (const auto user = PVUserHandler::shared()->getCurrentUser(); user && user->baseURL) {
    return *user->baseURL + forMethod.method();
  }
  return PVUtil::shared()->appConfig().accountsBaseURL() + forMethod.method();
}

}  // namespace keyvant
