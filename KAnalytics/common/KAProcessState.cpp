/*
 * Resets the SDK's process-wide objects one after another, so that later use begins as in a new
 * process. Some are replaced through static calls, others keep their instance and clear its
 * contents. A new singleton that holds state needs a step here, or its state survives into the
 * next simulated process.
 */
#include "KAnalytics/common/KAProcessState.h"

#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAStoreReviewManager.h"
#include "KAnalytics/common/KAUpdateManager.h"
#include "KAnalytics/common/KASystemProperties.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "KAnalytics/iOS/Alerts/KALoader.h"
#include "KAnalytics/common/WCSessionSwizzlerDelegate.h"

namespace kanalytics {

void forgetProcessState() {
  KAGlobalQueue::resetSharedQueue();
  KAPIIManager::getInstance().reset();
  KAFileManager::sharedInstance().reset();
  KANetworking::sharedManager().resetToFreshProcess();
  KAEngine::getInstance().resetToFreshProcess();
  // The user, directory and consent values live in this store and not in KAPIIManager, so
  // resetting that class does not replace this step.
  KAKeyChainWrapper::resetKeyChainStore();
  KABundle::getInstance().setEventsProtocolClass(nullptr);
  // Empty text means no SDK language, which makes the update request fall back to the system
  // language.
  KABundle::getInstance().setLang("");
  KABundle::getInstance().setLocation("");
  KALog::resetInstance();
  KASystemProperties::sharedInstance().reset();
  KAStoreReviewManager::getInstance().reset();
  KAUpdateManager::sharedManager().reset();
  KAThemeManager::reset();
  KACustomHandlerManager::reset();
  KALoader::reset();
  KAnalyticsUIApplication::getInstance().setAnalyticsScreenIsActive(false);
  KACrash::sharedManager().reset();
  KACustomHandlerManager::setCustomHandler(nullptr);
  WCSessionSwizzlerDelegate::getInstance()->reset();
  KABugNetworkManager::resetSharedManager();
  KBugSquashKit::resetListener();
}

}  // namespace kanalytics
