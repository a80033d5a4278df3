#include "app/DataCentreAddress.h"

#include "app/PVEnvironment.h"
#include "app/UtilityState.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {

std::optional<std::string> DataCentreAddress::forAccount(const std::string& url,
                                                         const std::optional<std::string>& kuid) {
  const auto rewritten = platform::passgate::KPassgate::getTransformedURLStringForURL(url, kuid);
  if (!rewritten) return std::nullopt;
  return PVEnvironment::shared()
      .dataCentreURL(UtilityState::currentConfiguration(), *rewritten)
      .value_or(url);
}

}  // namespace keyvant
