/*
 * Routes the app's usage events into the fixture's recorder, puts a screen in the app's window,
 * installing the app first when there is no window yet, and picks the search server's recorded
 * requests by exact path.
 */
#include "tests/app/shells/ShellsFixture.h"

#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace shellstest {

ShellsFixture::ShellsFixture() { keyvant::AnalyticsFacade::setShared(events); }

void ShellsFixture::showRoot(const std::shared_ptr<platform::ui::ViewController>& screen) {
  if (!appWindow) installApp();
  appWindow->setRootViewController(screen);
  appWindow->makeKeyAndVisible();
}

std::vector<localkelo::RecordedRequest> ShellsFixture::searchRequestsTo(const std::string& path) {
  std::vector<localkelo::RecordedRequest> matching;
  for (const auto& request : kelo.search().requests()) {
    if (request.path == path) matching.push_back(request);
  }
  return matching;
}

}  // namespace shellstest
