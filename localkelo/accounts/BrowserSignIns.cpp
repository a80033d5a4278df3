/*
 * Holds what a browser sign-in needs between its requests, behind one mutex: the accounts waiting
 * their turn, page tokens bound to an account, and grants bound to a code. A page or grant is
 * looked up and erased under the same lock, so when two threads present the same token or code,
 * only one gets it. Pushes go out through an installed delivery, which runs after the lock is
 * released.
 */
#include "localkelo/accounts/BrowserSignIns.h"

#include <utility>

#include "localkelo/accounts/RandomToken.h"
#include "platform/foundation/ActivityTracker.h"

namespace localkelo {
namespace {

constexpr std::size_t kPageTokenBytes = 16;

}  // namespace

void BrowserSignIns::queue(const std::string& kuid) {
  std::lock_guard lock(mutex_);
  // Joins at the back while nextAccount takes from the front, so queued accounts are served in the
  // order they came.
  queued_.push_back(kuid);
}

std::optional<std::string> BrowserSignIns::nextAccount(const std::vector<std::string>& seeded) {
  std::lock_guard lock(mutex_);
  if (!queued_.empty()) {
    auto kuid = std::move(queued_.front());
    queued_.pop_front();
    return kuid;
  }
  if (seeded.empty()) return std::nullopt;
  // The counter keeps growing and the remainder picks the entry: with three seeded accounts,
  // counts 0, 1, 2, 3 give entries 0, 1, 2, 0. Serving a queued account does not advance it.
  return seeded[nextSeeded_++ % seeded.size()];
}

std::string BrowserSignIns::openPage(const std::string& kuid, std::int64_t now) {
  auto token = randomToken(kPageTokenBytes);
  std::lock_guard lock(mutex_);
  pages_.insert_or_assign(token, Page{kuid, now + kPageTokenLifetimeMilliseconds});
  return token;
}

std::optional<std::string> BrowserSignIns::takePage(const std::string& pageToken, std::int64_t now) {
  std::lock_guard lock(mutex_);
  const auto found = pages_.find(pageToken);
  if (found == pages_.end()) return std::nullopt;
  const auto page = std::move(found->second);
  pages_.erase(found);
  // The entry is already erased, so an expired token is used up as well. The expiry instant counts
  // as expired: a page opened at 1,000 is accepted at 600,999 and refused at 601,000.
  if (page.expiresAt <= now) return std::nullopt;
  return page.kuid;
}

void BrowserSignIns::addGrant(const std::string& code, PendingGrant grant) {
  std::lock_guard lock(mutex_);
  grants_.insert_or_assign(code, std::move(grant));
}

std::optional<PendingGrant> BrowserSignIns::takeGrant(const std::string& code) {
  std::lock_guard lock(mutex_);
  const auto found = grants_.find(code);
  if (found == grants_.end()) return std::nullopt;
  auto grant = std::move(found->second);
  grants_.erase(found);
  return grant;
}

void BrowserSignIns::setSilentPush(bool silent) {
  std::lock_guard lock(mutex_);
  silentPush_ = silent;
}

bool BrowserSignIns::silentPush() const {
  std::lock_guard lock(mutex_);
  return silentPush_;
}

void BrowserSignIns::setPushDelivery(PushDelivery delivery) {
  std::lock_guard lock(mutex_);
  delivery_ = std::move(delivery);
}

void BrowserSignIns::deliverPush(const std::string& pushToken, const std::string& payload) const {
  if (pushToken.starts_with(kElsewherePushTokenPrefix)) return;
  // The app is not at rest while a push is on its way to it, whichever thread hands it over.
  const auto delivering = platform::ActivityTracker::shared().begin();
  // Copied under the lock but called outside it: the mutex is not recursive, so a delivery that
  // calls back into this class would otherwise deadlock.
  PushDelivery delivery;
  {
    std::lock_guard lock(mutex_);
    delivery = delivery_;
  }
  if (delivery) delivery(pushToken, payload);
}

}  // namespace localkelo
