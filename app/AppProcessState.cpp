/*
 * Clears process-wide state by having each owner reset its own: the app's account and UI state
 * first, then the search UI, then the search client.
 */
#include "app/AppProcessState.h"

#include "app/AccountCoreState.h"
#include "app/PVUIUtil.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace keyvant {

// Shared state kept by another class outlives this call unless that class's reset is added here.
void AppProcessState::forget() {
  AccountCoreState::forget();
  PVUIUtil::resetShared();
  searchkit::KeloSearchKit::reset();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  searchclient::URLCache::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
}

}  // namespace keyvant
