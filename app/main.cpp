// The app as the phone's system runs it: the device shell launches it through its delegate.
#include <memory>

#include "app/AppDelegate.h"
#include "deviceshell/DeviceShell.h"
#include "platform/ui/Window.h"

int main(int argc, char** argv) {
  const auto delegate = std::make_shared<keyvant::AppDelegate>();
  // The phone's main storyboard; its initial scene is the window's first screen.
  const deviceshell::InstalledApp app{
      delegate, "Main",
      [delegate](const std::shared_ptr<platform::ui::Window>& window) { delegate->setWindow(window); }};
  return deviceshell::DeviceShell::main(argc, argv, app);
}
