#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace localkelo {

class FeedbackService;
class Server;

// The analytics server's endpoints: device and user registration, opt status, tracking off,
// data-centre mapping, the record batches, crash reports, the store-review action and rule book, the API and
// remote configuration and the update information and statistics. Every call wants the API key
// ("kak"); every call but the API configuration the default query ("mode" 0 to 2 and the app's
// bundle identifier); the "uuid" and "mam" headers as the client's rules give them; and a
// "deviceid" the server registered. It answers {"status": 2000, "data": id}, or a refusal. It
// also answers the store's lookup of the app by bundle identifier ("/lookup?bundleId=").
class AnalyticsService {
 public:
  static constexpr const char* kApiKey = "local-analytics-api-key";
  static constexpr const char* kBundleIdentifier = "com.kelo.inhouse.keyvant";
  static constexpr int kSuccess = 2000;
  static constexpr int kRefused = 2001;
  static constexpr std::size_t kMaxBatchRecords = 50;

  // How the record batches are answered.
  enum class BatchAnswer {
    accept,
    refuseWithStatus,     // HTTP 200 with "status" 2001
    failWithServerError,  // HTTP 500, though the body says 2000
  };

  struct Device {
    std::int64_t id = 0;
    std::string uuid;
    std::string deviceInfo;  // the JSON text last registered or updated
    bool trackingOff = false;
  };
  struct User {
    std::int64_t kauid = 0;
    std::string mam;  // decrypted
    std::int64_t deviceId = 0;
    std::optional<bool> optStatus;
  };

  explicit AnalyticsService(Server& server);
  ~AnalyticsService();
  AnalyticsService(const AnalyticsService&) = delete;
  AnalyticsService& operator=(const AnalyticsService&) = delete;

  void setApiKey(std::string key);
  void setBundleIdentifier(std::string identifier);
  void setBatchAnswer(BatchAnswer answer);
  // How crash uploads are answered; refused ones are kept too.
  enum class CrashAnswer {
    accept,                // "status" 2000
    acceptWithTextStatus,  // "status" "2000"
    refuse,                // "status" 4000
  };
  void setCrashAnswer(CrashAnswer answer);
  // The objects the rule book, API configuration, remote configuration and update information
  // answer with (JSON texts); each is {"status": 2000} until seeded.
  void setRuleBook(std::string json);
  void setApiConfiguration(std::string json);
  void setRemoteConfiguration(std::string json);
  void setUpdateInformation(std::string json);
  // The update offered becomes one the app shows on the SDK's own update screen (popup type 1)
  // with the prompt kind `option` (3 forced, 2 without skip, else all three buttons). False, with
  // nothing changed, when no offer with update details is seeded.
  bool askForUpdateScreen(std::int64_t option);
  // The store page the lookup service gives for the app's bundle identifier.
  void setTrackViewUrl(std::string url);

  std::vector<Device> devices() const;
  std::vector<User> users() const;
  // Puts back the devices and users an earlier run registered, in place of any; the ids given
  // next follow the highest of theirs.
  void restoreRegistrations(std::vector<Device> devices, std::vector<User> users);
  // How many times "trackoff" reached the server.
  std::size_t trackOffCount() const;
  // What the calls below read back is kept newest first within 8 MB of each kind, the newest
  // whatever its size: a server sent large uploads for days stays bounded.
  // The data-centre labels each device was mapped to, in order.
  std::map<std::int64_t, std::vector<std::string>> dataCentreMappings() const;
  // The accepted records of a device (its id, or 0 before it registered) and body key ("events",
  // "screenviews", ...), in arrival order, as JSON texts.
  std::vector<std::string> records(std::int64_t deviceId, const std::string& key) const;
  // The crash records that reached the server (accepted or refused), as JSON texts.
  std::vector<std::string> crashes() const;
  // The accepted statistics of update actions, as their query texts.
  std::vector<std::string> updateStatistics() const;
  // The accepted store-review actions, as their query texts.
  std::vector<std::string> rateUsActions() const;
  // The feedback uploads, under the same API key and bundle identifier.
  FeedbackService& feedback() { return *feedback_; }
  const FeedbackService& feedback() const { return *feedback_; }

 private:
  struct State;
  std::shared_ptr<State> state_;
  std::unique_ptr<FeedbackService> feedback_;
};

}  // namespace localkelo
