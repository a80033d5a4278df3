/*
 * Lets the user choose passwordless sign-in, a preferred mode and biometrics, and sends the choice
 * to the server. One screen serves two cases: with editMode the controls start from the account
 * and the button appears once something differs; without it the controls are hidden and a fixed
 * Push set-up is sent. Control changes only touch the screen until buttonDone() calls
 * configureMode(). After the server accepts, the choice is written to the account it was sent for,
 * and the screen then closes or moves on to the tabs if that account is still current.
 */
#include "app/PVEditMFAViewController.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MFAModeImages.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVSelectModeViewController.h"
#include "app/PVSwitch.h"
#include "app/PVUIUtil.h"
#include "app/RoundedButton.h"
#include "app/SlideInPresentationManager.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/StoryboardSegue.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

using MFAScreen = PVEditMFAViewController;
// Opens the mode chooser; prepare() then recognises the chooser by its type and not by this name.
constexpr const char* kChooserSegue = "PVSelectModeViewController";
constexpr double kSetupMargin = 20;
constexpr double kSetupRowHeight = 70;
constexpr double kSetupIconSize = 44;
constexpr double kSetupControlWidth = 160;
constexpr double kUnchosenAlpha = 0.3;

std::string passwordlessImageName(bool isPasswordless) {
  return isPasswordless ? "passwordless_setup" : "password_setup";
}

// None has no event, so applyChosenRow() then tracks nothing. There is no default case, which lets
// a compiler warn when a new mode is left out.
std::optional<KAEventType> modeEvent(MFAModes mode) {
  switch (mode) {
    case MFAModes::Push:
      return KAEventType::POPULAR_PREFERRED_MODE_PUSH;
    case MFAModes::TOTP:
      return KAEventType::POPULAR_PREFERRED_MODE_TOTP;
    case MFAModes::ScanQR:
      return KAEventType::POPULAR_PREFERRED_MODE_SCAN_QR;
    case MFAModes::None:
      break;
  }
  return std::nullopt;
}

// A switch that is gone counts as off. holdsUnsentInput() depends on knowing this and checks that
// the view is loaded before it compares anything.
bool isOn(const std::weak_ptr<PVSwitch>& control) {
  const auto strong = control.lock();
  return strong && strong->isOn();
}

// Runs the change only if the view still exists and holds it for that time. Callers must name the
// type, as in with<PVSwitch>, because it cannot be deduced from a lambda passed as a
// std::function.
template <class View>
void with(const std::weak_ptr<View>& outlet, const std::function<void(View&)>& change) {
  if (const auto strong = outlet.lock()) change(*strong);
}

// One row of the screen: the icon on its background, the title and the row's control.
struct SettingRow {
  std::shared_ptr<ui::View> iconBackground;
  std::shared_ptr<ui::ImageView> icon;
  std::shared_ptr<ui::Label> title;
};

// Places a row from the left and the right edge and gives the title what is left. On a width of
// 390 the title starts at 2 * 20 + 44 = 84 and is 390 - 80 - 44 - 160 = 106 wide, so it ends at
// 190, 20 points before the control at 210.
SettingRow addRow(ui::View& root, double top, const std::shared_ptr<ui::View>& control) {
  const double width = root.bounds().width();
  SettingRow row{std::make_shared<ui::View>(ui::Rect{kSetupMargin, top, kSetupIconSize, kSetupIconSize}),
                 std::make_shared<ui::ImageView>(ui::Rect{0, 0, kSetupIconSize, kSetupIconSize}),
                 std::make_shared<ui::Label>(ui::Rect{2 * kSetupMargin + kSetupIconSize, top,
                                                      width - 4 * kSetupMargin - kSetupIconSize - kSetupControlWidth, kSetupIconSize})};
  // The icon's frame starts at 0, 0 because it is placed inside its background and not on the
  // screen.
  row.iconBackground->addSubview(row.icon);
  control->setFrame({width - kSetupMargin - kSetupControlWidth, top, kSetupControlWidth, kSetupIconSize});
  root.addSubview(row.iconBackground);
  root.addSubview(row.title);
  root.addSubview(control);
  return row;
}

}  // namespace

void PVEditMFAViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto self = sharedAs<MFAScreen>();
  auto passwordless = std::make_shared<PVSwitch>();
  passwordless->setAccessibilityIdentifier("switchPasswordless");
  passwordless->addTarget(self, &MFAScreen::switchPasswordLess, ui::ControlEvent::valueChanged);
  auto preference = std::make_shared<RoundedButton>();
  preference->addTarget(self, &MFAScreen::preferenceTapped, ui::ControlEvent::touchUpInside);
  auto biometric = std::make_shared<PVSwitch>();
  biometric->setAccessibilityIdentifier("switchBiometric");
  biometric->addTarget(self, &MFAScreen::switchBiometricChanged, ui::ControlEvent::valueChanged);
  // Rows sit 70 points apart at 140, 210 and 280, and the button follows at 420.
  const auto passwordRow = addRow(*root, 2 * kSetupRowHeight, passwordless);
  const auto modeRow = addRow(*root, 3 * kSetupRowHeight, preference);
  const auto biometricRow = addRow(*root, 4 * kSetupRowHeight, biometric);
  auto done = std::make_shared<RoundedButton>();
  done->setFrame({kSetupMargin, 6 * kSetupRowHeight, root->bounds().width() - 2 * kSetupMargin, kSetupIconSize});
  done->addTarget(self, &MFAScreen::buttonDone, ui::ControlEvent::touchUpInside);
  root->addSubview(done);

  auto back = ui::BarButtonItem::withImage(ui::Image::make("nav_back", {24, 24}));
  back->setTarget(self, &MFAScreen::goBack);
  auto closeItem = ui::BarButtonItem::withImage(ui::Image::make("nav_close", {24, 24}));
  closeItem->setTarget(self, &MFAScreen::close);
  // Both buttons are always installed; viewDidLoad() then disables one of them and takes away its
  // image, depending on showClose.
  navigationItem().setLeftBarButtonItem(back);
  navigationItem().setRightBarButtonItem(closeItem);

  const std::pair<const char*, std::shared_ptr<ui::View>> outlets[] = {
      {"switchPasswordless", passwordless},         {"switchBiometric", biometric},
      {"buttonPreference", preference},             {"buttonEnableMfa", done},
      {"titlePasswordless", passwordRow.title},     {"titleDefaultMOde", modeRow.title},
      {"titleBiometric", biometricRow.title},       {"imagePasswordless", passwordRow.icon},
      {"imagePrefMode", modeRow.icon},              {"imageBiometric", biometricRow.icon},
      {"viewPasswordIconBG", passwordRow.iconBackground}, {"viewDefaultModeBG", modeRow.iconBackground},
      {"viewBiometricLogoBG", biometricRow.iconBackground}};
  for (const auto& [name, outlet] : outlets) registerOutlet(name, outlet);
  // These members are weak, like the outlets of the other screens: the views live in the view
  // tree, and code that uses them goes through with() or isOn().
  switchPasswordless = passwordless;
  switchBiometric = biometric;
  buttonPreference = preference;
  buttonEnableMfa = done;
  buttonClose = closeItem;
  buttonBack = back;
  titlePasswordless = passwordRow.title;
  titleDefaultMOde = modeRow.title;
  titleBiometric = biometricRow.title;
  imagePasswordless = passwordRow.icon;
  imagePrefMode = modeRow.icon;
  imageBiometric = biometricRow.icon;
  viewPasswordIconBG = passwordRow.iconBackground;
  viewDefaultModeBG = modeRow.iconBackground;
  viewBiometricLogoBG = biometricRow.iconBackground;
}

void PVEditMFAViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // editMode, showClose and the two sign-in choices are read from here on, so whoever opens the
  // screen has to set them before its view loads.
  setTitles();
  setGradient();
  // From home the screen closes; in the set-up it goes back to the prompt.
  with<ui::BarButtonItem>(buttonClose, [this](ui::BarButtonItem& item) {
    item.setEnabled(showClose);
    if (!showClose) item.setImage(nullptr);
  });
  with<ui::BarButtonItem>(buttonBack, [this](ui::BarButtonItem& item) {
    item.setEnabled(!showClose);
    if (showClose) item.setImage(nullptr);
  });
  // A choice sent from a screen left runs on: this one waits for it, then shows what it left.
  PVUIUtil::shared()->changesUnderWay().coverWhileRunning(
      ChangesUnderWay::signInMode(ChangesUnderWay::currentKuid()), view(),
      [weak = std::weak_ptr(sharedAs<MFAScreen>())] {
        const auto screen = weak.lock();
        if (!screen) return;
        // Reads the controls from the account again, which by now holds the finished choice.
        // setTitles() hides the button in edit mode, and showButton() then decides afresh; the
        // set-up's button is always visible and needs no such step.
        screen->setTitles();
        if (screen->editMode) screen->showButton();
      });
}

// Sets all texts, images and controls to their starting state, so calling it again throws away any
// choice not yet sent. In edit mode that state comes from the account, otherwise from the values
// fixed for the set-up.
void PVEditMFAViewController::setTitles() {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  mode = current ? current->preference() : MFAModes::Push;
  if (editMode) {
    with<RoundedButton>(buttonEnableMfa, [](RoundedButton& button) {
      // Starts hidden because the controls have just been set to match the account; showButton()
      // brings it out when they differ.
      button.setHidden(true);
      button.setTitle("SAVE");
    });
    with<PVSwitch>(switchPasswordless, [&](PVSwitch& control) {
      control.setHidden(false);
      control.setOn(current && current->isPasswordless, true);
    });
    with<PVSwitch>(switchBiometric, [&](PVSwitch& control) {
      control.setHidden(false);
      control.setOn(current && current->isBiometric, true);
    });
    with<RoundedButton>(buttonPreference, [&](RoundedButton& button) {
      button.setHidden(false);
      button.setTitle(current ? std::optional(keyvant::title(current->preference())) : std::nullopt);
    });
    setTitle(Localized::string("EditMFA_title_update"));
    with<ui::ImageView>(imagePasswordless, [&](ui::ImageView& image) {
      image.setImage(ui::Image::named(passwordlessImageName(current && current->isPasswordless)));
    });
    with<ui::ImageView>(imagePrefMode, [&](ui::ImageView& image) {
      image.setImage(current ? ui::Image::named(setupImageName(current->preference())) : nullptr);
    });
  } else {
    // Replaces the account's mode read at the top: the set-up sends Push whatever the account held
    // before.
    mode = MFAModes::Push;
    for (const auto& control : {switchPasswordless, switchBiometric}) {
      with<PVSwitch>(control, [](PVSwitch& toggle) {
        // The hidden switches say nothing about the choice here. In the set-up configureMode()
        // reads isPasswordLessSignIn and isBiometricSignIn instead.
        toggle.setOn(true, false);
        toggle.setHidden(true);
      });
    }
    with<RoundedButton>(buttonPreference, [](RoundedButton& button) {
      button.setHidden(true);
      button.setTitle(keyvant::title(MFAModes::Push));
    });
    setTitle(Localized::string("EditMFA_title"));
    with<RoundedButton>(buttonEnableMfa, [](RoundedButton& button) {
      button.setTitle("Enable MFA");
      button.setHidden(false);
    });
    with<ui::ImageView>(imagePasswordless, [this](ui::ImageView& image) {
      image.setImage(ui::Image::named(passwordlessImageName(isPasswordLessSignIn)));
    });
    with<ui::ImageView>(imagePrefMode, [](ui::ImageView& image) {
      image.setImage(ui::Image::named(setupImageName(MFAModes::Push)));
    });
  }
  with<ui::ImageView>(imageBiometric, [](ui::ImageView& image) { image.setImage(UIDeviceExtension::bioIcon()); });
  with<ui::Label>(titlePasswordless,
                  [](ui::Label& label) { label.setText(Localized::string("EditMFA_passwordless_title")); });
  with<ui::Label>(titleBiometric, [](ui::Label& label) {
    label.setText(UIDeviceExtension::bioDescription());
  });
  with<ui::Label>(titleDefaultMOde,
                  [](ui::Label& label) { label.setText(Localized::string("EditMFA_preferedMode_title")); });
  // Dims the biometric row when the set-up goes on without biometrics. In edit mode the switch
  // itself tells the state.
  if (!editMode && !isBiometricSignIn) {
    with<ui::ImageView>(imageBiometric, [](ui::ImageView& image) { image.setAlpha(kUnchosenAlpha); });
    with<ui::Label>(titleBiometric, [](ui::Label& label) { label.setAlpha(kUnchosenAlpha); });
  }
}

