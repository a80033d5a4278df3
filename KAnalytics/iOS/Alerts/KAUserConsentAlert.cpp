/*
 * Builds the consent dialog in code, fills it with localized texts, styles it from the consent
 * theme and reports taps through handlers. Create it with make, since the constructor leaves the
 * subviews null and the later steps dereference them. Joining a superview fills the texts, applies
 * the theme and stores the bottom inset that layoutSubviews needs; an appearance change can apply
 * the theme again. The dialog does not remove itself: that is left to whoever set the close
 * handler.
 */
#include "KAnalytics/iOS/Alerts/KAUserConsentAlert.h"

#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/Theme/KAThemeText.h"
#include "KAnalytics/Theme/KAUserConsentTheme.h"
#include "KAnalytics/common/KAAlertStyle.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Window.h"

namespace kanalytics {

namespace {

using platform::ui::Button;
using platform::ui::ControlState;

// Each line of the description becomes a paragraph of its own, or, when the host's style removes
// new lines, joins the next with a blank.
std::string paragraphs(const std::string& text) {
  const auto style = KAEngine::getInstance().alertStyle();
  // A host without a style counts as not joining.
  const bool join = style && style->removeNewLine;
  std::string result;
  for (const char each : text) {
    if (each != '\n') {
      result += each;
    } else {
      // Each new line is replaced on its own, so two in a row give two blanks when joining and
      // four new lines otherwise.
      result += join ? " " : "\n\n";
    }
  }
  return result;
}

std::shared_ptr<Button> choiceButton(const std::string& key) {
  auto button = std::make_shared<Button>();
  // For the three choices this is also the key fillData uses to look up the title, so the
  // identifier stays the same whatever the language shown.
  button->setAccessibilityIdentifier(key);
  return button;
}

}  // namespace

std::shared_ptr<KAUserConsentAlert> KAUserConsentAlert::make(platform::ui::Rect frame) {
  auto alert = std::make_shared<KAUserConsentAlert>(frame);
  alert->loadContent();
  return alert;
}

KAUserConsentAlert::KAUserConsentAlert(platform::ui::Rect frame)
    : View(frame), customAlertTheme_(KAThemeManager::sharedUserConsentThemeManager()) {}

void KAUserConsentAlert::loadContent() {
  // The layout's own look: a white card with a pink main button and a plain privacy link.
  view_ = std::make_shared<View>(platform::ui::Rect{{0, 0}, frame().size});
  view_->setBackgroundColor(platform::ui::Color::white());
  bannerImageView_ = std::make_shared<platform::ui::ImageView>();
  titleLabel_ = std::make_shared<platform::ui::Label>();
  descriptionLabbel_ = std::make_shared<platform::ui::Label>();
  descriptionLabbel_->setNumberOfLines(0);
  withEmailLabel_ = choiceButton("kanalytics.privacy.alert.option1");
  withEmailLabel_->setBackgroundColor(platform::ui::Color::systemPurple());
  withEmailLabel_->setTitleColor(platform::ui::Color::white());
  anonymousLabel_ = choiceButton("kanalytics.privacy.alert.option2");
  donotTrackLabel_ = choiceButton("kanalytics.privacy.alert.option3");
  privacyPolicyLabel_ = choiceButton("kanalytics.privacy.alert.privacypolicy");
  privacyPolicyLabel_->setTitle("Privacy Policy");
  // Pairs each button with the method its tap runs. The entries point at the members and are
  // dereferenced in the loop below, so all four buttons must have been created by now.
  const std::pair<const std::shared_ptr<Button>*, void (KAUserConsentAlert::*)()> actions[] = {
      {&withEmailLabel_, &KAUserConsentAlert::withEmailbuttonTap},
      {&anonymousLabel_, &KAUserConsentAlert::anonymousbuttonTap},
      {&donotTrackLabel_, &KAUserConsentAlert::donotTrackbuttonTap},
      {&privacyPolicyLabel_, &KAUserConsentAlert::openPrivacyTap},
  };
  // The view owns the buttons and the buttons keep these actions, so a strong pointer would keep
  // the dialog alive for good. The weak one is locked at each tap.
  const std::weak_ptr<KAUserConsentAlert> weak =
      std::static_pointer_cast<KAUserConsentAlert>(sharedAs<View>());
  for (const auto& [button, action] : actions) {
    (*button)->addAction(
        [weak, action](platform::ui::Control&) {
          if (const auto self = weak.lock()) ((*self).*action)();
        },
        platform::ui::ControlEvent::touchUpInside);
  }
  view_->addSubview(bannerImageView_);
  view_->addSubview(titleLabel_);
  view_->addSubview(descriptionLabbel_);
  for (const auto& button : {withEmailLabel_, anonymousLabel_, donotTrackLabel_, privacyPolicyLabel_}) {
    view_->addSubview(button);
  }
  addSubview(view_);
}

void KAUserConsentAlert::didMoveToSuperview() {
  // This also runs on removal, when there is nothing to fill or style.
  if (!superview()) return;
  fillData();
  setTheme();
  const auto window = KAnalyticsUIApplication::keyWindow();
  // Read once per insertion and kept for layoutSubviews, hence the layout request that follows. It
  // is 0 without a key window or on a system before 11.
  skipButtonBottom_ =
      platform::ui::SystemVersion::isAtLeast(11) && window ? window->safeAreaInsets().bottom : 0;
  setNeedsLayout();
}

void KAUserConsentAlert::layoutSubviews() {
  // The banner and texts from the top; the choices and the link from the bottom, above the inset.
  constexpr double kMargin = 20;
  constexpr double kRow = 44;
  const auto size = bounds().size;
  const auto width = size.width - 2 * kMargin;
  view_->setFrame({{0, 0}, size});
  bannerImageView_->setFrame({{0, 0}, {size.width, 160}});
  titleLabel_->setFrame({{kMargin, 180}, {width, 30}});
  descriptionLabbel_->setFrame({{kMargin, 220}, {width, 120}});
  // With a height of 667 and no inset this starts at 647: the link lands at y 603 and the choices
  // above it at 551, 499 and 447, a step of 52 for the row and its gap.
  double bottom = size.height - skipButtonBottom_ - kMargin;
  // Listed from the lowest button upwards, the reverse of the order on screen.
  for (const auto& button : {privacyPolicyLabel_, donotTrackLabel_, anonymousLabel_, withEmailLabel_}) {
    bottom -= kRow;
    button->setFrame({{kMargin, bottom}, {width, kRow}});
    bottom -= 8;
  }
}

// Runs at each insertion into a superview, so it replaces any text set on these labels and choices
// before then.
void KAUserConsentAlert::fillData() {
  const auto& bundle = KABundle::getInstance();
  const auto description = KAEngine::getInstance().isAppInstalledInWatch()
                               ? "kanalytics.privacy.alert.description.watchsupport"
                               : "kanalytics.privacy.alert.description";
  titleLabel_->setText(bundle.localizedString("kanalytics.privacy.alert.title"));
  descriptionLabbel_->setText(paragraphs(bundle.localizedString(description)));
  withEmailLabel_->setTitle(bundle.localizedString("kanalytics.privacy.alert.option1"));
  anonymousLabel_->setTitle(bundle.localizedString("kanalytics.privacy.alert.option2"));
  donotTrackLabel_->setTitle(bundle.localizedString("kanalytics.privacy.alert.option3"));
}

void KAUserConsentAlert::setTheme() {
  const auto& theme = customAlertTheme_;
  // Without a theme the look set in loadContent stays, and no banner image is chosen either.
  if (!theme) return;
  // The optional can hold an empty image, so both levels are tested before the bundled banner is
  // considered.
  if (const auto logo = theme->logoImage(); logo && *logo) {
    bannerImageView_->setImage(*logo);
  } else if (platform::ui::SystemVersion::isAtLeast(13)) {
    // Any style other than light, an unspecified one included, takes the dark banner.
    const auto light = traitCollection().userInterfaceStyle == platform::ui::UserInterfaceStyle::light;
    if (const auto resources = KABundle::getAnalyticBundle()) {
      bannerImageView_->setImage(
          platform::ui::Image::named(light ? "user_consent" : "user_consent_dark", *resources));
    }
  }
  // From here on a value is applied only when the theme answers it; otherwise the view keeps what
  // loadContent or an earlier call gave it.
  if (const auto color = answeredValue(theme->viewBGColor())) view_->setBackgroundColor(*color);
  if (const auto primary = answeredValue(theme->primaryColor())) {
    withEmailLabel_->setBackgroundColor(*primary);
    anonymousLabel_->setTitleColor(*primary, ControlState::normal);
    donotTrackLabel_->setTitleColor(*primary, ControlState::normal);
  }
  if (const auto secondary = answeredValue(theme->secondaryColor())) {
    withEmailLabel_->setTitleColor(*secondary, ControlState::normal);
  }
  // A radius of 0 counts as not given and leaves the corners as they are.
  if (const auto radius = theme->buttonCornerRadius(); radius && *radius != 0) {
    withEmailLabel_->layer().cornerRadius = *radius;
  }
  // Applied after the colours, so wherever the attributes touch the same property they have the
  // last word.
  if (const auto attributes = answeredValue(theme->buttonTitleTextAttributes())) {
    for (const auto& button : {withEmailLabel_, anonymousLabel_, donotTrackLabel_}) {
      KAThemeText::apply(*button, *attributes);
    }
  }
  if (const auto attributes = answeredValue(theme->titleTextAttributes()))
    KAThemeText::apply(*titleLabel_, *attributes);
  if (const auto attributes = answeredValue(theme->descriptionTextAttributes())) {
    KAThemeText::apply(*descriptionLabbel_, *attributes);
  }
  if (const auto attributes = answeredValue(theme->privacyTextAttributes())) {
    KAThemeText::apply(*privacyPolicyLabel_, *attributes);
  }
}

void KAUserConsentAlert::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  View::traitCollectionDidChange(previous);
  // The result of notify decides whether the theme is read again. Repeating setTheme is fine
  // because it only sets properties and adds no views.
  if (KAAppearanceChange::notify(customAlertTheme_.get(), previous, traitCollection())) setTheme();
}

void KAUserConsentAlert::runHandler(Handler handler) {  // a copy: closing may release this view
  if (handler) handler();
}

// The choice is reported before the dialog closes, and an unset choice handler is skipped without
// stopping the close. On a tap, the pointer locked in the button's action keeps this view alive
// between the two calls.
void KAUserConsentAlert::withEmailbuttonTap() {
  runHandler(withEmailHandler_);
  closeAlert();
}

void KAUserConsentAlert::anonymousbuttonTap() {
  runHandler(anonymousHandler_);
  closeAlert();
}

void KAUserConsentAlert::donotTrackbuttonTap() {
  runHandler(donotTrackHandler_);
  closeAlert();
}

void KAUserConsentAlert::openPrivacyTap() { runHandler(openPrivacyHandler_); }

void KAUserConsentAlert::closeAlert() { runHandler(closeHandler_); }

}  // namespace kanalytics
