/*
 * Keeps the sessions of all accounts in one list behind one mutex, which each method holds for its
 * whole run. Kind, client id and session id together name a session. Lookups return copies, so
 * callers can use them after the lock is released.
 */
#include "localkelo/accounts/SessionStore.h"

#include <algorithm>

namespace localkelo {
namespace {

auto named(ActiveSession::Kind kind, std::string clientId, std::string sessionId) {
  return [kind, clientId = std::move(clientId), sessionId = std::move(sessionId)](const ActiveSession& each) {
    return each.kind == kind && each.clientId == clientId && each.sessionId == sessionId;
  };
}

}  // namespace

void SessionStore::add(ActiveSession session) {
  std::lock_guard lock(mutex_);
  // Erasing and appending under one lock means that no reader finds the session missing in
  // between. A replaced session moves to the end of the order.
  std::erase_if(sessions_, named(session.kind, session.clientId, session.sessionId));
  sessions_.push_back(std::move(session));
}

std::optional<ActiveSession> SessionStore::find(ActiveSession::Kind kind, const std::string& clientId,
                                                const std::string& sessionId) const {
  std::lock_guard lock(mutex_);
  const auto found = std::ranges::find_if(sessions_, named(kind, clientId, sessionId));
  if (found == sessions_.end()) return std::nullopt;
  return *found;
}

bool SessionStore::remove(ActiveSession::Kind kind, const std::string& clientId, const std::string& sessionId) {
  std::lock_guard lock(mutex_);
  return std::erase_if(sessions_, named(kind, clientId, sessionId)) > 0;
}

std::vector<ActiveSession> SessionStore::sessionsOf(const std::string& kuid) const {
  std::lock_guard lock(mutex_);
  std::vector<ActiveSession> sessions;
  std::ranges::copy_if(sessions_, std::back_inserter(sessions), [&](const auto& each) { return each.kuid == kuid; });
  return sessions;
}

}  // namespace localkelo
