#include "localkelo/OpenConnections.h"

#include <sys/socket.h>

namespace localkelo {

std::optional<OpenConnections::Id> OpenConnections::enter(int socket) {
  std::lock_guard lock(mutex_);
  if (closing_) return std::nullopt;
  const Id id = next_++;
  connections_.emplace(id, Connection{socket, Clock::now()});
  return id;
}

void OpenConnections::requestRead(Id id) {
  std::lock_guard lock(mutex_);
  if (const auto found = connections_.find(id); found != connections_.end()) found->second.reading = false;
}

void OpenConnections::leave(Id id) {
  std::lock_guard lock(mutex_);
  connections_.erase(id);
}

bool OpenConnections::cutSlowestReader(Clock::duration grace) {
  std::lock_guard lock(mutex_);
  // Numbered as they came: the first still reading has been at it the longest.
  Connection* slowest = nullptr;
  for (auto& [id, connection] : connections_) {
    if (connection.reading) {
      slowest = &connection;
      break;
    }
  }
  if (!slowest || Clock::now() - slowest->since <= grace) return false;
  // Its worker's next wait ends at once; it is not chosen again.
  ::shutdown(slowest->socket, SHUT_RDWR);
  slowest->reading = false;
  return true;
}

void OpenConnections::closeAll() {
  std::lock_guard lock(mutex_);
  closing_ = true;
  for (const auto& [id, connection] : connections_) ::shutdown(connection.socket, SHUT_RDWR);
}

}  // namespace localkelo
