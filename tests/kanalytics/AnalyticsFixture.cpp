#include "tests/kanalytics/AnalyticsFixture.h"

#include <fstream>

#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "platform/foundation/Bundle.h"

namespace kanalyticstest {

AnalyticsFixture::AnalyticsFixture() : appBundle(device.path() / "Pad.app") {
  std::filesystem::create_directories(appBundle);
  std::ofstream(appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.pad</string></dict></plist>";
  platform::Bundle::setMain(platform::Bundle(appBundle));
  restartProcess();
}

AnalyticsFixture::~AnalyticsFixture() {
  kanalytics::KAGlobalQueue::resetSharedQueue();
  platform::Bundle::resetMain();
}

std::shared_ptr<kanalytics::KAGlobalQueue> AnalyticsFixture::queue() { return kanalytics::KAGlobalQueue::sharedQueue(); }

void AnalyticsFixture::settle() { queue()->waitUntilIdle(); }

void AnalyticsFixture::restartProcess() {
  kanalytics::KAGlobalQueue::resetSharedQueue();
  kanalytics::KAPIIManager::sharedManager().reset();
  kanalytics::KAFileManager::sharedInstance().reset();
  kanalytics::KAEngine::sharedInstance().setKuid(0);
}

}  // namespace kanalyticstest
