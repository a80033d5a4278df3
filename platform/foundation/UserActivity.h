#pragma once

#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"

namespace platform {

// An activity the app offers the system (for search and suggestions). The system keeps the one
// made current last.
class UserActivity : public std::enable_shared_from_this<UserActivity> {
 public:
  explicit UserActivity(std::string activityType) : activityType_(std::move(activityType)) {}

  const std::string& activityType() const { return activityType_; }
  std::optional<std::string> title;
  PropertyValue::Dictionary userInfo;
  bool isEligibleForSearch = false;
  bool isEligibleForPrediction = false;
  std::optional<std::string> persistentIdentifier;

  void becomeCurrent();
  static std::shared_ptr<UserActivity> current();
  // Tests start with no current activity.
  static void resetCurrent();

 private:
  std::string activityType_;
};

}  // namespace platform
