#pragma once

#include <functional>
#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "platform/ui/View.h"

namespace kanalytics {

// The update alert's view: the server's update details and their texts in the user's language.
class KAAppUpdateAlert : public platform::ui::View {
 public:
  using Handler = std::function<void()>;

  static std::shared_ptr<KAAppUpdateAlert> make(platform::ui::Rect frame);
  explicit KAAppUpdateAlert(platform::ui::Rect frame);
  ~KAAppUpdateAlert() override;

  void setUpdateInfo(const nlohmann::json& info);
  void setLocaleInfo(const nlohmann::json& info);
  const nlohmann::json& updateInfo() const { return *updateInfo_; }
  const nlohmann::json& localeInfo() const { return *localeInfo_; }
  // Run when the alert closes.
  void setCloseHandler(Handler handler) { closeHandler_ = std::move(handler); }
  void closeAlert();

 private:
  std::unique_ptr<nlohmann::json> updateInfo_;
  std::unique_ptr<nlohmann::json> localeInfo_;
  Handler closeHandler_;
};

}  // namespace kanalytics
