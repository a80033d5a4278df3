#pragma once

#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

// An active session of an account, as the session list shows it.
struct ActiveSession {
  enum class Kind { web, connectedApp, mobileApp };

  std::string kuid;
  Kind kind = Kind::web;
  std::string sessionId;
  // Mobile-app sessions: the app, and the registered device it runs on. A session of the device
  // that asks is its current one; a session of the account's primary device is primary.
  std::string clientId;
  std::string appName;
  std::string deviceToken;
  // The JSON object of the other members the list shows ("device_info", "ip_info", "location",
  // "created_time", ...), as text.
  std::string details = "{}";
};

// Every account's active sessions, in the order they were added; shared by the server's worker
// threads and the test.
class SessionStore {
 public:
  // Replaces a session of the same kind, app and id.
  void add(ActiveSession session);
  std::optional<ActiveSession> find(ActiveSession::Kind kind, const std::string& clientId,
                                    const std::string& sessionId) const;
  // False when there was no such session.
  bool remove(ActiveSession::Kind kind, const std::string& clientId, const std::string& sessionId);
  std::vector<ActiveSession> sessionsOf(const std::string& kuid) const;

 private:
  mutable std::mutex mutex_;
  std::vector<ActiveSession> sessions_;
};

}  // namespace localkelo
