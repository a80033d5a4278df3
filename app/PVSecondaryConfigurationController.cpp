/*
 * Builds the choice between the two device roles and carries it out. Both role buttons pass
 * through choose, which puts a biometric check before accounts flagged as biometric, and end in
 * configure, which sends the role and then syncs the account. Skipping sends no role and only
 * marks the account's record. The callbacks hold the screen weakly and the running change by a
 * shared handle, so a change is still ended when the screen has gone before the answer.
 */
#include "app/PVSecondaryConfigurationController.h"

#include "app/AppAssets.h"
#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MultiUserUtil/PVProfile.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVUIUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationError.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationItem.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kProposalMargin = 20;
constexpr double kProposalLineHeight = 40;
constexpr double kProposalTitleFontSize = 19;
constexpr double kProposalTextFontSize = 18;
constexpr double kProposalLineSpacing = 1.5;

// `text` in the base font, with the first occurrence of each of `bold` in the bold one.
ui::AttributedString welcomeText(const std::string& text, const std::vector<std::string>& bold) {
  ui::TextAttributes base;
  base.font = AppAssets::font("NunitoSans-SemiBold", kProposalTextFontSize);
  base.lineSpacing = kProposalLineSpacing;
  ui::TextAttributes heavy;
  heavy.font = AppAssets::font("NunitoSans-ExtraBold", kProposalTextFontSize);
  ui::AttributedString attributed(text, base);
  for (const auto& part : bold) {
    // An empty part would be found at position 0, so it is passed over, and a part that the text
    // does not contain leaves the base font in place. Each search starts from the beginning, so
    // two equal parts mark the same first occurrence.
    if (const auto at = text.find(part); !part.empty() && at != std::string::npos) {
      attributed.addAttributes(heavy, {at, part.size()});
    }
  }
  return attributed;
}

}  // namespace

void PVSecondaryConfigurationController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width() - 2 * kProposalMargin;
  // Gives the frame of a slot counted in lines from the top margin. The welcome text, index 1 with
  // 3 lines, starts at 20 + 1 * 40 = 60 and is 120 high, so it ends at 180, just where index 4
  // starts. A view that takes more lines therefore needs the indexes after it moved.
  const auto line = [&](int index, int lines = 1) {
    return ui::Rect{kProposalMargin, kProposalMargin + index * kProposalLineHeight, width, lines * kProposalLineHeight};
  };
  auto userWelcome = std::make_shared<ui::Label>(line(0));
  auto welcome = std::make_shared<ui::Label>(line(1, 3));
  auto primaryTitle = std::make_shared<ui::Label>(line(4));
  auto primaryDescription = std::make_shared<ui::Label>(line(5, 2));
  auto primary = std::make_shared<ui::Button>(line(7));
  auto secondaryTitle = std::make_shared<ui::Label>(line(8));
  auto secondaryDescription = std::make_shared<ui::Label>(line(9, 2));
  auto secondary = std::make_shared<ui::Button>(line(11));
  const auto self = sharedAs<PVSecondaryConfigurationController>();
  primary->addTarget(self, &PVSecondaryConfigurationController::makePrimary, ui::ControlEvent::touchUpInside);
  secondary->addTarget(self, &PVSecondaryConfigurationController::makeSecondary, ui::ControlEvent::touchUpInside);
  // The list type is spelled out because labels and buttons have different pointer types, from
  // which a plain braced list could not deduce a common one.
  for (const auto& subview : std::initializer_list<std::shared_ptr<ui::View>>{
           userWelcome, welcome, primaryTitle, primaryDescription, primary, secondaryTitle, secondaryDescription, secondary}) {
    root->addSubview(subview);
  }
  // The handler keeps a weak pointer because the button belongs to this screen's own navigation
  // item; a strong one would let the screen keep itself alive.
  auto skipButton = ui::BarButtonItem::withTitle(Localized::string("PV_secondary_skip"), ui::BarButtonItemStyle::plain,
                                                 [weak = std::weak_ptr(self)](ui::BarButtonItem&) {
                                                   if (const auto screen = weak.lock()) screen->skip();
                                                 });
  navigationItem().setRightBarButtonItem(skipButton);
  registerOutlet("buttonPrimary", primary);
  registerOutlet("buttonSecondary", secondary);
  // The fields are weak, so the view tree has to own the labels and buttons. They are added to the
  // root before the local pointers run out, and users of the fields lock them first.
  labelUserWelcome = userWelcome;
  labelWelcome = welcome;
  buttonPrimary = primary;
  buttonSecondary = secondary;
  skipItem = skipButton;
  labelMakePrimary = primaryTitle;
  labelMakeSecondary = secondaryTitle;
  labelMakePrimaryDesc = primaryDescription;
  labelMakeSecondaryDesc = secondaryDescription;
}

