#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/ScreenDriver.h"
#include "tests/search_ui/KitStoreFixture.h"
#include "tests/search_ui/RecordingSettingsListener.h"

namespace platform::ui {
class NavigationController;
class ViewController;
class Window;
}  // namespace platform::ui

namespace searchkittest {

using Services = std::vector<std::string>;

// "[a,b]", or "(none)" for no list.
std::string joined(const std::optional<Services>& services);

// The framework started for the account against the local search server, the host listening to
// the settings, and a key window whose navigation stack the settings' screens are pushed on.
class ServiceSettingsFixture : public KitStoreFixture {
 protected:
  ServiceSettingsFixture();
  ~ServiceSettingsFixture() override;

  // The account's stored lists and default; an absent value is left as it is.
  static void seed(const std::optional<Services>& ordered,
                   const std::optional<Services>& removed = std::nullopt,
                   const std::optional<std::string>& defaultService = std::nullopt,
                   std::int64_t kuid = kUser);
  static std::optional<Services> storedOrder(std::int64_t kuid = kUser);
  static std::optional<Services> storedRemoved(std::int64_t kuid = kUser);
  // The stored default as written, whether or not the ordered list holds it; absent when never set.
  static std::optional<std::string> storedDefault(std::int64_t kuid = kUser);

  // Pushes the screen on the stack shown and runs what its appearance queued.
  void push(const std::shared_ptr<platform::ui::ViewController>& screen);
  // Pops back to the stack's root screen.
  void leave();

  std::shared_ptr<RecordingSettingsListener> listener = std::make_shared<RecordingSettingsListener>();
  std::shared_ptr<platform::ui::ViewController> host;
  std::shared_ptr<platform::ui::NavigationController> navigation;
  std::shared_ptr<platform::ui::Window> window;
  platform::ui::ScreenDriver driver;
};

}  // namespace searchkittest
