#include "KAnalytics/common/KAProcessState.h"

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/WCSessionSwizzlerDelegate.h"

namespace kanalytics {

void forgetProcessState() {
  KAGlobalQueue::resetSharedQueue();
  KAPIIManager::sharedManager().reset();
  KAFileManager::sharedInstance().reset();
  KANetworking::sharedManager().reset();
  KAEngine::sharedInstance().reset();
  KAKeyChainWrapper::resetKeyChainStore();
  KABundle::getInstance().setEventsProtocolClass(nullptr);
  KABundle::getInstance().setLang("");
  KASystemProperties::sharedInstance().reset();
  KACrash::sharedManager().reset();
  KACustomHandlerManager::setCustomHandler(nullptr);
  WCSessionSwizzlerDelegate::getInstance()->reset();
}

}  // namespace kanalytics
