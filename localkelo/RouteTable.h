#pragma once

#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "localkelo/LocalKelo.h"

namespace localkelo {

// A chunked reply: its content type and the handler that writes it.
struct StreamRoute {
  std::string contentType;
  Server::StreamHandler handler;
};

using Route = std::variant<Server::Handler, StreamRoute>;

// The handlers of one server by exact method and path, or by a path prefix written with a
// trailing "*" (a folder of files); safe to change while requests are served.
class RouteTable {
 public:
  // Replaces any route of the same method and path.
  void add(const std::string& method, const std::string& path, Route route);
  // A copy, so that the handler runs without the table locked and may itself add routes. An exact
  // route first, else the one of the longest prefix the path starts with.
  std::optional<Route> find(const std::string& method, const std::string& path) const;
  // The next requests of this method and path are answered with these, one each in turn, before
  // their route answers again; a path ending in "*" takes every path that starts with the text
  // before it (an exact one first).
  void answerNext(const std::string& method, const std::string& path, std::vector<Response> answers);
  // The answer waiting for a request of this method and path, which is used up; none when none waits.
  std::optional<Response> takeNextAnswer(const std::string& method, const std::string& path);

 private:
  using Key = std::pair<std::string, std::string>;

  mutable std::mutex mutex_;
  std::map<Key, Route> routes_;
  // By method and the prefix without its "*".
  std::map<Key, Route> prefixRoutes_;
  std::map<Key, std::deque<Response>> nextAnswers_;
};

}  // namespace localkelo
