#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"

#include <nlohmann/json.hpp>

namespace kanalytics {

std::shared_ptr<KAAppUpdateAlert> KAAppUpdateAlert::make(platform::ui::Rect frame) {
  return std::make_shared<KAAppUpdateAlert>(frame);
}

KAAppUpdateAlert::KAAppUpdateAlert(platform::ui::Rect frame)
    : View(frame),
      updateInfo_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      localeInfo_(std::make_unique<nlohmann::json>(nlohmann::json::object())) {}

KAAppUpdateAlert::~KAAppUpdateAlert() = default;

void KAAppUpdateAlert::setUpdateInfo(const nlohmann::json& info) { *updateInfo_ = info; }

void KAAppUpdateAlert::setLocaleInfo(const nlohmann::json& info) { *localeInfo_ = info; }

void KAAppUpdateAlert::closeAlert() {
  if (auto handler = closeHandler_) handler();
}

}  // namespace kanalytics
