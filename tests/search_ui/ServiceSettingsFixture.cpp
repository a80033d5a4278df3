/*
 * Sets up the screens and stored preferences that the settings tests work on. Construction
 * registers the recording listener with the shared kit and shows a host screen inside a navigation
 * controller in a key window. Tests then seed lists, push a screen and leave it, while the stored*
 * helpers read back what the preferences hold for an account.
 */
#include "tests/search_ui/ServiceSettingsFixture.h"

#include "platform/foundation/UserDefaults.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/UserPrefManager.h"
#include "search_ui/Utils/EncryptionHelper.h"

namespace searchkittest {

// Joins with a comma before every entry but the first: {"a", "b"} gives "[a,b]". An empty list
// gives "[]", which keeps it distinct from an absent one.
std::string joined(const std::optional<Services>& services) {
  if (!services) return "(none)";
  std::string text;
  for (const auto& service : *services) text += (text.empty() ? "" : ",") + service;
  return "[" + text + "]";
}

ServiceSettingsFixture::ServiceSettingsFixture() {
  auto listeners = std::make_shared<searchkit::SearchKitEventListeners>();
  listeners->setSearchSettingActionListener(listener);
  searchkit::KeloSearchKit::sharedInstance()->setSearchKitEventListeners(listeners);
  host = std::make_shared<platform::ui::ViewController>();
  host->setTitle("Search");
  navigation = platform::ui::NavigationController::withRootViewController(host);
  window = std::make_shared<platform::ui::Window>();
  window->setRootViewController(navigation);
  window->makeKeyAndVisible();
  // Runs what showing the window queued, so a test starts with an idle main queue.
  drainMain();
}

// These fields are static and outlive the fixture; left set, they would carry over into the next
// test in the same process.
ServiceSettingsFixture::~ServiceSettingsFixture() {
  searchkit::SearchResultsViewModel::firstTimeSearch = false;
  searchkit::SearchResultsViewModel::isViewControllersAltered = false;
  searchkit::SearchResultsViewModel::serviceMultiPortalSections.clear();
}

// An empty list is still a value and is written; std::nullopt is what skips a setting. Each list
// is stored under kuid, so accounts do not mix.
void ServiceSettingsFixture::seed(const std::optional<Services>& ordered,
                                  const std::optional<Services>& removed,
                                  const std::optional<std::string>& defaultService, std::int64_t kuid) {
  using searchkit::UserPrefManager;
  if (ordered) UserPrefManager::setOrderedServiceListForUser(*ordered, kuid);
  if (removed) UserPrefManager::setRemovedServiceListForUser(*removed, kuid);
  if (defaultService) UserPrefManager::setDefaultServiceForUser(*defaultService, kuid);
}

std::optional<Services> ServiceSettingsFixture::storedOrder(std::int64_t kuid) {
  return searchkit::UserPrefManager::storedOrderedServiceListForUser(kuid);
}

std::optional<Services> ServiceSettingsFixture::storedRemoved(std::int64_t kuid) {
  return searchkit::UserPrefManager::getRemovedServiceListForUser(kuid);
}

// Goes to the user defaults directly, under the key built from the prefix and the account. The
// stored text is encrypted, so it is decrypted before it is returned, and a missing key returns
// early with nothing to decrypt.
std::optional<std::string> ServiceSettingsFixture::storedDefault(std::int64_t kuid) {
  const auto key = searchkit::UserPrefManager::preferenceKey("DefaultUserService_", kuid);
  const auto stored = platform::UserDefaults::standard().stringForKey(key);
  if (!stored) return std::nullopt;
  return searchkit::EncryptionHelper::decrypt(*stored);
}

// Layout comes before the drain, so blocks queued by the push or by the layout have run when the
// test goes on.
void ServiceSettingsFixture::push(const std::shared_ptr<platform::ui::ViewController>& screen) {
  navigation->pushViewController(screen, false);
  window->layoutIfNeeded();
  drainMain();
}

// Pops every screen above the host at once, however many were pushed, then runs what their
// disappearance queued.
void ServiceSettingsFixture::leave() {
  navigation->popToRootViewController(false);
  drainMain();
}

}  // namespace searchkittest
