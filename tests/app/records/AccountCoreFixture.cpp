/*
 * Puts the process-wide state the record tests depend on in place before each test and clears it
 * afterwards, so that nothing set in one test is seen by the next.
 */
#include "tests/app/records/AccountCoreFixture.h"

#include "app/PVEnvironment.h"
#include "app/Resources.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/security/Keychain.h"

namespace recordstest {

AccountCoreFixture::AccountCoreFixture() {
  platform::security::Keychain::configure(appAccessGroups());
  keyvant::KVKeyChainWrapper::setDefaultService(kConfiguration.bundleService());
  keyvant::UtilityState::registerState(utilityState);
  platform::Bundle::setMain(platform::Bundle(keyvant::appResourcesDirectory()));
  platform::device::DeviceProfile::reset();
}

// The body runs before utilityState and the base fixture are destroyed, so the registered state
// still exists while the registration and the other process-wide settings are being reset.
AccountCoreFixture::~AccountCoreFixture() {
  platform::Bundle::resetMain();
  platform::device::DeviceProfile::reset();
  keyvant::UtilityState::reset();
  keyvant::KVKeyChainWrapper::reset();
  keyvant::PVEnvironment::shared().reset();
  platform::security::Keychain::reset();
}

std::vector<std::string> AccountCoreFixture::appAccessGroups() {
  return {kAppDefaultGroup, kConfiguration.appGroup(), kConfiguration.extnGroup()};
}

}  // namespace recordstest
