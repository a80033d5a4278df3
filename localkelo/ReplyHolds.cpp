/*
 * Holds finished replies on their server threads until another thread releases or cuts them. Each
 * held reply takes a ticket from arrived_ and sleeps until releasedCount_ passes it, so the
 * difference of the two counters is the number held.
 */
#include "localkelo/ReplyHolds.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace localkelo {

void ReplyHolds::holdNext(std::string pathPart) {
  std::lock_guard lock(mutex_);
  pending_.push_back(std::move(pathPart));
}

bool ReplyHolds::releaseHeld() {
  {
    std::lock_guard lock(mutex_);
    if (releasedCount_ == arrived_) return false;
    ++releasedCount_;
  }
  // Each sleeper waits for its own ticket, so all are woken; notify_one could wake one whose turn
  // has not come.
  released_.notify_all();
  return true;
}

std::size_t ReplyHolds::heldCount() const {
  std::lock_guard lock(mutex_);
  return arrived_ - releasedCount_;
}

void ReplyHolds::releaseAll() {
  {
    std::lock_guard lock(mutex_);
    pending_.clear();
    releasedCount_ = arrived_;
  }
  released_.notify_all();
}

std::vector<std::string> ReplyHolds::forgetWaiting() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> waiting(std::make_move_iterator(pending_.begin()),
                                   std::make_move_iterator(pending_.end()));
  pending_.clear();
  return waiting;
}

void ReplyHolds::cutHeld() {
  {
    std::lock_guard lock(mutex_);
    // With 2 released and 5 arrived, tickets 2, 3 and 4 are marked before the count lets them go.
    for (auto ticket = releasedCount_; ticket < arrived_; ++ticket) cut_.insert(ticket);
    releasedCount_ = arrived_;
  }
  released_.notify_all();
}

bool ReplyHolds::awaitRelease(std::string_view path) {
  std::unique_lock lock(mutex_);
  // The earliest matching hold is taken, and one request uses up one hold.
  const auto hold = std::ranges::find_if(pending_, [path](const std::string& part) { return path.find(part) != std::string_view::npos; });
  if (hold == pending_.end()) return true;
  pending_.erase(hold);
  // Releases go in arrival order: the n-th held reply waits for the n-th release.
  const auto ticket = arrived_++;
  released_.wait(lock, [this, ticket] { return releasedCount_ > ticket; });
  // Erasing the mark both tells whether this reply was cut and keeps the set from growing.
  return cut_.erase(ticket) == 0;
}

}  // namespace localkelo
