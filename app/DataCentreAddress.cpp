/*
 * Rewrites an address for an account in two steps: the framework proposes one, then the
 * environment decides whether it may be followed. Accounts and web pages differ only in the
 * environment method passed to rewritten().
 */
#include "app/DataCentreAddress.h"

#include "app/PVEnvironment.h"
#include "app/UtilityState.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {
namespace {

using Followed = std::optional<std::string> (PVEnvironment::*)(PVConfiguration, const std::string&) const;

std::optional<std::string> rewritten(const std::string& url, const std::optional<std::string>& kuid,
                                     Followed followed) {
  const auto transformed = platform::passgate::KPassgate::getTransformedURLStringForURL(url, kuid);
  if (!transformed) return std::nullopt;
  // Two outcomes stay apart: no proposal has already returned absent, while a proposal the
  // environment turns down falls back to the address as given.
  return (PVEnvironment::shared().*followed)(UtilityState::currentConfiguration(), *transformed).value_or(url);
}

}  // namespace

std::optional<std::string> DataCentreAddress::forAccount(const std::string& url,
                                                         const std::optional<std::string>& kuid) {
  return rewritten(url, kuid, &PVEnvironment::dataCentreURL);
}

std::optional<std::string> DataCentreAddress::pageForAccount(const std::string& url,
                                                             const std::optional<std::string>& kuid) {
  return rewritten(url, kuid, &PVEnvironment::dataCentrePageURL);
}

}  // namespace keyvant
