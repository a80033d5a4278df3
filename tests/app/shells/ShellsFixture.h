#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/AnalyticsFacade.h"
#include "app/UIStoryboardExtension.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/shell/AppShellFixture.h"

namespace shellstest {

// The installed app beside the local servers, with the app's assets, scenes and nibs, recording
// its usage events.
class ShellsFixture : public shelltest::AppShellFixture {
 protected:
  ShellsFixture();

  template <class Screen>
  static std::shared_ptr<Screen> scene(const std::string& identifier) {
    return keyvant::UIStoryboardExtension::instantiate<Screen>(identifier);
  }
  // `screen` as the root of the app delegate's window, made key and showing.
  void showRoot(const std::shared_ptr<platform::ui::ViewController>& screen);
  std::vector<localkelo::RecordedRequest> searchRequestsTo(const std::string& path);

  std::shared_ptr<shelltest::RecordingAnalytics> events = std::make_shared<shelltest::RecordingAnalytics>();
  platform::ui::ScreenDriver driver;
};

}  // namespace shellstest
