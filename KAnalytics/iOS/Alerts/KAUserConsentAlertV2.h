#pragma once

#include <array>
#include <functional>
#include <memory>

#include "platform/ui/View.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace kanalytics {

class KAUserConsentTheme;

// The consent notice: an icon with badges, a title, a description and a line whose button opens
// the privacy settings. It asks no question and never closes by itself. Main thread only.
class KAUserConsentAlertV2 : public platform::ui::View {
 public:
  using Handler = std::function<void()>;

  static std::shared_ptr<KAUserConsentAlertV2> make(platform::ui::Rect frame);
  explicit KAUserConsentAlertV2(platform::ui::Rect frame);

  void setOpenPrivacySettingsHandler(Handler handler) { openPrivacySettingsHandler_ = std::move(handler); }
  // Kept for the host; the notice itself never calls it.
  void setCloseHandler(Handler handler) { closeHandler_ = std::move(handler); }

  const std::shared_ptr<KAUserConsentTheme>& customAlertTheme() const { return customAlertTheme_; }
  const std::shared_ptr<platform::ui::Label>& badgeLayer0() const { return badgeLayer0_; }
  const std::shared_ptr<platform::ui::Label>& badgeLayer1() const { return badgeLayer1_; }
  const std::shared_ptr<platform::ui::Label>& badgeLayer2() const { return badgeLayer2_; }
  const std::shared_ptr<platform::ui::Label>& badgeLayer3() const { return badgeLayer3_; }
  const std::shared_ptr<platform::ui::ImageView>& iconView() const { return iconView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::ui::Label>& descLabel() const { return descLabel_; }
  const std::shared_ptr<platform::ui::Label>& privacyLabel() const { return privacyLabel_; }
  const std::shared_ptr<platform::ui::Button>& privacySettingsButton() const {
    return privacySettingsButton_;
  }
  const std::shared_ptr<platform::ui::View>& innerView() const { return innerView_; }

  void didMoveToSuperview() override;
  void layoutSubviews() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  void fillData();
  void setTheme();
  void openPrivacySettings();

 private:
  void loadContent();
  // The badges in their order on the card.
  std::array<std::shared_ptr<platform::ui::Label>*, 4> badgeLayers();

  Handler openPrivacySettingsHandler_;
  Handler closeHandler_;
  std::shared_ptr<KAUserConsentTheme> customAlertTheme_;
  std::shared_ptr<platform::ui::View> view_;
  std::shared_ptr<platform::ui::Label> badgeLayer0_;
  std::shared_ptr<platform::ui::Label> badgeLayer1_;
  std::shared_ptr<platform::ui::Label> badgeLayer2_;
  std::shared_ptr<platform::ui::Label> badgeLayer3_;
  std::shared_ptr<platform::ui::ImageView> iconView_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Label> descLabel_;
  std::shared_ptr<platform::ui::Label> privacyLabel_;
  std::shared_ptr<platform::ui::Button> privacySettingsButton_;
  std::shared_ptr<platform::ui::View> innerView_;
};

}  // namespace kanalytics