// Adds a layer on each call, so it must run once per loaded view, as it does from viewDidLoad().
void PVEditMFAViewController::setGradient() {
  const auto sizing = viewPasswordIconBG.lock();
  if (!sizing) return;
  for (const auto& background : {viewPasswordIconBG, viewDefaultModeBG, viewBiometricLogoBG}) {
    const auto view = background.lock();
    if (!view) continue;
    auto gradient = std::make_shared<ui::GradientLayer>();
    gradient->colors = {ui::Color::white().withAlphaComponent(0.1), ui::Color::clear()};
    gradient->startPoint = {0, 1};
    gradient->endPoint = {1, 1};
    // One background gives the size for all three, which addRow() makes equally large. The layers
    // keep this frame and do not follow a later resize.
    gradient->frame = sizing->bounds();
    view->layer().addSublayer(gradient);
  }
}

void PVEditMFAViewController::goBack() {
  if (const auto navigation = navigationController()) navigation->popViewController(true);
}

void PVEditMFAViewController::switchPasswordLess() {
  KAnalytics::trackEvent(KAEventType::UPDATE_AUTHENTICATION_PASSWORDLESS_TOGGLE_CLICKED);
  // The switch has already moved when this runs, so its state is the new choice. Only the picture
  // and the button react; nothing is sent yet.
  const bool on = isOn(switchPasswordless);
  with<ui::ImageView>(imagePasswordless,
                      [on](ui::ImageView& image) { image.setImage(ui::Image::named(passwordlessImageName(on))); });
  showButton();
}

void PVEditMFAViewController::preferenceTapped() {
  KAnalytics::trackEvent(KAEventType::UPDATE_AUTHENTICATION_PREFERRED_BUTTON_CLICKED);
  performSegue(kChooserSegue);
}

// Moving this switch, on or off, first needs a biometric confirmation. One success covers the
// later moves on this screen.
void PVEditMFAViewController::switchBiometricChanged() {
  KAnalytics::trackEvent(KAEventType::UPDATE_AUTHENTICATION_FINGERPRINT_TOGGLE_CLICKED);
  if (isBioVerifiedOnce) return showButton();
  PVBiometricAuthenticator::showBiometricConfirmation(
      sharedAs<MFAScreen>(),
      [weak = std::weak_ptr(sharedAs<MFAScreen>())](std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        if (!screen) return;
        screen->isBioVerifiedOnce = !error;
        if (!error) return screen->showButton();
        // The switch moved before the confirmation was asked for, so a failed one is undone by
        // flipping it back.
        with<PVSwitch>(screen->switchBiometric, [](PVSwitch& toggle) { toggle.setOn(!toggle.isOn(), true); });
      });
}

void PVEditMFAViewController::buttonDone() {
  KAnalytics::trackEvent(KAEventType::UPDATE_AUTHENTICATION_SAVE_CLICKED);
  configureMode();
}