void PVSecondaryConfigurationController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  ui::TextAttributes title;
  title.font = AppAssets::font("NunitoSans-ExtraBold", kProposalTitleFontSize);
  // The title style goes through the class-wide appearance and not through this screen's own bar,
  // so its effect is not limited to this screen.
  ui::NavigationBar::appearance().titleTextAttributes = title;
  setLabels();
}

void PVSecondaryConfigurationController::setLabels() {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  // The texts are built from the account's names and mode, so without a current account the labels
  // and button titles are left as they are.
  if (!user) return;
  const auto deviceName = user->primaryDeviceName.value_or("Primary device");
  if (const auto label = labelUserWelcome.lock())
    label->setText(Localized::string("Common_hey") + (user->profile ? user->profile->fullName() : ""));
  if (const auto label = labelWelcome.lock()) {
    const auto device = user->primaryDeviceName.value_or("primary ");
    const auto mode = user->modeDetails();
    // The device and the mode are given twice: first to fill the format, then as the parts to set
    // in bold. The second use works only while the format inserts them unchanged.
    label->setAttributedText(welcomeText(Localized::format("PV_secondary_title", {device, mode}) + " ", {device, mode}));
  }
  if (const auto label = labelMakePrimary.lock()) label->setText(Localized::string("PV_secondary_makeprimary_title"));
  if (const auto label = labelMakeSecondary.lock()) label->setText(Localized::string("PV_secondary_makesecondary_title"));
  if (const auto label = labelMakePrimaryDesc.lock())
    label->setText(Localized::format("PV_secondary_makeprimary_description", {deviceName}));
  if (const auto label = labelMakeSecondaryDesc.lock())
    label->setText(Localized::format("PV_secondary_makesecondary_description", {deviceName}));
  if (const auto button = buttonPrimary.lock()) button->setTitle(Localized::string("PV_secondary_makeprimary_button"));
  if (const auto button = buttonSecondary.lock()) button->setTitle(Localized::string("PV_secondary_makesecondary_button"));
}

// Without a current account there is nothing to mark, yet the tab bar is still shown, so skipping
// does not leave the user stuck here.
void PVSecondaryConfigurationController::skip() {
  if (const auto user = PVUserHandler::shared()->getCurrentUser()) {
    user->skippedSecondaryPromotion = true;
    user->save();
  }
  PVUIUtil::flipToTabbarController();
}

// The click is tracked before the check, so it counts even if the user then cancels the biometric
// prompt and no role is sent.
void PVSecondaryConfigurationController::makePrimary() {
  KAnalytics::trackEvent(KAEventType::SECONDARY_CONFIGURATION_MAKE_AS_PRIMARY_CLICKED);
  choose(true);
}

void PVSecondaryConfigurationController::makeSecondary() {
  KAnalytics::trackEvent(KAEventType::SECONDARY_CONFIGURATION_MAKE_AS_SECONDARY_CLICKED);
  choose(false);
}

// Decides whether the owner check comes first. A biometric account reaches configure only through
// the check's callback; any other, and a missing account too, goes there directly.
void PVSecondaryConfigurationController::choose(bool makePrimary) {
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (user && user->isBiometric) return showBiometricConfirmation(makePrimary);
  configure(makePrimary);
}

