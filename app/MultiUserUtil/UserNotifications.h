#pragma once

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <string>

#include "app/MultiUserUtil/NotificationType.h"

namespace keyvant {

class StoredRecordDecoder;
class StoredRecordEncoder;

// One account alert received by push, kept in the account's list of alerts.
class UserNotifications {
 public:
  UserNotifications() = default;
  // From a whole remote-notification payload; only an "ALERT_PUSH" with an "rfid" query text
  // fills anything. Never fails.
  explicit UserNotifications(const nlohmann::json& payload);

  std::optional<NotificationType> type;
  std::optional<std::string> dateString;
  std::optional<std::string> kuid;
  std::optional<std::string> date;
  std::optional<std::string> browser;
  std::optional<std::string> location;
  // Milliseconds since 1970; always finite.
  std::optional<double> time;
  std::optional<std::string> mode;
  std::optional<std::string> country;
  std::optional<std::string> deviceName;

  static std::shared_ptr<UserNotifications> decode(const StoredRecordDecoder& container);
  void encode(StoredRecordEncoder& container) const;

 private:
  void apply(const std::string& name, const std::string& value);
};

}  // namespace keyvant