// Sends the choice and registers it as a change under way, so another copy of this screen can wait
// for it. Without a change object nothing is sent, and both the failure and the success path must
// call end().
void PVEditMFAViewController::configureMode() {
  const auto kuid = ChangesUnderWay::currentKuid();
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInMode(kuid), view());
  if (!change) return;
  const auto current = PVUserHandler::shared()->getUser(kuid);
  // An account without a mode makes this phone its primary device.
  const bool isPrimary = current && (current->isPrimary() || current->preference() == MFAModes::None);
  const bool passwordless = editMode ? isOn(switchPasswordless) : isPasswordLessSignIn;
  const bool biometric = editMode ? isOn(switchBiometric) : isBiometricSignIn;
  // The user can pick another mode while the request runs, so the mode that was sent is kept apart
  // for the record.
  const auto sentMode = mode;
  auto completion = [weak = std::weak_ptr(sharedAs<MFAScreen>()), passwordless, biometric, sentMode, isPrimary,
                     change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                             const std::string& kuid) {
    const auto screen = weak.lock();
    if (error) {
      change->end();
      // The change has ended by now, but an alert appears only when the screen still exists, the
      // account is still current and the error is not a refused authorisation.
      if (!screen || !PVUserHandler::isCurrentKUID(kuid) || AccountsServerReply::isRefusedAuthorisation(*error)) return;
      return UIViewControllerExtension::showAlert(screen, "", error->localizedDescription(), nullptr, nullptr);
    }
    // The server took it: the account keeps it whatever shows now.
    if (!screen) {
      // Recorded before end(), because a screen waiting for this change reads the account as soon
      // as it ends and would otherwise show the old choice.
      recordSetUp(kuid, passwordless, sentMode, biometric, isPrimary);
      change->end();
      if (PVUserHandler::isCurrentKUID(kuid)) platform::NotificationCenter::defaultCenter().post("updateHome", nullptr);
      return;
    }
    const bool biometricNow = screen->editMode ? isOn(screen->switchBiometric) : screen->isBiometricSignIn;
    change->end();
    screen->setupCompleted(kuid, passwordless, sentMode, biometricNow, isPrimary);
  };
  const auto client = PVMFAPrefAPIHandler::shared();
  // The two requests take the same arguments; the passwordless choice is expressed by which one is
  // called.
  if (passwordless) {
    client->activatePasswordLessSignInWithMode(*change, mode, biometric, std::move(completion));
  } else {
    client->activateMFAPreference(*change, mode, biometric, std::move(completion));
  }
}

void PVEditMFAViewController::recordSetUp(const std::string& kuid, bool isPasswordless, MFAModes modePref,
                                          bool isBiometric, bool isPrimary) {
  // Works on the account named by the caller, which need not be the current one. If that account
  // is no longer known, nothing is written.
  const auto user = PVUserHandler::shared()->getUser(kuid);
  if (!user) return;
  user->isPasswordless = isPasswordless;
  user->setPreference(modePref);
  user->isBiometric = isBiometric;
  user->setIsPrimary(isPrimary);
  // A completed set-up ends the recovery state; PVDevicesViewController offers no device actions
  // while it lasts.
  user->isRecovery = false;
  user->save();
}

void PVEditMFAViewController::setupCompleted(const std::string& kuid, bool isPasswordless, MFAModes modePref,
                                             bool isBiometric, bool isPrimary) {
  // Saved before the account is checked, so a user who switched accounts meanwhile still keeps the
  // accepted choice.
  recordSetUp(kuid, isPasswordless, modePref, isBiometric, isPrimary);
  // Another account's screens show now: they take nothing of this one's.
  if (!PVUserHandler::isCurrentKUID(kuid)) return;
  // Without a close button this was the set-up, which goes on to the tabs. Opened from home, the
  // screen refreshes home and closes itself.
  if (!showClose) return PVUIUtil::flipToTabbarController();
  platform::NotificationCenter::defaultCenter().post("updateHome", nullptr);
  UIViewControllerExtension::closeScreen(sharedAs<MFAScreen>(), true);
}

