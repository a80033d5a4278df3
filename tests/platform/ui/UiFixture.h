#pragma once

#include <memory>
#include <string>
#include <vector>

#include "tests/support/PlatformFixture.h"

namespace platform::ui {
class ViewController;
class Window;
}  // namespace platform::ui

namespace uitest {

// A platform fixture with the UI singletons reset before and after, and the console captured.
class UiFixture : public testsupport::PlatformFixture {
 protected:
  UiFixture();
  ~UiFixture() override;

  // A screen-sized key window showing `root`.
  std::shared_ptr<platform::ui::Window> showInKeyWindow(
      const std::shared_ptr<platform::ui::ViewController>& root);

  // Console lines so far.
  const std::vector<std::string>& consoleLines() const { return console_; }
  bool consoleMentions(const std::string& text) const;

 private:
  std::vector<std::string> console_;
};

}  // namespace uitest
