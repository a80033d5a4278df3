/*
 * Shows up to two sections, one for a backup number and one for a passphrase, each with a button
 * that leads to its own setup screen by a segue. `loadView` builds them with fixed frames and
 * keeps weak references; the texts come later from `setTitles`. Before each appearance
 * `checkAndHideViews` compares the sections with the current account, which is how a step finished
 * on another screen takes effect here. Once neither section is needed, the screen dismisses itself
 * and tells the home screen to update.
 */
#include "app/PVRecoveryViewController.h"

#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/RoundedButton.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/LayoutAnchor.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kRecoveryScreenMargin = 20;
constexpr double kRecoveryLineHeight = 24;
constexpr double kRecoverySectionHeight = 200;
constexpr double kRecoveryButtonHeight = 44;
// The screen sits under its stack's (transparent) bar, which takes the touches above this line.
constexpr double kRecoveryContentTop = ui::NavigationBar::kHeight;

// Strong references to one section's parts, needed while `loadView` wires them up. Afterwards the
// view tree keeps the parts alive and the controller's members only point to them weakly.
struct RecoverySection {
  std::shared_ptr<ui::View> view;
  std::shared_ptr<ui::Label> heading;
  std::shared_ptr<ui::Label> title;
  std::shared_ptr<ui::Label> subtitle;
  std::shared_ptr<RoundedButton> button;
};

// Lays out one section at `top`, inset by the margin on both sides: a root 375 wide gives a width
// of 335. Inside its height of 200 the heading takes 0 to 24, the title 32 to 56, the two-line
// subtitle 64 to 112 and the button 156 to 200.
RecoverySection makeSection(ui::View& root, double top) {
  const double width = root.bounds().width() - 2 * kRecoveryScreenMargin;
  RecoverySection section{std::make_shared<ui::View>(ui::Rect{kRecoveryScreenMargin, top, width, kRecoverySectionHeight}),
                          std::make_shared<ui::Label>(ui::Rect{0, 0, width, kRecoveryLineHeight}),
                          std::make_shared<ui::Label>(ui::Rect{0, kRecoveryLineHeight + 8, width, kRecoveryLineHeight}),
                          std::make_shared<ui::Label>(ui::Rect{0, 2 * kRecoveryLineHeight + 16, width, 2 * kRecoveryLineHeight}),
                          std::make_shared<RoundedButton>(ui::Rect{0, kRecoverySectionHeight - kRecoveryButtonHeight,
                                                                   width, kRecoveryButtonHeight})};
  // The casts are needed because a braced list in a range-for must hold a single type, and the
  // labels and the button differ.
  for (const auto& part : {std::static_pointer_cast<ui::View>(section.heading), std::static_pointer_cast<ui::View>(section.title),
                           std::static_pointer_cast<ui::View>(section.subtitle), std::static_pointer_cast<ui::View>(section.button)}) {
    section.view->addSubview(part);
  }
  root.addSubview(section.view);
  return section;
}

void setText(const std::weak_ptr<ui::Label>& label, const std::string& text) {
  if (const auto shown = label.lock()) shown->setText(text);
}

}  // namespace

void PVRecoveryViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double top = kRecoveryContentTop + kRecoveryScreenMargin;
  auto title = std::make_shared<ui::Label>(
      ui::Rect{kRecoveryScreenMargin, top, root->bounds().width() - 2 * kRecoveryScreenMargin, kRecoveryLineHeight});
  root->addSubview(title);
  // Its 44 points end 20 short of the right edge, matching the margin. It overlaps the end of the
  // title label, so it is added after it to lie in front and receive the touches.
  auto close = std::make_shared<ui::Button>(ui::Rect{root->bounds().width() - 64, top, 44, 44});
  close->setImage(ui::Image::named("close_icon"));
  close->setAccessibilityIdentifier("close");
  close->addTarget(sharedAs<PVRecoveryViewController>(), &PVRecoveryViewController::close, ui::ControlEvent::touchUpInside);
  root->addSubview(close);
  // The first section starts at `top` + 44, just where the close button ends, and runs to `top` +
  // 244. The second starts at `top` + 264, which leaves one margin between them. A change to the
  // section height moves the second section with it.
  const auto number = makeSection(*root, top + kRecoveryScreenMargin + kRecoveryLineHeight);
  const auto passphrase = makeSection(*root, top + 2 * kRecoveryScreenMargin + kRecoveryLineHeight + kRecoverySectionHeight);
  // Repeats the height already given by the frame, so the two must change together; only the
  // number's section has such a constraint.
  auto height = number.view->heightAnchor().constraintEqualToConstant(kRecoverySectionHeight);
  ui::LayoutConstraint::activate({height});
  number.button->addTarget(sharedAs<PVRecoveryViewController>(), &PVRecoveryViewController::enableBackupPhone,
                           ui::ControlEvent::touchUpInside);
  passphrase.button->addTarget(sharedAs<PVRecoveryViewController>(), &PVRecoveryViewController::enablePassphrase,
                               ui::ControlEvent::touchUpInside);
  registerOutlet("viewAccountRecovery", number.view);
  registerOutlet("buttonEnableBackupNumber", number.button);
  registerOutlet("viewKeyvantRecovery", passphrase.view);
  registerOutlet("buttonEnablePassphrase", passphrase.button);
  viewAccountRecovery = number.view;
  labelTitle = title;
  titleMFARecovery = number.heading;
  titleBackupPhone = number.title;
  subTitleBackupPhone = number.subtitle;
  buttonEnableBackupNumber = number.button;
  viewKeyvantRecovery = passphrase.view;
  titleKeyvantRecovery = passphrase.heading;
  titlePassphrase = passphrase.title;
  subTitlePassphrase = passphrase.subtitle;
  buttonEnablePassphrase = passphrase.button;
  recoveryNumberViewHeight = height;
}

void PVRecoveryViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // There is no bar to clear when the screen is shown outside a navigation stack. Both images are
  // replaced because the shadow line is drawn separately from the background.
  if (const auto navigation = navigationController()) {
    const auto empty = ui::Image::make("", {});
    navigation->navigationBar()->setBackgroundImage(empty);
    navigation->navigationBar()->setShadowImage(empty);
  }
  setTitles();
}

void PVRecoveryViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  // Done before the screen is visible, so a section that is no longer needed does not flash up on
  // return from a step.
  checkAndHideViews();
}

void PVRecoveryViewController::viewDidAppear(bool animated) {
  ui::ViewController::viewDidAppear(animated);
  setTitles();
}

void PVRecoveryViewController::checkAndHideViews() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user) return;
  // An unknown value counts as not set, so the passphrase is offered rather than left out; the
  // backup number below is treated the same way.
  const bool passphraseSet = user->hasPassphrase.value_or(false);
  // A number is no way back for an account whose policy allows no text messages, as Settings >
  // Recovery says by its disabled "Add number".
  const bool numberOffered = !user->hasBackupNumber.value_or(false) && user->isSMSAllowed();
  // For example, with a passphrase set, no number and text messages not allowed, `numberOffered`
  // is false and the screen closes. With no passphrase under the same policy it stays and shows
  // the passphrase section alone.
  if (passphraseSet && !numberOffered) {
    // Back from a step whose reply landed under a screen that came meanwhile: that screen stays.
    dismissItself(true);
    // Home, beneath, no longer offers what is now set up.
    platform::NotificationCenter::defaultCenter().post("updateHome");
  }
  // Also reached after the dismissal above, in which case both sections are hidden.
  if (passphraseSet) {
    if (const auto section = viewKeyvantRecovery.lock()) section->setHidden(true);
  }
  if (!numberOffered) {
    if (const auto section = viewAccountRecovery.lock()) section->setHidden(true);
  }
}

// Runs at load and again after each appearance. It only overwrites texts, so repeating it is
// harmless.
void PVRecoveryViewController::setTitles() {
  setText(labelTitle, Localized::string("PV_recovery_title"));
  // The uppercasing is applied to the localized text, which may hold letters outside ASCII that a
  // byte-wise conversion would miss.
  setText(titleMFARecovery, UnicodeText::uppercased(Localized::string("PV_recovery_backup_heading")));
  setText(titleBackupPhone, Localized::string("PV_recovery_backup_title"));
  setText(subTitleBackupPhone, Localized::string("PV_recovery_backup_subheading"));
  setText(titleKeyvantRecovery, UnicodeText::uppercased(Localized::string("PV_recovery_keyvant_heading")));
  setText(titlePassphrase, Localized::string("PV_recovery_keyvant_title"));
  setText(subTitlePassphrase, Localized::string("PV_recovery_keyvant_subheading_setup"));
  // Both buttons share this one string, so changing it changes the passphrase button too.
  const auto buttonTitle = Localized::string("PV_recovery_backup_button_title");
  if (const auto button = buttonEnableBackupNumber.lock()) button->setTitle(buttonTitle);
  if (const auto button = buttonEnablePassphrase.lock()) button->setTitle(buttonTitle);
}

void PVRecoveryViewController::enableBackupPhone() {
  // Tracked on the tap, before the step opens, so it counts choices and not completed setups;
  // `enablePassphrase` does the same.
  KAnalytics::trackEvent(KAEventType::RECOVERY_TYPE_BACK_UP_MOBILE_NUMBER);
  performSegue("PVBackupPhoneViewController", {});
}

void PVRecoveryViewController::enablePassphrase() {
  KAnalytics::trackEvent(KAEventType::RECOVERY_TYPE_PASSPHRASE);
  performSegue("PVPassphraseViewController", {});
}

// Leaving by the button posts no "updateHome", unlike the dismissal in `checkAndHideViews`.
void PVRecoveryViewController::close() { dismiss(true); }

}  // namespace keyvant
