#include "KAnalytics/common/WCSessionTrackable.h"

#include <mutex>

#include "KAnalytics/common/WCSessionSwizzlerDelegate.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/watch/WatchSession.h"

namespace kanalytics {

void WCSessionTrackable::load() {
  static std::once_flag once;
  std::call_once(once, [] {
    auto& session = platform::watch::WatchSession::defaultSession();
    // Kept for the process, as the observation of a loaded class is.
    static const platform::NotificationToken observation = platform::NotificationCenter::defaultCenter().addObserver(
        platform::watch::WatchSession::kDelegateDidChangeNotification, &session,
        [](const platform::Notification&) { platform::DispatchQueue::main()->async(observeDelegateChange); });
  });
}

void WCSessionTrackable::observeDelegateChange() {
  const auto& proxy = WCSessionSwizzlerDelegate::getInstance();
  const auto current = platform::watch::WatchSession::defaultSession().delegate();
  // Setting the proxy brings one more change, which then finds the proxy in place.
  if (current != proxy) proxy->setSessionDelegate(current);
}

}  // namespace kanalytics
