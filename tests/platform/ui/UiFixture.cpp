/*
 * Gives UI tests a freshly reset environment and gathers console output in memory for them to
 * search. The constructor installs a console sink that writes into the fixture, and the destructor
 * takes it out again before the final reset.
 */
#include "tests/platform/ui/UiFixture.h"

#include <algorithm>

#include "platform/foundation/Console.h"
#include "platform/ui/Environment.h"
#include "platform/ui/Window.h"

namespace uitest {

UiFixture::UiFixture() {
  // The platform's tests build faulty controls on purpose, to show how the driver refuses them.
  leaveScreenUnchecked();
  platform::ui::Environment::reset();
  platform::Console::setSink([this](std::string_view line) { console_.emplace_back(line); });
}

UiFixture::~UiFixture() {
  // The sink captures this, so it must go before console_ is destroyed.
  platform::Console::setSink(nullptr);
  platform::ui::Environment::reset();
}

std::shared_ptr<platform::ui::Window> UiFixture::showInKeyWindow(
    const std::shared_ptr<platform::ui::ViewController>& root) {
  auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  return window;
}

// Matches a substring within a single line; text split over two lines is not found.
bool UiFixture::consoleMentions(const std::string& text) const {
  return std::any_of(console_.begin(), console_.end(),
                     [&](const std::string& line) { return line.find(text) != std::string::npos; });
}

}  // namespace uitest
