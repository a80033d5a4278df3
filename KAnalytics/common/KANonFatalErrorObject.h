#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "KAnalytics/common/KAObject.h"
#include "platform/foundation/Error.h"

namespace kanalytics {

// One exception or error the host handled and reported.
class KANonFatalErrorObject : public KAObject {
 public:
  static constexpr const char* kArchiveClassName = "KANonFatalErrorObject";

  // What the host reports of a caught exception.
  struct Exception {
    std::string name;
    std::optional<std::string> reason;
    std::optional<platform::PropertyValue::Dictionary> userInfo;
  };

  KANonFatalErrorObject() = default;
  static std::shared_ptr<KANonFatalErrorObject> initWithException(const Exception& exception);
  static std::shared_ptr<KANonFatalErrorObject> initWithError(const platform::Error& error);

  // Queue the record only while the current user lets the SDK collect.
  static void addException(const Exception& exception);
  static void addError(const platform::Error& error);

  const std::optional<std::string>& name() const { return name_; }
  std::int64_t code() const { return code_; }
  const std::optional<std::string>& reason() const { return reason_; }
  const std::optional<std::string>& type() const { return type_; }

  const char* archiveClassName() const override { return kArchiveClassName; }
  nlohmann::json jsonify() const override;
  void encodeWithCoder(platform::PropertyValue::Dictionary& coder) const override;
  void initWithCoder(const platform::PropertyValue::Dictionary& coder) override;

 private:
  std::optional<std::string> name_;
  std::int64_t code_ = 0;
  std::optional<platform::PropertyValue::Dictionary> userInfo_;
  std::optional<std::string> reason_;
  std::optional<std::string> type_;
};

}  // namespace kanalytics
