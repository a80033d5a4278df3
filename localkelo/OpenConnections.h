#pragma once

#include <chrono>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace localkelo {

// The connections a server is serving, each known by its socket until just before the socket is
// closed, so that no client is waited for without end: stopping shuts every socket down, which
// ends whatever read or write its worker waits in, and a client slow to send its request gives its
// worker up to a connection waiting for one.
class OpenConnections {
 public:
  using Id = std::uint64_t;
  using Clock = std::chrono::steady_clock;

  // Absent once closing: the socket is to be closed unserved.
  std::optional<Id> enter(int socket);
  // Its request is read whole: what is left is the server's own work, which no slow client holds up.
  void requestRead(Id id);
  // Called before the socket is closed, so that no other socket that takes its number is shut down.
  void leave(Id id);

  // Shuts down the socket of the connection that has been reading its request the longest, if that
  // has taken longer than `grace`; false when there is none.
  bool cutSlowestReader(Clock::duration grace);
  // Shuts every socket down, and refuses those that come after.
  void closeAll();

 private:
  struct Connection {
    int socket;
    Clock::time_point since;
    bool reading = true;
  };

  std::mutex mutex_;
  std::map<Id, Connection> connections_;
  Id next_ = 0;
  bool closing_ = false;
};

}  // namespace localkelo
