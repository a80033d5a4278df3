#include "deviceshell/SystemHandOffs.h"

#include <algorithm>
#include <ostream>
#include <vector>

#include "platform/ui/Application.h"
#include "platform/ui/Pasteboard.h"

namespace deviceshell {

namespace {

// The addresses of `urls` that were not there `before`: all of them when the app was reinstalled
// since, which started the list afresh.
void writeNew(std::ostream& output, const char* verb, const std::vector<platform::URL>& urls,
              const std::vector<platform::URL>& before) {
  const bool grown = urls.size() >= before.size() && std::equal(before.begin(), before.end(), urls.begin());
  for (auto index = grown ? before.size() : 0; index < urls.size(); ++index) {
    output << verb << ' ' << urls[index].absoluteString() << '\n';
  }
}

}  // namespace

SystemHandOffs::SystemHandOffs()
    : asked_(platform::ui::Application::shared().openRequests()),
      opened_(platform::ui::Application::shared().openedURLs()),
      pasteboard_(platform::ui::Pasteboard::general().string()) {}

void SystemHandOffs::write(std::ostream& output) const {
  const auto& application = platform::ui::Application::shared();
  writeNew(output, "opens", application.openRequests(), asked_);
  writeNew(output, "opened", application.openedURLs(), opened_);
  // An emptied pasteboard copied nothing.
  const auto copied = platform::ui::Pasteboard::general().string();
  if (copied && copied != pasteboard_) output << "copied " << *copied << '\n';
}

}  // namespace deviceshell
