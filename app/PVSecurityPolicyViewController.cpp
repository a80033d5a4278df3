/*
 * Shows three switch rows and turns each flip into a confirmed change. The passcode flag is
 * written to the keychain after a biometric check, while the sign-in restriction and MFA go to the
 * server as tracked changes that cover their rows. A switch has already moved when its handler
 * runs, so a path that gives up moves it back if the screen is still there. A server answer is
 * tied by its kuid to the account it was sent for: that account's record is updated in any case,
 * the screen only while the account is current.
 */
#include "app/PVSecurityPolicyViewController.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/AppDelegate.h"
#include "app/ChangesUnderWay.h"
#include "app/KAnalyticsExtension.h"
#include "app/MFATurnOffQuestion.h"
#include "app/MultiUserUtil/MFAPolicy.h"
#include "app/MultiUserUtil/PVDevice.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVBiometricAuthenticator.h"
#include "app/PVMFAPrefAPIHandler.h"
#include "app/PVSwitch.h"
#include "app/PVTabBarController.h"
#include "app/PVUIUtil.h"
#include "app/UIDeviceExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "app/Utils/Localized.h"
#include "app/Utils/UnicodeText.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

// Used both to stack the rows in loadView and to size them in placeForWidth; the two must agree or
// the rows would overlap or leave gaps.
constexpr double kSecurityRowHeight = 100;
constexpr double kSecurityMargin = 20;

}  // namespace

void PVSecurityPolicyViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().width();
  const auto self = sharedAs<PVSecurityPolicyViewController>();
  // The top of the next row, moved on by addRow after each one: the rows start at 100, 200 and
  // 300, in the order of the calls.
  double top = 100;
  // One row: a title, a subtitle and the switch, as the three rows share their look.
  const auto addRow = [&](const char* rowName, const char* titleName, const char* subtitleName, const char* switchName,
                          std::weak_ptr<ui::View>& row, std::weak_ptr<ui::Label>& title,
                          std::weak_ptr<ui::Label>& subtitle, std::weak_ptr<PVSwitch>& toggle,
                          void (PVSecurityPolicyViewController::*action)(ui::Control&)) {
    auto area = std::make_shared<ui::View>(ui::Rect{0, top, width, kSecurityRowHeight});
    auto heading = std::make_shared<ui::Label>();
    auto detail = std::make_shared<ui::Label>();
    // Zero lifts the limit on the number of lines, so a long subtitle can wrap.
    detail->setNumberOfLines(0);
    auto control = std::make_shared<PVSwitch>();
    // The handler comes in as a member pointer, which lets one lambda wire three switches to three
    // different methods.
    control->addTarget(self, action, ui::ControlEvent::valueChanged);
    control->setAccessibilityIdentifier(switchName);
    area->addSubview(heading);
    area->addSubview(detail);
    area->addSubview(control);
    root->addSubview(area);
    registerOutlet(rowName, area);
    registerOutlet(titleName, heading);
    registerOutlet(subtitleName, detail);
    registerOutlet(switchName, control);
    // The parameters refer to the screen's weak fields. The row's views are already in the root's
    // tree by now, which keeps them alive once the local pointers are gone.
    row = area;
    title = heading;
    subtitle = detail;
    toggle = control;
    top += kSecurityRowHeight;
  };
  addRow("viewAppLock", "labelPassCode", "labelPassCodeSubtitile", "switchPassCode", viewAppLock, labelPassCode,
         labelPassCodeSubtitile, switchPassCode, &PVSecurityPolicyViewController::switchedPasscode);
  addRow("viewRestrictSignIn", "labelRestrictSignin", "labelRestrictSubtitle", "switchRestrictSignin",
         viewRestrictSignIn, labelRestrictSignin, labelRestrictSubtitle, switchRestrictSignin,
         &PVSecurityPolicyViewController::switchedRestrictSignin);
  addRow("viewDisableMFA", "labelDisableMFA", "labelDisableMFAsubtitle", "switchDisableMFA", viewDisableMFA,
         labelDisableMFA, labelDisableMFAsubtitle, switchDisableMFA, &PVSecurityPolicyViewController::switchedDisableMFA);
  // The titles, subtitles and switches get their frames only here, through the weak fields, so
  // this has to follow the three addRow calls.
  placeForWidth(width);
}

