#pragma once

#include <mutex>
#include <optional>
#include <string>

#include "KAnalytics/common/KAObject.h"

namespace kanalytics {

// One visit of one screen; open while its end time is 0.
class KAScreenObject : public KAObject {
 public:
  static constexpr const char* kArchiveClassName = "KAScreenObject";

  KAScreenObject() = default;
  explicit KAScreenObject(std::optional<std::string> screenName) : screenName_(std::move(screenName)) {}

  const std::optional<std::string>& screenName() const { return screenName_; }
  std::optional<std::string> endTimeString() const;
  std::optional<std::string> orientation_out() const;
  // Unset unless a caller sets them; the SDK fills neither.
  std::optional<std::string> startTimeString() const;
  void setStartTimeString(std::optional<std::string> text);
  std::optional<std::string> sessionTimeString() const;
  void setSessionTimeString(std::optional<std::string> text);

  // Closes the visit now, with the orientation on leaving.
  void k_setEndTime();

  const char* archiveClassName() const override { return kArchiveClassName; }
  nlohmann::json jsonify() const override;
  void encodeWithCoder(platform::PropertyValue::Dictionary& coder) const override;
  void initWithCoder(const platform::PropertyValue::Dictionary& coder) override;

 private:
  std::optional<std::string> screenName_;
  // The texts are written on the record queue (the end ones when the visit closes) and read from
  // any thread.
  mutable std::mutex textMutex_;
  std::optional<std::string> endTimeString_;
  std::optional<std::string> orientation_out_;
  std::optional<std::string> startTimeString_;
  std::optional<std::string> sessionTimeString_;
};

}  // namespace kanalytics
