#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace localkelo {

// The replies a server keeps back on purpose, so that a client can be seen while its request is
// under way: the next request whose path contains a part asked for has its reply, already made,
// held until a release. Safe to use from several threads.
class ReplyHolds {
 public:
  // The next request whose path contains `pathPart` keeps its reply until released; asked twice,
  // two such requests do.
  void holdNext(std::string pathPart);
  // Sends the earliest held reply; false when none is held.
  bool releaseHeld();
  // Replies held now.
  std::size_t heldCount() const;
  // Forgets the holds not yet taken and sends every held reply.
  void releaseAll();
  // Forgets the holds not yet taken; the parts of a path they asked for, in the order asked.
  std::vector<std::string> forgetWaiting();
  // Every reply held now is cut short instead of sent, as to a client that has gone; holds not yet
  // taken stay.
  void cutHeld();

  // On a server thread, once the reply to the request of `path` is made: waits while it is held.
  // False when the reply was cut short.
  [[nodiscard]] bool awaitRelease(std::string_view path);

 private:
  mutable std::mutex mutex_;
  std::condition_variable released_;
  std::deque<std::string> pending_;
  std::size_t arrived_ = 0;
  std::size_t releasedCount_ = 0;
  // The held replies, by their place in arrival order, that are to be cut short.
  std::set<std::size_t> cut_;
};

}  // namespace localkelo