// Without a current account there is nothing to match, so this counts as a difference and the
// button shows.
bool PVEditMFAViewController::choiceDiffersFromAccount() const {
  const auto current = PVUserHandler::shared()->getCurrentUser();
  return !current || isOn(switchBiometric) != current->isBiometric || mode != current->preference() ||
         isOn(switchPasswordless) != current->isPasswordless;
}

void PVEditMFAViewController::showButton() {
  // Compares against the account each time instead of remembering that something was touched.
  // Turning a switch on and then off again therefore hides the button once more.
  with<RoundedButton>(buttonEnableMfa, [unchanged = !choiceDiffersFromAccount()](RoundedButton& button) {
    button.setHidden(unchanged);
  });
}

bool PVEditMFAViewController::holdsUnsentInput() const {
  // A choice sent is under way, no longer held here; one the server refused is held again.
  const auto sent = ChangesUnderWay::signInMode(ChangesUnderWay::currentKuid());
  // The view must be loaded before the comparison: until then both switches read as off, and an
  // account with passwordless sign-in would seem to have an unsent change. The set-up never counts
  // as unsent input.
  return editMode && viewIfLoaded() && !PVUIUtil::shared()->changesUnderWay().runs(sent) &&
         choiceDiffersFromAccount();
}

void PVEditMFAViewController::close() {
  KAnalytics::trackEvent(KAEventType::UPDATE_AUTHENTICATION_CLOSE_ICON_CLICKED);
  // Inside a navigation controller the whole stack is dismissed; otherwise the screen dismisses
  // itself.
  if (const auto navigation = navigationController()) return navigation->dismiss(true);
  dismiss(true);
}

void PVEditMFAViewController::prepare(ui::StoryboardSegue& segue, const std::any&) {
  const auto chooser = std::dynamic_pointer_cast<PVSelectModeViewController>(segue.destination());
  if (!chooser) return;
  // Hands over the switch as it stands, which may differ from what the account has saved.
  chooser->isPasswordless = isOn(switchPasswordless);
  chooser->delegate = sharedAs<MFAScreen>();
  chooser->setTransitioningDelegate(slideInTransitioningDelegate());
  chooser->setModalPresentationStyle(ui::ModalPresentationStyle::custom);
}

void PVEditMFAViewController::didSelectOptions(const std::shared_ptr<PVSelectModeViewController>& vc,
                                                       int option) {
  // The row is applied once the chooser has gone, and not at all if this screen has gone by then.
  vc->dismiss(true, [weak = std::weak_ptr(sharedAs<MFAScreen>()), option] {
    if (const auto screen = weak.lock()) screen->applyChosenRow(option);
  });
}

void PVEditMFAViewController::applyChosenRow(int option) {
  // A number that matches no mode falls back to Push. The mode is set first because the button
  // title, the picture and the event below are all taken from it.
  mode = MFAModesFromRawValue(option).value_or(MFAModes::Push);
  with<RoundedButton>(buttonPreference, [this](RoundedButton& button) { button.setTitle(keyvant::title(mode)); });
  with<ui::Label>(titleDefaultMOde,
                  [](ui::Label& label) { label.setText(Localized::string("EditMFA_preferedMode_title")); });
  with<ui::ImageView>(imagePrefMode,
                      [this](ui::ImageView& image) { image.setImage(ui::Image::named(setupImageName(mode))); });
  if (const auto event = modeEvent(mode)) KAnalytics::trackEvent(*event);
  // Comes last, as the comparison with the account needs the new mode; choosing the saved mode
  // again hides the button.
  showButton();
}

std::shared_ptr<SlideInPresentationManager> PVEditMFAViewController::slideInTransitioningDelegate() {
  // Made on first use and kept in a member, so each opening of the chooser uses the same manager
  // and it lives as long as this screen holds it.
  if (!slideInTransitioningDelegate_) slideInTransitioningDelegate_ = std::make_shared<SlideInPresentationManager>();
  return slideInTransitioningDelegate_;
}

}  // namespace keyvant
