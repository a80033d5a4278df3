/*
 * Resets the client's static state on construction and destruction, and in between routes console
 * lines into a buffer guarded by a mutex. The sink and the object share that buffer.
 */
#include "tests/search_client/ClientState.h"

#include <mutex>

#include "platform/foundation/Console.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/KeloSearchClientKit.h"
#include "search_client/Model/APIRequestParamConstants.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"

namespace searchclienttest {

struct ClientState::ConsoleLines {
  std::mutex mutex;
  std::vector<std::string> lines;
};

ClientState::ClientState() : console_(std::make_shared<ConsoleLines>()) {
  reset();
  // The sink captures the shared pointer by value, not this object, so the buffer lives as long as
  // either of them holds it.
  platform::Console::setSink([console = console_](std::string_view line) {
    std::lock_guard lock(console->mutex);
    console->lines.emplace_back(line);
  });
}

ClientState::~ClientState() {
  // Runs before the sink is removed, so lines logged during the reset do not reach an empty sink.
  reset();
  platform::Console::setSink({});
}

std::vector<std::string> ClientState::consoleLines() const {
  std::lock_guard lock(console_->mutex);
  return console_->lines;
}

void ClientState::reset() {
  searchclient::KeloSearchClientKit::reset();
  searchclient::URLCache::reset();
  searchclient::UserAgentHelper::reset();
  searchclient::APIRequestParamConstants::AppInfoParamValues::reset();
  searchclient::SearchClientKitConfig::resetEnabledServices();
}

}  // namespace searchclienttest
