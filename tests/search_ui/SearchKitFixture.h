#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "search_ui/SearchKitBuildType.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui
#include "tests/support/PlatformFixture.h"

namespace searchkittest {

// A fresh facade, no enabled service, and the console's lines kept for the test to read.
class SearchKitFixture : public testsupport::PlatformFixture {
 protected:
  SearchKitFixture();
  ~SearchKitFixture() override;

  std::vector<std::string> consoleLines() const;
  // A new key window showing `root`, its first appearance done.
  std::shared_ptr<platform::ui::Window> showInKeyWindow(const std::shared_ptr<platform::ui::ViewController>& root);
  // Starts the facade with a plain configuration in the given mode.
  static void startKit(searchkit::SearchKitBuildType mode);

 private:
  struct Console {
    std::mutex mutex;
    std::vector<std::string> lines;
  };
  static void resetState();

  std::shared_ptr<Console> console_;
};

}  // namespace searchkittest
