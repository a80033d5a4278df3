#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <variant>

namespace localkelo {

struct Response;

// What the next searches (or other requests of one endpoint: widget data, feedback reports...) do
// instead of answering at once, one scripted step per request in the order scripted: fail with a
// status, or hold their reply until a test releases it, so that replies can reach the client out
// of order. Safe to use from several threads.
class SearchScript {
 public:
  // The next unscripted search answers `status` (500, 401, 404...) with an error body.
  void failNext(int status);
  // The next unscripted search keeps its reply until released.
  void holdNext();
  // Sends the earliest held reply; false when no search is being held.
  bool releaseHeld();
  // Searches that arrived and are being held.
  std::size_t heldCount() const;
  // Forgets the steps not yet taken and sends every held reply; no search is held from now on.
  void stop();
  // Every reply held now is cut short instead of sent, as to a client that has gone; the steps not
  // yet taken stay.
  void cutHeld();

  // On a server thread, for each search: its reply as scripted, after its hold when it has one.
  Response apply(Response reply);

 private:
  struct Hold {};
  using Step = std::variant<int, Hold>;

  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::deque<Step> steps_;
  std::size_t holdsArrived_ = 0;
  std::size_t holdsReleased_ = 0;
  // The held replies, by their place in arrival order, that are to be cut short.
  std::set<std::size_t> cut_;
  bool stopped_ = false;
};

}  // namespace localkelo
