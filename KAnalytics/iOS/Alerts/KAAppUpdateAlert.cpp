/*
 * Builds, fills, themes and lays out the update screen. make() creates the controls and their
 * constraints once; when the view enters a superview, didMoveToSuperview() fills the texts,
 * applies the theme, sets the edge distances and forces a layout. The constraints' constants are
 * the shared state: fillData() sets a button's height to 0 to drop it, and layoutSubviews()
 * computes the frames from these numbers. A tap runs the matching handler first and then, where
 * the screen may close, the close handler.
 */
#include "KAnalytics/iOS/Alerts/KAAppUpdateAlert.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "KAnalytics/Theme/KAAppUpdateConsentTheme.h"
#include "KAnalytics/Theme/KAAppearanceChange.h"
#include "KAnalytics/Theme/KAThemeManager.h"
#include "KAnalytics/Theme/KAThemeText.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KAnalyticsUIApplication.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/SystemVersion.h"
#include "platform/ui/Window.h"

namespace kanalytics {
namespace {

// The height each of the three stacked buttons starts with; fillData() sets it to 0 for a button
// that is not offered.
constexpr double kUpdateButtonHeight = 44;
// The screen from the top: banner, title, offered version, the description filling what is left,
// then the buttons stacked up from the bottom (update now on top, skip lowest).
constexpr double kEdgeMargin = 24;
// Goes between neighbouring parts, and also between the description and the highest button.
constexpr double kSpacing = 12;
constexpr double kBannerHeight = 120;
constexpr double kTitleHeight = 30;
constexpr double kVersionHeight = 20;
// With 3 only update now is offered and the screen stays after the tap; with 2 just skip is
// missing. Other numbers show all three buttons.
constexpr std::int64_t kForcedOption = 3;
constexpr std::int64_t kNoSkipOption = 2;

// A text of the update details, or the localised text of `fallbackKey` when absent or empty.
std::string updateAlertText(const nlohmann::json& texts, const char* key, const char* fallbackKey) {
  // Texts that are not an object count as absent. So {"title": ""}, {"title": 5} and a null
  // document all lead to the localised title.
  const auto found = texts.is_object() ? texts.find(key) : texts.end();
  if (found != texts.end() && found->is_string() && !found->get<std::string>().empty()) return found->get<std::string>();
  return KABundle::getInstance().localizedString(fallbackKey);
}

// There is no second view, so the constant is the whole value: a height constraint with 44 simply
// means 44 points.
std::shared_ptr<platform::ui::LayoutConstraint> updateAlertConstraint(const std::shared_ptr<platform::ui::View>& view,
                                                                      platform::ui::LayoutAttribute attribute,
                                                                      double constant) {
  return std::make_shared<platform::ui::LayoutConstraint>(view, attribute, platform::ui::LayoutRelation::equal,
                                                          std::weak_ptr<platform::ui::View>(),
                                                          platform::ui::LayoutAttribute::none, 1, constant);
}

}  // namespace

// The only complete way to build the alert: loadContent() needs a shared pointer to the object,
// which does not exist while the constructor is still running.
std::shared_ptr<KAAppUpdateAlert> KAAppUpdateAlert::make(platform::ui::Rect frame) {
  auto alert = std::make_shared<KAAppUpdateAlert>(frame);
  alert->loadContent();
  return alert;
}

KAAppUpdateAlert::KAAppUpdateAlert(platform::ui::Rect frame)
    : View(frame),
      updateInfo_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      localeInfo_(std::make_unique<nlohmann::json>(nlohmann::json::object())),
      customAlertTheme_(KAThemeManager::sharedAppUpdateConsentThemeManager()) {}

KAAppUpdateAlert::~KAAppUpdateAlert() = default;

// Only stores the details. Call it before the view is added to a superview, or call fillData()
// afterwards, for the screen to show them.
void KAAppUpdateAlert::setUpdateInfo(const nlohmann::json& info) { *updateInfo_ = info; }

void KAAppUpdateAlert::setLocaleInfo(const nlohmann::json& info) { *localeInfo_ = info; }

void KAAppUpdateAlert::loadContent() {
  view_ = std::make_shared<View>(platform::ui::Rect{{0, 0}, frame().size});
  view_->setBackgroundColor(platform::ui::Color::white());
  bannerImageView_ = std::make_shared<platform::ui::ImageView>();
  titleLabel_ = std::make_shared<platform::ui::Label>();
  descriptionTextView_ = std::make_shared<platform::ui::TextView>();
  descriptionTextView_->setEditable(false);
  // The label carries the same text and frame as the text view but stays hidden; the text view is
  // the one on screen.
  descriptionLabel_ = std::make_shared<platform::ui::Label>();
  descriptionLabel_->setNumberOfLines(0);
  descriptionLabel_->setHidden(true);
  versionLabel_ = std::make_shared<platform::ui::Label>();
  updateNowButton_ = std::make_shared<platform::ui::Button>();
  updateNowButton_->setAccessibilityIdentifier("updateNowButton");
  reminderButton_ = std::make_shared<platform::ui::Button>();
  reminderButton_->setAccessibilityIdentifier("reminderButton");
  skipButton_ = std::make_shared<platform::ui::Button>();
  skipButton_->setAccessibilityIdentifier("skipButton");
  readMoreButton_ = std::make_shared<platform::ui::Button>();
  readMoreButton_->setAccessibilityIdentifier("readMoreButton");
  // No one sets a read-more handler: the control stays out of sight rather than offer a tap that
  // does nothing.
  readMoreButton_->setHidden(true);
  const std::pair<const std::shared_ptr<platform::ui::Button>*, void (KAAppUpdateAlert::*)()> actions[] = {
      {&updateNowButton_, &KAAppUpdateAlert::updateNowbuttonTap},
      {&reminderButton_, &KAAppUpdateAlert::remindLaterbuttonTap},
      {&skipButton_, &KAAppUpdateAlert::skipbuttonTap},
      {&readMoreButton_, &KAAppUpdateAlert::openReadMoreTap},
  };
  // The buttons belong to this view and keep their actions, so a strong pointer in the action
  // would form a cycle and the alert would never be freed.
  const std::weak_ptr<KAAppUpdateAlert> weak = std::static_pointer_cast<KAAppUpdateAlert>(sharedAs<View>());
  for (const auto& [button, action] : actions) {
    (*button)->addAction(
        [weak, action](platform::ui::Control&) {
          // The strong pointer lasts for the whole tap, so updateNowbuttonTap() can still read
          // option_ even if its handler let go of the alert.
          if (const auto self = weak.lock()) ((*self).*action)();
        },
        platform::ui::ControlEvent::touchUpInside);
  }
  for (const auto& subview : std::initializer_list<std::shared_ptr<View>>{
           bannerImageView_, titleLabel_, descriptionTextView_, descriptionLabel_, versionLabel_, updateNowButton_,
           reminderButton_, skipButton_, readMoreButton_}) {
    view_->addSubview(subview);
  }
  // These are kept as members because their constants change later and layoutSubviews() reads them
  // back.
  updateNowButtonHeight_ = updateAlertConstraint(updateNowButton_, platform::ui::LayoutAttribute::height, kUpdateButtonHeight);
  remindLaterButtonHeight_ = updateAlertConstraint(reminderButton_, platform::ui::LayoutAttribute::height, kUpdateButtonHeight);
  skipButtonHeight_ = updateAlertConstraint(skipButton_, platform::ui::LayoutAttribute::height, kUpdateButtonHeight);
  skipBButtonBottom_ = updateAlertConstraint(skipButton_, platform::ui::LayoutAttribute::bottom, 0);
  bannerImageTop_ = updateAlertConstraint(bannerImageView_, platform::ui::LayoutAttribute::top, kBannerTopMargin);
  platform::ui::LayoutConstraint::activate(
      {updateNowButtonHeight_, remindLaterButtonHeight_, skipButtonHeight_, skipBButtonBottom_, bannerImageTop_});
  addSubview(view_);
}

// Also called on removal, when there is no superview and nothing to prepare. The order matters:
// the button heights and edge distances must be final before the layout at the end uses them.
void KAAppUpdateAlert::didMoveToSuperview() {
  if (!superview()) return;
  fillData();
  setTheme();
  const auto window = KAnalyticsUIApplication::keyWindow();
  // Safe-area insets exist from iOS 11 on; on older systems, or without a key window, both insets
  // count as 0.
  const bool insets = platform::ui::SystemVersion::isAtLeast(11) && window;
  // With a top inset of 47 the banner starts at 47 + 24 = 71.
  bannerImageTop_->setConstant((insets ? window->safeAreaInsets().top : 0) + kBannerTopMargin);
  // Kept as a positive distance, which layoutSubviews() subtracts from the height of the view.
  skipBButtonBottom_->setConstant(insets ? window->safeAreaInsets().bottom : 0);
  setNeedsLayout();
  // Lays out at once, so the new constants show in the frames before this call returns.
  layoutIfNeeded();
}

void KAAppUpdateAlert::layoutSubviews() {
  View::layoutSubviews();
  const platform::ui::Rect area = bounds();
  view_->setFrame(area);
  // A view narrower than both margins, such as 40 points, would give -8; the width stops at 0.
  const double width = std::max(0.0, area.width() - 2 * kEdgeMargin);
  double top = bannerImageTop_->constant();
  // Places one part at `top` and moves `top` past it and one spacing, so the order of the calls is
  // the order on screen.
  const auto stackDown = [&](const std::shared_ptr<View>& part, double height) {
    part->setFrame({kEdgeMargin, top, width, height});
    top += height + kSpacing;
  };
  stackDown(bannerImageView_, kBannerHeight);
  stackDown(titleLabel_, kTitleHeight);
  stackDown(versionLabel_, kVersionHeight);
  // For a height of 800 without insets, this starts at 776: skip takes 732 to 776, remind later
  // 676 to 720, update now 620 to 664, and `bottom` ends at 608. From above, `top` has reached
  // 230, so the description gets 378 points.
  double bottom = area.height() - skipBButtonBottom_->constant() - kEdgeMargin;
  const std::pair<const std::shared_ptr<platform::ui::Button>*, const std::shared_ptr<platform::ui::LayoutConstraint>*>
      buttons[] = {{&skipButton_, &skipButtonHeight_},
                   {&reminderButton_, &remindLaterButtonHeight_},
                   {&updateNowButton_, &updateNowButtonHeight_}};
  for (const auto& [button, height] : buttons) {
    const double tall = (*height)->constant();
    bottom -= tall;
    (*button)->setFrame({kEdgeMargin, bottom, width, tall});
    // A dropped button must not leave a gap. In the 800-point example with option 3, update now
    // moves down to 732 and the description grows to 490 points.
    if (tall > 0) bottom -= kSpacing;
  }
  // On a short screen the two stacks can meet; the height then stops at 0 instead of turning
  // negative.
  const platform::ui::Rect description{kEdgeMargin, top, width, std::max(0.0, bottom - top)};
  descriptionTextView_->setFrame(description);
  descriptionLabel_->setFrame(description);
}

void KAAppUpdateAlert::fillData() {
  titleString_ = updateAlertText(*localeInfo_, "title", "kanalytics.appupdates.title");
  descriptionString_ = updateAlertText(*localeInfo_, "description", "kanalytics.appupdates.description");
  const auto version = updateInfo_->find("version");
  // Only a text is shown: a version sent as the number 2.1, or not at all, leaves the label empty.
  versionLabel_->setText(version != updateInfo_->end() && version->is_string() ? version->get<std::string>() : "");
  titleLabel_->setText(titleString_);
  descriptionTextView_->setText(descriptionString_);
  descriptionLabel_->setText(descriptionString_);
  const auto option = updateInfo_->find("option");
  // Anything but a number, even the text "3", becomes 0 and so offers all the buttons.
  option_ = option != updateInfo_->end() && option->is_number() ? option->get<std::int64_t>() : 0;
  if (option_ == kForcedOption) {
    // Both steps are needed: the zero height closes the gap in layoutSubviews(), and hiding takes
    // the button itself off the screen.
    skipButtonHeight_->setConstant(0);
    remindLaterButtonHeight_->setConstant(0);
    skipButton_->setHidden(true);
    reminderButton_->setHidden(true);
  } else if (option_ == kNoSkipOption) {
    skipButtonHeight_->setConstant(0);
    skipButton_->setHidden(true);
  }
  updateNowButton_->setTitle(updateAlertText(*localeInfo_, "updatenow", "kanalytics.appupdates.action.update.now"));
  reminderButton_->setTitle(
      updateAlertText(*localeInfo_, "remindmelater", "kanalytics.appupdates.action.remind.me.later"));
  skipButton_->setTitle(updateAlertText(*localeInfo_, "ignore", "kanalytics.appupdates.action.ignore"));
  // A longer text than the view holds scrolls: the indicators say so.
  descriptionTextView_->flashScrollIndicators();
}

// Applies only what the theme answers; the rest keeps its present look. It runs again after an
// appearance change, so each step must bear repeating.
void KAAppUpdateAlert::setTheme() {
  const auto& theme = customAlertTheme_;
  if (!theme) return;
  // An answer that holds no image counts as no logo. The bundled banner then steps in from system
  // version 13, picked by the current light or dark style.
  if (const auto logo = theme->logoImage(); logo && *logo) {
    bannerImageView_->setImage(*logo);
  } else if (platform::ui::SystemVersion::isAtLeast(13)) {
    const auto light = traitCollection().userInterfaceStyle == platform::ui::UserInterfaceStyle::light;
    if (const auto resources = KABundle::getAnalyticBundle()) {
      bannerImageView_->setImage(platform::ui::Image::named(light ? "app_update" : "app_update_dark", *resources));
    }
  }
  // The two colours swap roles: primary fills update now and colours the other buttons' titles,
  // while secondary does the reverse.
  if (const auto primary = answeredValue(theme->primaryColor())) {
    updateNowButton_->setBackgroundColor(*primary);
    reminderButton_->setTitleColor(*primary, platform::ui::ControlState::normal);
    skipButton_->setTitleColor(*primary, platform::ui::ControlState::normal);
  }
  if (const auto secondary = answeredValue(theme->secondaryColor())) {
    updateNowButton_->setTitleColor(*secondary, platform::ui::ControlState::normal);
    reminderButton_->setBackgroundColor(*secondary);
    skipButton_->setBackgroundColor(*secondary);
  }
  if (const auto color = answeredValue(theme->viewBGColor())) {
    view_->setBackgroundColor(*color);
    descriptionTextView_->setBackgroundColor(*color);
  }
  // Applied after the colours, so whatever these attributes set on a title takes the place of the
  // colour given above.
  const std::pair<KAThemeAnswer<platform::ui::TextAttributes>, const std::shared_ptr<platform::ui::Button>*> buttons[] = {
      {theme->updateButtonTitleTextAttributes(), &updateNowButton_},
      {theme->remindButtonTitleTextAttributes(), &reminderButton_},
      {theme->skipButtonTitleTextAttributes(), &skipButton_},
  };
  for (const auto& [attributes, button] : buttons) {
    if (const auto value = answeredValue(attributes)) KAThemeText::apply(**button, *value);
  }
  // Only update now is rounded; a radius of 0 leaves its layer as it is.
  if (const auto radius = theme->buttonCornerRadius(); radius && *radius != 0) {
    updateNowButton_->layer().cornerRadius = *radius;
  }
  const std::pair<KAThemeAnswer<platform::ui::TextAttributes>, const std::shared_ptr<platform::ui::Label>*> labels[] = {
      {theme->titleTextAttributes(), &titleLabel_},
      {theme->versionTextAttributes(), &versionLabel_},
  };
  for (const auto& [attributes, label] : labels) {
    if (const auto value = answeredValue(attributes)) KAThemeText::apply(**label, *value);
  }
  if (const auto value = answeredValue(theme->descriptionTextAttributes())) {
    KAThemeText::apply(*descriptionTextView_, *value);
  }
}

void KAAppUpdateAlert::traitCollectionDidChange(const platform::ui::TraitCollection& previous) {
  View::traitCollectionDidChange(previous);
  // The theme is applied again only when notify() reports a change that matters; this also picks
  // the banner anew for the new style.
  if (KAAppearanceChange::notify(customAlertTheme_.get(), previous, traitCollection())) setTheme();
}

void KAAppUpdateAlert::runHandler(Handler handler) {  // a copy: closing may release this view
  if (handler) handler();
}

// A forced update keeps the screen up, so it is still there when the user comes back without
// having updated.
void KAAppUpdateAlert::updateNowbuttonTap() {
  runHandler(updateNowHandler_);
  if (option_ != kForcedOption) closeAlert();
}

void KAAppUpdateAlert::remindLaterbuttonTap() {
  runHandler(remindLaterHandler_);
  closeAlert();
}

void KAAppUpdateAlert::skipbuttonTap() {
  runHandler(skipHandler_);
  closeAlert();
}

void KAAppUpdateAlert::openReadMoreTap() { runHandler(readMoreHandler_); }

// Does not remove the view itself: without a close handler the alert stays where it is.
void KAAppUpdateAlert::closeAlert() { runHandler(closeHandler_); }

}  // namespace kanalytics
