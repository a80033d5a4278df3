/*
 * Works out the app's bundle identifier once and keeps it behind a mutex until reset clears it.
 */
#include "search_client/Model/APIRequestParamConstants.h"

#include <mutex>
#include <optional>

#include "platform/foundation/Bundle.h"

namespace searchclient {
namespace {

struct BundleIDMemo {
  std::mutex mutex;
  std::optional<std::string> value;
};

BundleIDMemo& bundleIDMemo() {
  static BundleIDMemo memo;
  return memo;
}

}  // namespace

std::string APIRequestParamConstants::AppInfoParamValues::AppBundleID() {
  auto& memo = bundleIDMemo();
  std::lock_guard lock(memo.mutex);
  // The default is kept as well, so an identifier that appears later goes unnoticed until reset.
  if (!memo.value) memo.value = platform::Bundle::main().bundleIdentifier().value_or(DefaultAppBundleID);
  return *memo.value;
}

void APIRequestParamConstants::AppInfoParamValues::reset() {
  auto& memo = bundleIDMemo();
  std::lock_guard lock(memo.mutex);
  memo.value.reset();
}

}  // namespace searchclient
