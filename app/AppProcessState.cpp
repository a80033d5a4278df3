#include "app/AppProcessState.h"

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/PVUIUtil.h"
#include "app/PVUtil.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/KeyPairViewController.h"
#include "platform/passgate/KPassgate.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"

namespace keyvant {

void AppProcessState::forget() {
  PVNetworkManager::resetShared();
  PVUtil::resetShared();
  PVUIUtil::resetShared();
  PVUserHandler::resetShared();
  UtilityState::reset();
  KVKeyChainWrapper::reset();
  KeyPairViewController::resetClassPrivateKeyRef();
  PVEnvironment::shared().reset();
  platform::passgate::KPassgate::reset();
  searchkit::KeloSearchKit::reset();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  searchclient::URLCache::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::UserAgentHelper::reset();
}

}  // namespace keyvant
