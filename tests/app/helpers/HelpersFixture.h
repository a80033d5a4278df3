#pragma once

#include <memory>

#include "platform/ui/ScreenDriver.h"
#include "platform/ui/TraitCollection.h"
#include "tests/support/PlatformFixture.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace helperstest {

// A phone showing a plain root screen in its key window, with the app's string table, assets and
// interface files; the UI singletons are reset before and after.
class HelpersFixture : public testsupport::PlatformFixture {
 protected:
  HelpersFixture();
  ~HelpersFixture() override;

  // Shows `screen` as the key window's root instead.
  void showRoot(const std::shared_ptr<platform::ui::ViewController>& screen);
  static void useDevice(platform::ui::UserInterfaceIdiom idiom);

  std::shared_ptr<platform::ui::ViewController> root;
  std::shared_ptr<platform::ui::Window> window;
  platform::ui::ScreenDriver driver;
};

}  // namespace helperstest