// Embedded on iPad the screen is narrower than the one it was loaded for: each switch stays at the end
// of its row, inside the screen.
void PVSecurityPolicyViewController::viewDidLayoutSubviews() {
  ui::ViewController::viewDidLayoutSubviews();
  placeForWidth(view()->bounds().width());
}

// Works from the given width and each row's present top alone, so it can run on every layout pass
// without the rows drifting.
void PVSecurityPolicyViewController::placeForWidth(double width) {
  const auto placeRow = [width](const std::weak_ptr<ui::View>& row, const std::weak_ptr<ui::Label>& title,
                                const std::weak_ptr<ui::Label>& subtitle,
                                const std::weak_ptr<PVSwitch>& toggle) {
    // The row keeps the top it was given in loadView; only its width follows the screen.
    if (const auto area = row.lock()) area->setFrame({0, area->frame().minY(), width, kSecurityRowHeight});
    if (const auto heading = title.lock()) heading->setFrame({kSecurityMargin, 10, width - 100, 30});
    if (const auto detail = subtitle.lock()) detail->setFrame({kSecurityMargin, 40, width - 100, 50});
    // At a width of 320 the switch starts at 249 and ends at 300, 20 before the edge. The labels
    // are 220 wide from 20, so they end at 240 and leave 9 before the switch.
    if (const auto control = toggle.lock()) control->setFrame({width - 71, 10, 51, 31});
  };
  placeRow(viewAppLock, labelPassCode, labelPassCodeSubtitile, switchPassCode);
  placeRow(viewRestrictSignIn, labelRestrictSignin, labelRestrictSubtitle, switchRestrictSignin);
  placeRow(viewDisableMFA, labelDisableMFA, labelDisableMFAsubtitle, switchDisableMFA);
}

void PVSecurityPolicyViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setTitle(Localized::string("PVSettings_table_Security"));
  setLabels();
  // A change of the restriction or of MFA started from a screen left runs on: its row waits for it
  // here too, and shows what it left.
  const auto kuid = ChangesUnderWay::currentKuid();
  // The callback is weak because the changes are kept by a shared object that can outlive this
  // screen.
  const auto relabel = [weak = std::weak_ptr(sharedAs<PVSecurityPolicyViewController>())] {
    if (const auto screen = weak.lock()) screen->setLabels();
  };
  auto& changes = PVUIUtil::shared()->changesUnderWay();
  // The keys must be the ones with which sendRestrictSignIn and sendDisableMode begin their
  // changes; with another key a running change would not be found and its row would stay open to
  // taps.
  changes.coverWhileRunning(ChangesUnderWay::signInRestriction(kuid), viewRestrictSignIn.lock(), relabel);
  changes.coverWhileRunning(ChangesUnderWay::signInMode(kuid), viewDisableMFA.lock(), relabel);
}

