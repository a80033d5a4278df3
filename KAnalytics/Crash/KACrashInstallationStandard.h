#pragma once

#include <string>

#include "platform/crashreport/CrashInstallation.h"
#include "platform/foundation/Guarded.h"
#include "platform/foundation/PropertyValue.h"

namespace kanalytics {

// The SDK's crash installation: it cannot send without the upload "url", and each send runs the
// stored reports through the SDK's filter, then its upload sink.
class KACrashInstallationStandard : public platform::crashreport::CrashInstallation {
 public:
  static KACrashInstallationStandard& sharedInstance();

  std::string url() const { return url_.get(); }
  void setUrl(std::string url) { url_.set(std::move(url)); }
  // Handed to each send's filter; nothing in the system sets it.
  std::optional<platform::PropertyValue::Dictionary> deviceInfo() const { return deviceInfo_.get(); }
  void setDeviceInfo(std::optional<platform::PropertyValue::Dictionary> info) { deviceInfo_.set(std::move(info)); }

 protected:
  std::string requiredProperty(const std::string& name) const override;
  std::vector<std::shared_ptr<platform::crashreport::CrashReportFilter>> sink() override;

 private:
  KACrashInstallationStandard() : CrashInstallation({"url"}) {}

  platform::Guarded<std::string> url_;
  platform::Guarded<std::optional<platform::PropertyValue::Dictionary>> deviceInfo_;
};

}  // namespace kanalytics
