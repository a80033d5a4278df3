/*
 * Tracks how long each connection's client has kept its worker waiting, and shuts sockets down to
 * free those workers. A connection is entered under a fresh id, its waits and moved bytes are
 * booked under that id, and it leaves before its socket is closed. One mutex guards the map and
 * the closing flag, so cutting and closing can come from other threads than the workers.
 */
#include "localkelo/OpenConnections.h"

#include <sys/socket.h>

namespace localkelo {

OpenConnections::Wait::Wait(OpenConnections& connections, Id id) : connections_(connections), id_(id) {
  connections_.startWaiting(id_);
}

OpenConnections::Wait::~Wait() { connections_.stopWaiting(id_); }

OpenConnections::Clock::duration OpenConnections::Connection::waitedBy(Clock::time_point now) const {
  // With 3 s of ended waits and one begun 2 s ago this gives 5 s; between waits it stays at 3 s.
  return waitingSince ? waited + (now - *waitingSince) : waited;
}

void OpenConnections::Connection::gotOn() {
  waited = {};
  // A wait still going on restarts from now instead of ending; otherwise the time before this
  // progress would be counted when it stops.
  if (waitingSince) waitingSince = Clock::now();
  receivedSinceProgress = 0;
  sentSinceProgress = 0;
}

std::optional<OpenConnections::Id> OpenConnections::enter(int socket) {
  std::lock_guard lock(mutex_);
  // Tested under the lock closeAll() holds, so a socket is either in the map to be shut down or
  // refused here.
  if (closing_) return std::nullopt;
  const Id id = next_++;
  connections_.emplace(id, Connection{socket});
  return id;
}

void OpenConnections::leave(Id id) {
  std::lock_guard lock(mutex_);
  connections_.erase(id);
}

void OpenConnections::startWaiting(Id id) {
  std::lock_guard lock(mutex_);
  if (const auto found = connections_.find(id); found != connections_.end())
    found->second.waitingSince = Clock::now();
}

void OpenConnections::stopWaiting(Id id) {
  std::lock_guard lock(mutex_);
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  // Added up before the reset, since waitedBy() reads the start of the wait.
  connection.waited = connection.waitedBy(Clock::now());
  connection.waitingSince.reset();
}

void OpenConnections::received(Id id, std::size_t bytes) {
  moved(id, bytes, &Connection::receivedSinceProgress, kReceivedProgress);
}

void OpenConnections::sent(Id id, std::size_t bytes) { moved(id, bytes, &Connection::sentSinceProgress, kSentProgress); }

void OpenConnections::moved(Id id, std::size_t bytes, std::size_t Connection::*since, std::size_t progress) {
  std::lock_guard lock(mutex_);
  const auto found = connections_.find(id);
  if (found == connections_.end()) return;
  Connection& connection = found->second;
  connection.*since += bytes;
  // Small moves add up: sixteen reads of 1 KiB reach 16 KiB, which clears the waited time and both
  // counts.
  if (connection.*since >= progress) connection.gotOn();
}

void OpenConnections::cutSlowestClient(Clock::duration grace) {
  std::lock_guard lock(mutex_);
  const auto now = Clock::now();
  Connection* slowest = nullptr;
  for (auto& [id, connection] : connections_) {
    if (!connection.cut && (!slowest || connection.waitedBy(now) > slowest->waitedBy(now)))
      slowest = &connection;
  }
  // A wait of exactly `grace` is still allowed.
  if (!slowest || slowest->waitedBy(now) <= grace) return;
  // Its worker's next wait ends at once; it is not chosen again.
  ::shutdown(slowest->socket, SHUT_RDWR);
  slowest->cut = true;
}

void OpenConnections::closeAll() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  // The entries stay until each worker calls leave().
  for (const auto& [id, connection] : connections_) ::shutdown(connection.socket, SHUT_RDWR);
}

}  // namespace localkelo