// Redraws the rows from stored state and not from what the switches show, which is why it also
// serves as the callback after a change that another instance of the screen started.
void PVSecurityPolicyViewController::setLabels() {
  const auto text = [](const std::weak_ptr<ui::Label>& label, const std::string& value) {
    if (const auto shown = label.lock()) shown->setText(value);
  };
  text(labelPassCode, Localized::string("PVSettings_security_passcode_title"));
  text(labelRestrictSignin, Localized::string("PVSettings_security_restrictSignin_title"));
  text(labelDisableMFA, Localized::string("PVSettings_security_disableMFA_title"));
  text(labelRestrictSubtitle, Localized::string("PVSettings_security_restrictSignin_subTitle"));
  text(labelDisableMFAsubtitle, Localized::string("PVSettings_security_disableMFA_subTitle"));

  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (const auto toggle = switchRestrictSignin.lock()) toggle->setOn(user && user->isRestrictSigninEnabled, true);
  // Modes 0 to 2 count as MFA being on; with a modePref of -1 or 3, or with no account, the switch
  // shows off.
  const bool mfaOn = user && user->modePref >= 0 && user->modePref <= 2;
  const bool primary = user && user->device && user->device->isPrimary;
  const bool enforced = user && user->mfaPolicy && user->mfaPolicy->isEnforced;
  if (const auto toggle = switchDisableMFA.lock()) {
    toggle->setOn(mfaOn, true);
    toggle->setEnabled(primary);
  }
  // The row needs both a primary device and a policy that does not enforce MFA. On a primary
  // device under an enforcing policy the switch is enabled, but its row is hidden.
  if (const auto row = viewDisableMFA.lock()) row->setHidden(!primary || enforced);

  // This flag comes from the keychain and not from the account's record, so the row shows its
  // state even without a current account.
  const bool passcode = KVKeyChainWrapper::boolForKey(kPassCodeKey);
  if (const auto toggle = switchPassCode.lock()) toggle->setOn(passcode, true);
  text(labelPassCodeSubtitile,
       Localized::format(passcode ? "PVSettings_security_passcode_subTitle_enabled"
                                  : "PVSettings_security_passcode_subTitle_disabled",
                         UIDeviceExtension::bioType()));
}

// Both directions need the biometric check, so the lock cannot be turned off without it either.
// The wanted state is read from the sender now and carried into the callback, as the switch itself
// could be redrawn before the answer.
void PVSecurityPolicyViewController::switchedPasscode(ui::Control& sender) {
  KAnalytics::trackEvent(KAEventType::SECURITY_APP_LOCK_TOGGLE_CLICKED);
  const bool turnOn = PVSwitch::switchedOn(sender);
  const auto self = sharedAs<PVSecurityPolicyViewController>();
  PVBiometricAuthenticator::showBiometricConfirmation(
      self, [weak = std::weak_ptr(self), turnOn](std::optional<platform::Error> error) {
        const auto screen = weak.lock();
        const auto toggle = screen ? screen->switchPassCode.lock() : nullptr;
        // A cancelled and a failed check are treated alike: nothing is stored and the switch goes
        // back to its earlier state.
        if (error) {
          if (toggle) toggle->setOn(!turnOn, true);
          return;
        }
        // Written whether or not the screen still exists, because the check has passed and the
        // choice stands; only the switch and the toast depend on the screen.
        KVKeyChainWrapper::setBool(turnOn, kPassCodeKey);
        if (toggle) toggle->setOn(turnOn, true);
        if (turnOn && screen) {
          UIViewControllerExtension::showToast(screen, Localized::string("PVSettings_security_passcode_success"), true);
        }
      });
}

// Asks in an alert first. Turning the restriction off is sent right after the confirmation, while
// turning it on also takes the biometric check if the account is flagged as biometric. Only
// sendRestrictSignIn talks to the server.
void PVSecurityPolicyViewController::switchedRestrictSignin(ui::Control& sender) {
  KAnalytics::trackEvent(KAEventType::SECURITY_RESTRICTS_SIGN_IN_CLICKED);
  const bool turnOn = PVSwitch::switchedOn(sender);
  const auto weak = std::weak_ptr(sharedAs<PVSecurityPolicyViewController>());
  // Serves both the declined alert and the failed check. The switch already shows the wanted
  // state, so undoing it means setting the opposite.
  const auto flipBack = [weak, turnOn] {
    const auto screen = weak.lock();
    if (const auto toggle = screen ? screen->switchRestrictSignin.lock() : nullptr) toggle->setOn(!turnOn, true);
  };
  const auto confirmed = [weak, turnOn, flipBack] {
    const auto screen = weak.lock();
    if (!screen) return;
    if (!turnOn) return screen->sendRestrictSignIn(false);
    // The account is read after the confirmation, so the biometric flag is that of the account
    // current at that moment.
    const auto user = PVUserHandler::shared()->getCurrentUser();
    if (!user || !user->isBiometric) return screen->sendRestrictSignIn(true);
    PVBiometricAuthenticator::showBiometricConfirmation(screen, [weak, flipBack](std::optional<platform::Error> error) {
      if (error) return flipBack();
      if (const auto again = weak.lock()) again->sendRestrictSignIn(true);
    });
  };
  // The prefix picks the pair of texts: turning on reads the key
  // PVSettings_security_restrictSignin_enable_alert_title and its subtitle counterpart.
  const std::string prefix = turnOn ? "PVSettings_security_restrictSignin_enable_alert_"
                                    : "PVSettings_security_restrictSignin_disable_alert_";
  UIViewControllerExtension::showPopUpAlert(sharedAs<ui::ViewController>(), Localized::string(prefix + "title"),
                                            Localized::string(prefix + "subtitle"), nullptr,
                                            std::string(turnOn ? "RESTRICT NOW" : "REMOVE"),
                                            UnicodeText::uppercased(Localized::string("Common_cancel")), confirmed, flipBack);
}