// Runs the owner check and sends nothing until it answers. Success configures the device, a cancel
// only explains why the role was not set, missing enrolment asks whether to go on without the
// check, and other errors end in a toast that invites another try. The chosen role is captured by
// value, so it survives until the last of these answers.
void PVSecondaryConfigurationController::showBiometricConfirmation(bool makePrimary) {
  const auto self = sharedAs<PVSecondaryConfigurationController>();
  PVBiometricAuthenticator::showBiometricConfirmation(
      self, [weak = std::weak_ptr(self), makePrimary](std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        if (!screen) return;
        if (!error) return screen->configure(makePrimary);
        using platform::auth::AuthenticationErrorCode;
        // The error carries a plain integer code, hence the casts on the enumerators.
        switch (error->code) {
          case static_cast<int>(AuthenticationErrorCode::userCancel):
            return UIViewControllerExtension::showPopUpAlert(screen, "", "You cannot proceed without biometric verification",
                                                            nullptr, Localized::string("Common_ok"), std::nullopt,
                                                            nullptr, nullptr);
          case static_cast<int>(AuthenticationErrorCode::biometryNotEnrolled): {
            const auto biometry = UIDeviceExtension::bioType();
            // A device without enrolled biometry may still take the role, by the user's choice.
            return UIViewControllerExtension::showPopUpAlert(
                screen, "",
                "You don't have any " + biometry + " enrolled in this device. Do you want to proceed without " +
                    biometry + " verification?",
                nullptr, Localized::string("Common_ok"), Localized::string("Common_cancel"),
                [weak, makePrimary] {
                  // The weak pointer is locked anew because the screen may go while the question
                  // is open, and the question should not keep it alive.
                  if (const auto again = weak.lock()) again->configure(makePrimary);
                },
                nullptr);
          }
          default:
            return UIViewControllerExtension::showToast(screen, "Verification failed. Please try again.", false);
        }
      });
}

void PVSecondaryConfigurationController::configure(bool makePrimary) {
  // The role runs once, until the account is read again: the overlay stays that long.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInMode(ChangesUnderWay::currentKuid()),
                                                            view());
  // Without a handle nothing is sent, as the request needs the change and its callbacks have to
  // end it.
  if (!change) return;
  PVMFAPrefAPIHandler::shared()->configureDevice(
      *change, makePrimary, [weak = std::weak_ptr(sharedAs<PVSecondaryConfigurationController>()), change](
                                bool, std::optional<platform::Error> error, const std::string& kuid) {
        // Gives the screen only while it exists and the answering account is still the current
        // one. It is evaluated at each call, since the user may switch accounts between the role's
        // answer and the end of the sync.
        const auto shown = [weak, kuid] { return PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr; };
        const auto app = AppDelegate::current();
        // Without the app there is no sync whose callbacks could end the change, so it ends here
        // just as after an error. Only a real error is shown.
        if (error || !app) {
          change->end();
          if (const auto screen = shown(); screen && error) UIViewControllerExtension::showFailure(screen, *error);
          return;
        }
        // The change is deliberately still running at this point: both outcomes of the sync
        // receive it, and each one ends it.
        app->launchSync(
            kuid,
            [weakApp = std::weak_ptr(app), change, kuid] {
              // The change ends before the account is compared, so the overlay also goes when the
              // user has switched accounts meanwhile.
              change->end();
              // The next screen is the account's, while it is the one shown.
              if (!PVUserHandler::isCurrentKUID(kuid)) return;
              if (const auto delegate = weakApp.lock()) delegate->showRelevantScreen();
            },
            // The role changed; only the refresh failed. The proposal stays and can be sent again.
            [shown, change](const platform::Error& failure) {
              change->end();
              if (const auto again = shown()) UIViewControllerExtension::showFailure(again, failure);
            });
      });
}

}  // namespace keyvant
