#include "app/AccountCoreState.h"
#include "app/PVConfiguration.h"
#include "app/PVUtil.h"
#include "extension/NotificationViewController.h"
#include "extension/PVUtilExtensionBuild.h"
#include "extension/Resources.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/UserDefaults.h"
#include "platform/security/Keychain.h"

namespace {

// The extension's own group: the team prefix and its bundle identifier.
constexpr const char* kExtensionDefaultGroup = "TEAM.com.kelo.inhouse.keyvant.PVNotificationContentExtension";

}  // namespace

// The platform's content-extension host makes the extension's screen through this one symbol. Each
// load starts as the system starts an extension's process: nothing kept from an earlier load, its
// own bundle, container and keychain groups (its own first, where items without a group go, then
// the app groups).
extern "C" __attribute__((visibility("default"))) void platform_make_notification_content_extension(
    std::shared_ptr<platform::notifications::NotificationExtensionContext> context,
    std::shared_ptr<platform::notifications::NotificationContentExtension>* made) {
  keyvant::AccountCoreState::forget();
  platform::Bundle::setMain(platform::Bundle(keyvant::extensionResourcesDirectory()));
  platform::UserDefaults::setStandardContainer(platform::Bundle::main().bundleIdentifier().value_or(""));
  const keyvant::PVConfiguration configuration = keyvant::PVConfiguration::LiveMDM;
  platform::security::Keychain::configure({kExtensionDefaultGroup, configuration.appGroup(), configuration.extnGroup()});
  keyvant::PVUtil::shared()->setBuild(std::make_shared<keyvant::PVUtilExtensionBuild>());
  *made = std::make_shared<keyvant::NotificationViewController>(context);
}
