#pragma once

#include <atomic>
#include <optional>
#include <string>

#include "KAnalytics/common/KAObject.h"

namespace kanalytics {

// One tracked event: its name and group or the host catalogue's id, the screen it happened on and
// the caller's properties.
class KAEvent : public KAObject {
 public:
  static constexpr const char* kArchiveClassName = "KAEvent";

  KAEvent() = default;
  // Starts now and open; the screen is the record queue's current screen.
  KAEvent(std::optional<std::string> name, std::optional<std::string> group,
          std::optional<std::string> eventId, std::optional<platform::PropertyValue> properties);

  // Validates and translates on the caller's thread, then appends on the record queue in call
  // order. A named event without a usable translation, or with properties that are too long, is
  // dropped.
  static void addEventWithName(const std::optional<std::string>& name,
                               const std::optional<std::string>& group,
                               const std::optional<std::string>& eventId,
                               const std::optional<platform::PropertyValue>& properties, bool isTimed);
  // Closes every open queued event of the id (given or translated), else of the name and group.
  static void endTimedEvent(const std::optional<std::string>& name, const std::optional<std::string>& group,
                            const std::optional<std::string>& eventId);

  bool isTimedEvent() const { return isTimedEvent_; }
  void setIsTimedEvent(bool value) { isTimedEvent_ = value; }
  const std::optional<std::string>& group() const { return group_; }
  const std::optional<std::string>& name() const { return name_; }
  const std::optional<std::string>& eventId() const { return eventId_; }
  const std::optional<std::string>& screenName() const { return screenName_; }
  const std::optional<platform::PropertyValue>& customProperties() const { return customProperties_; }

  const char* archiveClassName() const override { return kArchiveClassName; }
  nlohmann::json jsonify() const override;
  void encodeWithCoder(platform::PropertyValue::Dictionary& coder) const override;
  void initWithCoder(const platform::PropertyValue::Dictionary& coder) override;

 private:
  std::atomic<bool> isTimedEvent_{false};
  std::optional<std::string> group_;
  std::optional<std::string> name_;
  std::optional<std::string> eventId_;
  std::optional<std::string> screenName_;
  std::optional<platform::PropertyValue> customProperties_;
};

}  // namespace kanalytics
