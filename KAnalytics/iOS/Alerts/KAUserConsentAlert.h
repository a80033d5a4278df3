#pragma once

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

// The consent dialog: a banner, a title, a description, three choices (share with identity,
// share anonymously, do not track) and a link to the privacy policy. A choice runs its handler,
// then closes the dialog; the link does not close it. Main thread only.
class KAUserConsentAlert : public platform::ui::View {
 public:
  using Handler = std::function<void()>;

  // Its content fills `frame`; the theme is the consent slot's at this moment.
  static std::shared_ptr<KAUserConsentAlert> make(platform::ui::Rect frame);
  explicit KAUserConsentAlert(platform::ui::Rect frame);

  void setWithEmailHandler(Handler handler) { withEmailHandler_ = std::move(handler); }
  void setAnonymousHandler(Handler handler) { anonymousHandler_ = std::move(handler); }
  void setDonotTrackHandler(Handler handler) { donotTrackHandler_ = std::move(handler); }
  void setOpenPrivacyHandler(Handler handler) { openPrivacyHandler_ = std::move(handler); }
  void setCloseHandler(Handler handler) { closeHandler_ = std::move(handler); }

  const std::shared_ptr<KAUserConsentTheme>& customAlertTheme() const { return customAlertTheme_; }
  const std::shared_ptr<platform::ui::View>& view() const { return view_; }
  const std::shared_ptr<platform::ui::ImageView>& bannerImageView() const { return bannerImageView_; }
  const std::shared_ptr<platform::ui::Label>& titleLabel() const { return titleLabel_; }
  const std::shared_ptr<platform::ui::Label>& descriptionLabbel() const { return descriptionLabbel_; }
  const std::shared_ptr<platform::ui::Button>& withEmailLabel() const { return withEmailLabel_; }
  const std::shared_ptr<platform::ui::Button>& anonymousLabel() const { return anonymousLabel_; }
  const std::shared_ptr<platform::ui::Button>& donotTrackLabel() const { return donotTrackLabel_; }
  const std::shared_ptr<platform::ui::Button>& privacyPolicyLabel() const { return privacyPolicyLabel_; }
  // The content's distance from the bottom: the key window's bottom safe-area inset.
  double skipButtonBottom() const { return skipButtonBottom_; }

  void didMoveToSuperview() override;
  void layoutSubviews() override;
  void traitCollectionDidChange(const platform::ui::TraitCollection& previous) override;

  void fillData();
  void setTheme();

  void withEmailbuttonTap();
  void anonymousbuttonTap();
  void donotTrackbuttonTap();
  void openPrivacyTap();
  void closeAlert();

 private:
  void loadContent();
  static void runHandler(Handler handler);

  Handler withEmailHandler_;
  Handler anonymousHandler_;
  Handler donotTrackHandler_;
  Handler openPrivacyHandler_;
  Handler closeHandler_;
  std::shared_ptr<KAUserConsentTheme> customAlertTheme_;
  std::shared_ptr<platform::ui::View> view_;
  std::shared_ptr<platform::ui::ImageView> bannerImageView_;
  std::shared_ptr<platform::ui::Label> titleLabel_;
  std::shared_ptr<platform::ui::Label> descriptionLabbel_;
  std::shared_ptr<platform::ui::Button> withEmailLabel_;
  std::shared_ptr<platform::ui::Button> anonymousLabel_;
  std::shared_ptr<platform::ui::Button> donotTrackLabel_;
  std::shared_ptr<platform::ui::Button> privacyPolicyLabel_;
  double skipButtonBottom_ = 0;
};

}  // namespace kanalytics
