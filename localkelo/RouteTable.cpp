/*
 * Finds what answers a request: queued one-time answers, or lasting routes kept in one map for
 * exact paths and one for prefixes. The maps are ordered by method first, so the entries of one
 * method lie together and a scan can start at its empty path and stop at the next method. One
 * mutex guards them all, and results are handed out by value.
 */
#include "localkelo/RouteTable.h"

#include <iterator>

namespace localkelo {

void RouteTable::add(const std::string& method, const std::string& path, Route route) {
  std::lock_guard lock(mutex_);
  if (!path.empty() && path.back() == '*') {
    prefixRoutes_.insert_or_assign({method, path.substr(0, path.size() - 1)}, std::move(route));
  } else {
    routes_.insert_or_assign({method, path}, std::move(route));
  }
}

std::optional<Route> RouteTable::find(const std::string& method, const std::string& path) const {
  std::lock_guard lock(mutex_);
  if (const auto found = routes_.find({method, path}); found != routes_.end()) return found->second;
  const Route* longest = nullptr;
  std::size_t longestLength = 0;
  // Few servers have more than one prefix: a scan of the method's own is enough.
  for (auto at = prefixRoutes_.lower_bound({method, ""});
       at != prefixRoutes_.end() && at->first.first == method; ++at) {
    const auto& prefix = at->first.second;
    // The test for no match yet lets an empty prefix win, as its length 0 is not greater than the
    // initial 0.
    if (path.starts_with(prefix) && (!longest || prefix.size() > longestLength)) {
      longest = &at->second;
      longestLength = prefix.size();
    }
  }
  if (!longest) return std::nullopt;
  return *longest;
}

void RouteTable::answerNext(const std::string& method, const std::string& path, std::vector<Response> answers) {
  std::lock_guard lock(mutex_);
  auto& waiting = nextAnswers_[{method, path}];
  // Added behind answers still waiting from earlier calls.
  waiting.insert(waiting.end(), std::make_move_iterator(answers.begin()), std::make_move_iterator(answers.end()));
}

std::optional<Response> RouteTable::takeNextAnswer(const std::string& method, const std::string& path) {
  std::lock_guard lock(mutex_);
  auto found = nextAnswers_.find({method, path});
  // Runs only when no exact path matched, and stops at the first fitting pattern in key order: for
  // "/abc", "/a*" is taken before "/ab*".
  for (auto at = nextAnswers_.lower_bound({method, ""});
       found == nextAnswers_.end() && at != nextAnswers_.end() && at->first.first == method; ++at) {
    const auto& pattern = at->first.second;
    if (pattern.ends_with('*') && path.starts_with(std::string_view(pattern).substr(0, pattern.size() - 1))) found = at;
  }
  if (found == nextAnswers_.end()) return std::nullopt;
  auto next = std::move(found->second.front());
  found->second.pop_front();
  // A used-up queue is removed, so that the next lookup does not find it.
  if (found->second.empty()) nextAnswers_.erase(found);
  return next;
}

}  // namespace localkelo
