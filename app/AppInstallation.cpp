#include "app/AppInstallation.h"

#include "app/AppAssets.h"
#include "app/AppNibs.h"
#include "app/AppStoryboards.h"
#include "app/PVConfiguration.h"
#include "app/Resources.h"
#include "platform/foundation/Bundle.h"
#include "platform/security/Keychain.h"
#include "platform/ui/Application.h"

namespace keyvant {
namespace {

// The app's own group: the team prefix and the bundle identifier.
constexpr const char* kAppDefaultGroup = "TEAM.com.kelo.inhouse.keyvant";

}  // namespace

void AppInstallation::install() {
  platform::Bundle::setMain(platform::Bundle(appResourcesDirectory()));
  const PVConfiguration configuration = PVConfiguration::LiveMDM;
  platform::security::Keychain::configure(
      {kAppDefaultGroup, configuration.appGroup(), configuration.extnGroup()});
  // Links on the app's scheme open the app, the sign-in's redirect among them.
  platform::ui::Application::shared().installURLScheme(
      configuration.urlScheme().substr(0, configuration.urlScheme().find(':')));
  AppStoryboards::registerScenes();
  AppNibs::registerAll();
  AppAssets::registerAll();
}

}  // namespace keyvant
