/*
 * Resets the account core's shared holders one after another on the calling thread, the network
 * manager first and the sign-on framework last; nothing is returned, so a caller gets no word of
 * how it went.
 */
#include "app/AccountCoreState.h"

#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVEnvironment.h"
#include "app/PVNetworkManager.h"
#include "app/PVUtil.h"
#include "app/UtilityState.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/KeyPairViewController.h"
#include "platform/passgate/KPassgate.h"

namespace keyvant {

void AccountCoreState::forget() {
  PVNetworkManager::resetShared();
  PVUtil::resetShared();
  PVUserHandler::resetShared();
  UtilityState::reset();
  KVKeyChainWrapper::reset();
  KeyPairViewController::resetClassPrivateKeyRef();
  PVEnvironment::shared().reset();
  platform::passgate::KPassgate::reset();
}

}  // namespace keyvant
