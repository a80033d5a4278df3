// The app as the phone's system runs it: the device shell launches it through its delegate.
#include <memory>

#include "KAnalytics/common/KAProcessState.h"
#include "app/AnalyticsSDKFacade.h"
#include "app/AppDelegate.h"
#include "app/AppProcessState.h"
#include "deviceshell/DeviceShell.h"
#include "platform/ui/Window.h"

namespace {

deviceshell::InstalledApp installedApp() {
  const auto delegate = std::make_shared<keyvant::AppDelegate>(std::make_shared<keyvant::AnalyticsSDKFacade>());
  // The phone's main storyboard; its initial scene is the window's first screen.
  return {delegate, "Main",
          [delegate](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); },
          [] {
            keyvant::AppProcessState::forget();
            kanalytics::forgetProcessState();
            return installedApp();
          }};
}

}  // namespace

int main(int argc, char** argv) { return deviceshell::DeviceShell::main(argc, argv, installedApp()); }
