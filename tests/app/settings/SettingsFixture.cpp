/*
 * Gives the settings tests their common steps: recorded analytics in place of the shared one, a
 * screen put in the window, an app bundle with a chosen version, and access to the pop-up on top.
 * The analytics object exists before the constructor body runs, so each screen a test opens
 * already reaches the recorder.
 */
#include "tests/app/settings/SettingsFixture.h"

#include <filesystem>
#include <fstream>

#include "app/AnalyticsFacade.h"
#include "app/PVPopUpAlertController.h"
#include "app/Resources.h"
#include "platform/foundation/Bundle.h"
#include "platform/ui/Window.h"

namespace settingstest {

SettingsFixture::SettingsFixture() { keyvant::AnalyticsFacade::setShared(analytics); }

void SettingsFixture::showRoot(const std::shared_ptr<platform::ui::ViewController>& screen) {
  appWindow->setRootViewController(screen);
  appWindow->makeKeyAndVisible();
  drainMain();
}

// Call this once per test: the copy has no overwrite option, so a second one throws on the files
// already there. The temporary stream closes at the end of its statement, so the plist is complete
// before the bundle is built.
void SettingsFixture::useAppVersion(const std::string& version, const std::string& build) {
  const auto folder = device.path() / "AppBundle";
  std::filesystem::copy(keyvant::appResourcesDirectory(), folder, std::filesystem::copy_options::recursive);
  std::ofstream(folder / "Info.plist", std::ios::trunc)
      << R"(<?xml version="1.0" encoding="UTF-8"?><plist version="1.0"><dict>)"
      << "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
      << "<key>CFBundleName</key><string>Keyvant</string>"
      << "<key>CFBundleShortVersionString</key><string>" << version << "</string>"
      << "<key>CFBundleVersion</key><string>" << build << "</string></dict></plist>";
  platform::Bundle::setMain(platform::Bundle(folder));
}

std::shared_ptr<keyvant::PVPopUpAlertController> SettingsFixture::popUp() const {
  return std::dynamic_pointer_cast<keyvant::PVPopUpAlertController>(screen.topMostScreen());
}

// Checking for the pop-up first keeps the tap from landing on a button with the same title on an
// ordinary screen.
bool SettingsFixture::tapPopUp(const std::string& title) {
  return popUp() && screen.tap(platform::ui::ViewQuery::title(title));
}

void SettingsFixture::settle() {
  EXPECT_TRUE(waitUntilIdle());
  drainMain();
}

}  // namespace settingstest
