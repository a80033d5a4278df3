#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

// A grant the server handed out encrypted to a device, waiting for its code exchange.
struct PendingGrant {
  std::string kuid;
  std::string clientId;
  std::string clientSecret;
  std::string rtHash;
  std::string redirectURI;
  // The data centre of the account.
  std::string location;
};

// The browser sign-ins in progress: which account the mobile page signs in next, the page tokens it
// issued, and the grants waiting for their code. Tests choose how the grant's secrets travel (in
// the reply, or in a silent push handed to the delivery they install). Shared by the server's
// worker threads and the test.
class BrowserSignIns {
 public:
  // Receives the push token and the payload as JSON text.
  using PushDelivery = std::function<void(const std::string& pushToken, const std::string& payload)>;

  static constexpr std::int64_t kPageTokenLifetimeMilliseconds = 600'000;
  static constexpr const char* kLocation = "us";
  // Push tokens of phones that stand elsewhere begin so: no phone here receives their pushes.
  static constexpr const char* kElsewherePushTokenPrefix = "elsewhere-";

  // The next page signs this account in, before any other queued one.
  void queue(const std::string& kuid);
  // The account the next page signs in: the oldest queued one, else the next of `seeded` in turn;
  // absent when there is neither.
  std::optional<std::string> nextAccount(const std::vector<std::string>& seeded);

  // A fresh page token for the account, valid for one grant.
  std::string openPage(const std::string& kuid, std::int64_t now);
  // The account of an unexpired page token, which is used up.
  std::optional<std::string> takePage(const std::string& pageToken, std::int64_t now);

  // Keeps the grant until its code is exchanged.
  void addGrant(const std::string& code, PendingGrant grant);
  // The grant of the code, which is used up whatever follows.
  std::optional<PendingGrant> takeGrant(const std::string& code);

  // With silent pushes, the grant reply leaves its secrets out and they go by push instead.
  void setSilentPush(bool silent);
  bool silentPush() const;
  void setPushDelivery(PushDelivery delivery);
  // Hands the push to the delivery; dropped without one or for a phone elsewhere. The app counts as busy while the delivery
  // runs, so a delivery queues the push for the app before it returns.
  void deliverPush(const std::string& pushToken, const std::string& payload) const;

 private:
  struct Page {
    std::string kuid;
    std::int64_t expiresAt = 0;
  };

  mutable std::mutex mutex_;
  std::deque<std::string> queued_;
  std::size_t nextSeeded_ = 0;
  std::map<std::string, Page> pages_;
  std::map<std::string, PendingGrant> grants_;
  bool silentPush_ = false;
  PushDelivery delivery_;
};

}  // namespace localkelo
