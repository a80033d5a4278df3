#include "tests/search_ui/SearchKitFixture.h"

#include "platform/foundation/Console.h"
#include "platform/net/URLProtocol.h"
#include "platform/ui/Application.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/Window.h"
#include "platform/web/WebViewProtocolBridge.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/ResultVCUseCases.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/KSKeyBoardListener.h"
#include "search_ui/Views/KSSnackBar.h"
#include "search_ui/Views/QuickActions/newLongPressAlertView.h"

namespace searchkittest {

SearchKitFixture::SearchKitFixture() : console_(std::make_shared<Console>()) {
  resetState();
  platform::Console::setSink([console = console_](std::string_view line) {
    std::lock_guard lock(console->mutex);
    console->lines.emplace_back(line);
  });
}

SearchKitFixture::~SearchKitFixture() {
  waitUntilIdle();
  resetState();
  platform::Console::setSink({});
}

std::vector<std::string> SearchKitFixture::consoleLines() const {
  std::lock_guard lock(console_->mutex);
  return console_->lines;
}

std::shared_ptr<platform::ui::Window> SearchKitFixture::showInKeyWindow(
    const std::shared_ptr<platform::ui::ViewController>& root) {
  auto window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(root);
  window->makeKeyAndVisible();
  drainMain();
  return window;
}

void SearchKitFixture::startKit(searchkit::SearchKitBuildType mode) {
  searchkit::KeloSearchKit::sharedInstance()->initialize(std::make_shared<searchkit::SearchKitConfig>(),
                                                         mode);
}

void SearchKitFixture::resetState() {
  searchkit::KeloSearchKit::reset();
  searchkit::SearchResultsViewModel::reset();
  searchkit::newLongPressAlertView::quickActionDataModel = std::make_shared<searchkit::QuicActionDataModel>();
  searchkit::SearchKitConfig::resetEnabledServices();
  searchclient::KeloSearchClientKit::reset();
  platform::net::URLProtocol::resetRegisteredClasses();
  platform::web::WebViewProtocolBridge::reset();
  // The kit registers its nibs when it starts; a test's own nibs go with the test.
  platform::ui::NibRegistry::shared().reset();
  // A snackbar or sheet left showing would go on watching the keyboard and the device's turns.
  searchkit::KSSnackBar::reset();
  searchkit::KSKeyBoardListener::shared().setDelegate(nullptr);
  searchkit::ResultVCUseCases::reset();
  // A test that turned the phone dark or gave it another screen leaves it as it found it.
  platform::ui::Application::shared().setUserInterfaceStyle(platform::ui::UserInterfaceStyle::light);
  platform::ui::Application::shared().setDevice(platform::ui::DeviceFacts{});
}

}  // namespace searchkittest
