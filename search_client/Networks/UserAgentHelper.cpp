/*
 * Works out the user agent and its parts on first use and keeps them in one mutex-guarded Memo.
 * The public getters go through remembered, which runs the given maker only when the slot is still
 * vacant.
 */
#include "search_client/Networks/UserAgentHelper.h"

#include <functional>
#include <mutex>
#include <optional>

#include "platform/foundation/Bundle.h"
#include "platform/ui/Application.h"

namespace searchclient {
namespace {

struct Memo {
  std::mutex mutex;
  std::optional<std::string> appName;
  std::optional<std::string> appVersion;
  std::optional<std::string> userAgent;
};

Memo& memo() {
  static Memo state;
  return state;
}

std::string mainBundleText(const std::string& key) {
  const auto value = platform::Bundle::main().objectForInfoDictionaryKey(key);
  const auto* text = value ? value->stringValue() : nullptr;
  // A missing key or a value that is not a string gives empty text, which is then remembered like
  // any other.
  return text ? *text : std::string();
}

// The slot is a pointer to member that picks which text of the Memo to use.
std::string remembered(std::optional<std::string> Memo::*slot, const std::function<std::string()>& make) {
  auto& state = memo();
  {
    std::lock_guard lock(state.mutex);
    if (state.*slot) return *(state.*slot);
  }
  // This must run unlocked: the maker for userAgent calls appName and appVersion, which take the
  // same non-recursive mutex and would deadlock.
  auto value = make();
  std::lock_guard lock(state.mutex);
  // Another thread may have filled the slot meanwhile; its text is kept so that callers agree.
  if (!(state.*slot)) state.*slot = std::move(value);
  return *(state.*slot);
}

}  // namespace

std::string UserAgentHelper::appName() {
  return remembered(&Memo::appName, [] { return mainBundleText("CFBundleName"); });
}

std::string UserAgentHelper::appVersion() {
  return remembered(&Memo::appVersion, [] { return mainBundleText("CFBundleShortVersionString"); });
}

std::string UserAgentHelper::userAgent() {
  return remembered(&Memo::userAgent, [] {
    const auto& device = platform::ui::Application::shared().device();
    // Name "App", version "1.2", system "17.0" and model "iPhone" give "App/1.2(iOS 17.0;iPhone)".
    return appName() + "/" + appVersion() + "(iOS " + device.systemVersion + ";" + device.model + ")";
  });
}

void UserAgentHelper::reset() {
  auto& state = memo();
  std::lock_guard lock(state.mutex);
  state.appName.reset();
  state.appVersion.reset();
  state.userAgent.reset();
}

}  // namespace searchclient