void PVSecurityPolicyViewController::sendRestrictSignIn(bool setOn) {
  // The request goes for the account current now; its answer is that account's, whoever is current then.
  // The row stays covered while the change runs, wherever the screen is reached again.
  auto change = PVUIUtil::shared()->changesUnderWay().begin(
      ChangesUnderWay::signInRestriction(ChangesUnderWay::currentKuid()), viewRestrictSignIn.lock());
  // No request goes out without a change handle, so the switch must not keep showing a state that
  // was never asked for.
  if (!change) {
    if (const auto toggle = switchRestrictSignin.lock()) toggle->setOn(!setOn, true);
    return;
  }
  PVMFAPrefAPIHandler::shared()->restrictSignIn(
      *change, setOn, [weak = std::weak_ptr(sharedAs<PVSecurityPolicyViewController>()), setOn, change](
                          std::optional<nlohmann::json>, std::optional<platform::Error> error, const std::string& kuid) {
        // Both pointers are null once another account is current, which keeps this answer from
        // moving that account's switch or raising an alert over its screen.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        const auto toggle = screen ? screen->switchRestrictSignin.lock() : nullptr;
        if (error) {
          if (screen) UIViewControllerExtension::showFailure(screen, *error);
          if (toggle) toggle->setOn(!setOn, true);
        }
        // The account keeps what the switch now shows, the reverted state after a failure.
        const bool stored = error ? !setOn : setOn;
        // The record is looked up by the answer's kuid and not as the current account, so it is
        // updated even after a switch of accounts, and left out if none is found.
        if (const auto user = PVUserHandler::shared()->getUser(kuid)) {
          user->isRestrictSigninEnabled = stored;
          user->save();
        }
        // The change ends after the record is saved, since a screen waiting on it relabels itself
        // from that record.
        change->end();
        // Home redraws for its own account only.
        if (setOn && PVUserHandler::isCurrentKUID(kuid)) platform::NotificationCenter::defaultCenter().post("updateHome");
      });
}

// The switch shows whether MFA is on, so moving it to off is the request to disable. A biometric
// account confirms by the biometric check, any other by a question; both lead to sendDisableMode.
void PVSecurityPolicyViewController::switchedDisableMFA(ui::Control& sender) {
  KAnalytics::trackEvent(KAEventType::SECURITY_MFA_DISABLE_CLICKED);
  const auto toggle = switchDisableMFA.lock();
  // On while MFA is off: nothing here turns it back on, home's set-up does. The switch goes back
  // off, as nothing is sent from here.
  if (PVSwitch::switchedOn(sender)) {
    if (toggle) toggle->setOn(false, true);
    return setUpMFAOnHome();
  }
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (!user || !user->isBiometric) return confirmDisableMode();
  // This overlay covers the row only during the check. The callback removes it first, before
  // looking at the screen or the error, so it goes on every outcome; sendDisableMode then covers
  // the row with its own change.
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(viewDisableMFA.lock());
  const auto self = sharedAs<PVSecurityPolicyViewController>();
  PVBiometricAuthenticator::showBiometricConfirmation(self, [weak = std::weak_ptr(self), overlay](
                                                                std::optional<platform::Error> error) {
    PVUIUtil::shared()->removeLoadingScreen(overlay);
    const auto screen = weak.lock();
    if (screen && !error) return screen->sendDisableMode();
    if (!screen) return;
    // After a failed or cancelled check MFA is still on, so the switch returns to on and the toast
    // says what was needed.
    if (const auto toggle = screen->switchDisableMFA.lock()) toggle->setOn(true, false);
    UIViewControllerExtension::showToast(screen, "Verify " + UIDeviceExtension::bioType() + " to disable MFA", false);
  });
}

