/*
 * Sets up a small host app and the process-wide state the SDK relies on, and takes both down
 * again. The constructor writes the app's bundle, makes it the main one, configures the keychain
 * and then forgets earlier process state; the destructor resets the shared objects.
 */
#include "tests/kanalytics/SdkProcessState.h"

#include <fstream>

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAProcessState.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/net/Reachability.h"
#include "platform/security/Keychain.h"

namespace kanalyticstest {

SdkProcessState::SdkProcessState(const std::filesystem::path& device) : appBundle(device / "Pad.app") {
  std::filesystem::create_directories(appBundle);
  // The temporary stream closes at the end of this statement, so the list is on disk before the
  // bundle is opened.
  std::ofstream(appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string></dict></plist>";
  platform::Bundle::setMain(platform::Bundle(appBundle));
  platform::security::Keychain::configure({"team.com.kelo.inhouse.keyvant"});
  restart();
}

SdkProcessState::~SdkProcessState() {
  kanalytics::KAGlobalQueue::resetSharedQueue();
  kanalytics::KACrash::sharedManager().reset();
  platform::Bundle::resetMain();
  platform::net::Reachability::reset();
  platform::device::DeviceProfile::reset();
  platform::security::Keychain::reset();
}

void SdkProcessState::restart() { kanalytics::forgetProcessState(); }

}  // namespace kanalyticstest
