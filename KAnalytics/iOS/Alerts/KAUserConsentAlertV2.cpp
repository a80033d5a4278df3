/*
 * Builds the consent notice, a card at the bottom of its frame with an icon, four badges, two
 * texts and a button leading to the privacy settings. Create it with make, since the constructor
 * leaves the subviews null. Joining a superview fills the texts and applies the theme,
 * layoutSubviews places the parts by fixed offsets, and an appearance change can apply the theme
 * again. A tap on the button is only passed on to its handler; closing the screen is the handler's
 * business.
 */
#include "KAnalytics/iOS/Alerts/KAUserConsentAlertV2.h"

#include <algorithm>

#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/Theme/KAThemeText.h"
#include "KAnalytics/Theme/KAUserConsentTheme.h"
#include "KAnalytics/common/KABundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace kanalytics {

std::shared_ptr<KAUserConsentAlertV2> KAUserConsentAlertV2::make(platform::ui::Rect frame) {
  auto notice = std::make_shared<KAUserConsentAlertV2>(frame);
  notice->loadContent();
  return notice;
}

KAUserConsentAlertV2::KAUserConsentAlertV2(platform::ui::Rect frame)
    : View(frame), customAlertTheme_(KAThemeManager::sharedUserConsentThemeManager()) {}

void KAUserConsentAlertV2::loadContent() {
  view_ = std::make_shared<View>(platform::ui::Rect{{0, 0}, frame().size});
  innerView_ = std::make_shared<View>();
  innerView_->setBackgroundColor(platform::ui::Color::white());
  iconView_ = std::make_shared<platform::ui::ImageView>();
  innerView_->addSubview(iconView_);
  // The loop goes through pointers to the members, so the assignment fills badgeLayer0_ to
  // badgeLayer3_ themselves and not copies.
  for (auto* badge : badgeLayers()) {
    *badge = std::make_shared<platform::ui::Label>();
    innerView_->addSubview(*badge);
  }
  titleLabel_ = std::make_shared<platform::ui::Label>();
  descLabel_ = std::make_shared<platform::ui::Label>();
  descLabel_->setNumberOfLines(0);
  privacyLabel_ = std::make_shared<platform::ui::Label>();
  privacySettingsButton_ = std::make_shared<platform::ui::Button>();
  privacySettingsButton_->setAccessibilityIdentifier("kanalytics.privacy.onboarding.reviewprivacy.title");
  // Weak because this view owns the button that keeps the action; a strong pointer would close a
  // cycle.
  const std::weak_ptr<KAUserConsentAlertV2> weak =
      std::static_pointer_cast<KAUserConsentAlertV2>(sharedAs<View>());
  privacySettingsButton_->addAction(
      [weak](platform::ui::Control&) {
        if (const auto self = weak.lock()) self->openPrivacySettings();
      },
      platform::ui::ControlEvent::touchUpInside);
  innerView_->addSubview(titleLabel_);
  innerView_->addSubview(descLabel_);
  // The review-privacy line is the button's own text, so the button shows a person what it does.
  privacySettingsButton_->addSubview(privacyLabel_);
  innerView_->addSubview(privacySettingsButton_);
  view_->addSubview(innerView_);
  addSubview(view_);
}

// The array order is the badges' order from left to right in layoutSubviews. The pointers lead
// into this object and must not outlive it.
std::array<std::shared_ptr<platform::ui::Label>*, 4> KAUserConsentAlertV2::badgeLayers() {
  return {&badgeLayer0_, &badgeLayer1_, &badgeLayer2_, &badgeLayer3_};
}

void KAUserConsentAlertV2::didMoveToSuperview() {
  // On removal there is no superview, and the texts and theme are left alone.
  if (!superview()) return;
  fillData();
  setTheme();
}