void PVSecurityPolicyViewController::setUpMFAOnHome() {
  // The tab bar controller is fetched before the pop, because a popped screen no longer sits
  // inside it. After the pop only this local pointer is used, so it does not matter if the screen
  // is released.
  const auto shell = std::dynamic_pointer_cast<PVTabBarController>(tabBarController());
  if (!shell) return;
  // The screen reads the account once, as it loads: closed, it reads it anew on the next visit.
  if (const auto stack = navigationController()) stack->popToRootViewController(false);
  shell->setUpMFAOnHome();
}

// Without the owner check nothing else stands between one tap and MFA off on the server.
void PVSecurityPolicyViewController::confirmDisableMode() {
  const auto weak = std::weak_ptr(sharedAs<PVSecurityPolicyViewController>());
  // Accepting sends the request. Declining only moves the switch back to on, as nothing has left
  // the device yet.
  MFATurnOffQuestion::ask(
      sharedAs<ui::ViewController>(),
      [weak] {
        if (const auto screen = weak.lock()) screen->sendDisableMode();
      },
      [weak] {
        const auto screen = weak.lock();
        if (const auto toggle = screen ? screen->switchDisableMFA.lock() : nullptr) toggle->setOn(true, true);
      });
}

void PVSecurityPolicyViewController::sendDisableMode() {
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::signInMode(ChangesUnderWay::currentKuid()),
                                                            viewDisableMFA.lock());
  // The switch already shows off here, so without a change to carry the request it goes back to
  // on.
  if (!change) {
    if (const auto toggle = switchDisableMFA.lock()) toggle->setOn(true, true);
    return;
  }
  PVMFAPrefAPIHandler::shared()->disableMode(*change, [weak = std::weak_ptr(sharedAs<PVSecurityPolicyViewController>()),
                                                       change](std::optional<nlohmann::json>,
                                                               std::optional<platform::Error> error,
                                                               const std::string& kuid) {
    // The screen and its switch are touched only for the account that sent the request; the record
    // and the change are dealt with regardless.
    const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
    const auto toggle = screen ? screen->switchDisableMFA.lock() : nullptr;
    if (error) {
      change->end();
      // A refused authorisation raises no alert here, but like other errors it ends the change and
      // turns the switch back on.
      if (screen && !AccountsServerReply::isRefusedAuthorisation(*error))
        UIViewControllerExtension::showAlert(screen, std::nullopt, error->localizedDescription(), {}, {});
      if (toggle) toggle->setOn(true, true);
      return;
    }
    // MFA is off on the server: the account's record says so whatever shows now, and the refresh
    // brings the rest. The change runs on until it has.
    if (const auto user = PVUserHandler::shared()->getUser(kuid)) user->resetMFA();
    // The screen is updated without waiting for the sync, as the server has already accepted. The
    // row is hidden because there is nothing left to disable.
    if (toggle) toggle->setOn(false, true);
    if (const auto row = screen ? screen->viewDisableMFA.lock() : nullptr) row->setHidden(true);
    const auto app = AppDelegate::current();
    // Without the app no sync can start, so none of its callbacks would end the change; it has to
    // end here.
    if (!app) return change->end();
    // Both outcomes end the change and uncover the row. Home is told to redraw only after a
    // successful sync and for its own account; a failed one needs no undoing, as the record
    // already has MFA reset.
    app->launchSync(
        kuid,
        [change, kuid] {
          change->end();
          if (PVUserHandler::isCurrentKUID(kuid)) platform::NotificationCenter::defaultCenter().post("updateHome");
        },
        [change](const platform::Error&) { change->end(); });
  });
}

}  // namespace keyvant
