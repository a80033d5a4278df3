#pragma once

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <map>
#include <mutex>
#include <optional>

namespace localkelo {

// The connections a server is serving, each known by its socket until just before the socket is
// closed, so that no client is waited for without end: stopping shuts every socket down, which
// ends whatever read or write its worker waits in, and a client that keeps its worker waiting
// without getting on, slow to send its request or to take its answer, gives the worker up to a
// connection waiting for one.
class OpenConnections {
 public:
  using Id = std::uint64_t;
  using Clock = std::chrono::steady_clock;

  // How much more of its request a client sends, or of its answer it takes, to get on: a TLS
  // record's worth of a request; of an answer, which the server writes from memory and the system
  // buffers megabytes of, a megabyte. A client sending a byte at a time never gets on.
  static constexpr std::size_t kReceivedProgress = 16 * 1024;
  static constexpr std::size_t kSentProgress = 1024 * 1024;

  // A worker waiting on its connection's client, to send or to take bytes, while it lives.
  class Wait {
   public:
    Wait(OpenConnections& connections, Id id);
    ~Wait();
    Wait(const Wait&) = delete;
    Wait& operator=(const Wait&) = delete;

   private:
    OpenConnections& connections_;
    const Id id_;
  };

  // Absent once closing: the socket is to be closed unserved.
  std::optional<Id> enter(int socket);
  // Called before the socket is closed, so that no other socket that takes its number is shut down.
  void leave(Id id);

  // Bytes of the request read from the client, or of the answer it took.
  void received(Id id, std::size_t bytes);
  void sent(Id id, std::size_t bytes);

  // Shuts down the socket of the connection whose client has kept its worker waiting the longest
  // since it last got on, if that is longer than `grace`. A worker busy with the server's own work
  // is not counted against its client.
  void cutSlowestClient(Clock::duration grace);
  // Shuts every socket down, and refuses those that come after.
  void closeAll();

 private:
  struct Connection {
    int socket;
    // Since the client last got on: the waits that ended, and the start of the one going on.
    Clock::duration waited{};
    std::optional<Clock::time_point> waitingSince{};
    std::size_t receivedSinceProgress = 0;
    std::size_t sentSinceProgress = 0;
    bool cut = false;

    Clock::duration waitedBy(Clock::time_point now) const;
    void gotOn();
  };

  // Adds `bytes` to the count `since` of the connection, which gets on once it reaches `progress`.
  void moved(Id id, std::size_t bytes, std::size_t Connection::*since, std::size_t progress);

  void startWaiting(Id id);
  void stopWaiting(Id id);

  std::mutex mutex_;
  std::map<Id, Connection> connections_;
  Id next_ = 0;
  bool closing_ = false;
};

}  // namespace localkelo