void KAUserConsentAlertV2::layoutSubviews() {
  // A card in the lower part of the screen: the icon and badges, the texts, then the privacy line.
  constexpr double kMargin = 20;
  const auto size = bounds().size;
  const auto width = size.width - 2 * kMargin;
  view_->setFrame({{0, 0}, size});
  // At most 360 points, or the whole height when that is less: in an 800-point view the card
  // starts at y 440, in a 300-point one at 0.
  const double cardHeight = std::min(size.height, 360.0);
  innerView_->setFrame({{0, size.height - cardHeight}, {size.width, cardHeight}});
  iconView_->setFrame({{kMargin, kMargin}, {60, 60}});
  // The first badge starts at x 90, 10 points right of the icon, and the step of 30 puts the
  // others at 120, 150 and 180 with gaps of 6.
  double badgeX = kMargin + 70;
  for (auto* badge : badgeLayers()) {
    (*badge)->setFrame({{badgeX, kMargin}, {24, 24}});
    badgeX += 30;
  }
  // Offsets count from the card's top, not the screen's: the title takes 100 to 130, the
  // description 140 to 260 and the button 280 to 324.
  titleLabel_->setFrame({{kMargin, 100}, {width, 30}});
  descLabel_->setFrame({{kMargin, 140}, {width, 120}});
  privacySettingsButton_->setFrame({{kMargin, 280}, {width, 44}});
  // The label sits inside the button, so it takes the button's bounds and not its frame, and only
  // after the line above has set the button's size.
  privacyLabel_->setFrame(privacySettingsButton_->bounds());
}

void KAUserConsentAlertV2::fillData() {
  const auto& bundle = KABundle::getInstance();
  titleLabel_->setText(bundle.localizedString("kanalytics.privacy.onboarding.title"));
  descLabel_->setText(bundle.localizedString("kanalytics.privacy.onboarding.description"));
  privacyLabel_->setText(bundle.localizedString("kanalytics.privacy.onboarding.reviewprivacy.title"));
}

void KAUserConsentAlertV2::setTheme() {
  const auto& theme = customAlertTheme_;
  // Without a theme the card stays white, as loadContent made it.
  if (!theme) return;
  // Only the card is coloured; the full-size view_ around it gets no background here or in
  // loadContent.
  if (const auto color = answeredValue(theme->viewBGColor())) innerView_->setBackgroundColor(*color);
  if (const auto primary = answeredValue(theme->primaryColor())) {
    // The primary colour gets stronger up to the third badge and then fades: alpha 0.25, 0.5, the
    // colour unchanged, 0.5.
    badgeLayer0_->setTextColor(primary->withAlphaComponent(0.25));
    badgeLayer1_->setTextColor(primary->withAlphaComponent(0.5));
    badgeLayer2_->setTextColor(*primary);
    badgeLayer3_->setTextColor(primary->withAlphaComponent(0.5));
    privacyLabel_->setTextColor(*primary);
  }
  if (const auto secondary = answeredValue(theme->secondaryColor())) {
    titleLabel_->setTextColor(*secondary);
    descLabel_->setTextColor(*secondary);
  }
  // The attributes follow the colours, so they win wherever both set the same property.
  if (const auto attributes = answeredValue(theme->titleTextAttributes()))
    KAThemeText::apply(*titleLabel_, *attributes);
  if (const auto attributes = answeredValue(theme->descriptionTextAttributes())) {
    KAThemeText::apply(*descLabel_, *attributes);
  }
  if (const auto attributes = answeredValue(theme->privacyTextAttributes())) {
    KAThemeText::apply(*privacyLabel_, *attributes);
  }
  // Without a logo the icon view is left as it is; no bundled image stands in for it, unlike in
  // the consent dialog.
  if (const auto logo = theme->logoImage(); logo && *logo) iconView_->setImage(*logo);
}

void KAUserConsentAlertV2::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  View::traitCollectionDidChange(previous);
  if (KAAppearanceChange::notify(customAlertTheme_.get(), previous, traitCollection())) setTheme();
}

void KAUserConsentAlertV2::openPrivacySettings() {
  // Runs a copy of the handler, because the handler may dismiss the screen and release this view,
  // and the stored member with it, while it is still running.
  if (auto handler = openPrivacySettingsHandler_) handler();
}

}  // namespace kanalytics
