#include "tests/kanalytics/SdkProcessState.h"

#include <fstream>

#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KANetworking.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "platform/foundation/Bundle.h"
#include "platform/security/Keychain.h"

namespace kanalyticstest {

SdkProcessState::SdkProcessState(const std::filesystem::path& device) : appBundle(device / "Pad.app") {
  std::filesystem::create_directories(appBundle);
  std::ofstream(appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string></dict></plist>";
  platform::Bundle::setMain(platform::Bundle(appBundle));
  platform::security::Keychain::configure({"team.com.kelo.inhouse.keyvant"});
  restart();
}

SdkProcessState::~SdkProcessState() {
  kanalytics::KAGlobalQueue::resetSharedQueue();
  platform::Bundle::resetMain();
  platform::security::Keychain::reset();
}

void SdkProcessState::restart() {
  kanalytics::KAGlobalQueue::resetSharedQueue();
  kanalytics::KAPIIManager::sharedManager().reset();
  kanalytics::KAFileManager::sharedInstance().reset();
  kanalytics::KANetworking::sharedManager().reset();
  kanalytics::KAEngine::sharedInstance().reset();
  kanalytics::KAKeyChainWrapper::resetKeyChainStore();
  kanalytics::KABundle::getInstance().setEventsProtocolClass(nullptr);
}

}  // namespace kanalyticstest
