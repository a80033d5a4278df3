#include "app/Authenticator/PVPassphraseViewController.h"

#include <nlohmann/json.hpp>

#include "app/AccountsServerReply.h"
#include "app/AppAssets.h"
#include "app/ChangesUnderWay.h"
#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PassphraseChange.h"
#include "app/Authenticator/ReloadAuthCodes.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/PVUIUtil.h"
#include "app/PVUserPrefAPIHandler.h"
#include "app/StringExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Console.h"
#include "platform/ui/AttributedString.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TextField.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;
using Screen = PVPassphraseViewController;

constexpr double kLinkFontSize = 14;
// Pushed on a stack, the screen sits under its bar, which takes the touches above this line.
constexpr double kPassphraseContentTop = ui::NavigationBar::kHeight;

}  // namespace

ui::TextAttributes Screen::linkAttributes() {
  ui::TextAttributes attributes;
  attributes.font = AppAssets::font("NunitoSans-SemiBold", kLinkFontSize);
  attributes.foregroundColor = ui::Color::named("PVPink").value_or(ui::Color::systemPurple());
  attributes.underline = true;
  return attributes;
}

void Screen::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  const double top = kPassphraseContentTop;
  labelHeading = addSceneView<ui::Label>(root, {{16, top + 40}, {width - 32, 30}});
  titleAddPassphrase = addSceneView<ui::Label>(root, {{16, top + 80}, {width - 32, 30}});
  subTitlePassphrase = addSceneView<ui::Label>(root, {{16, top + 120}, {width - 32, 60}});
  auto field = addSceneView<ui::TextField>(root, {{16, top + 190}, {width - 32, 44}});
  field->setAccessibilityIdentifier("fieldPassphrase");
  field->setSecureTextEntry(true);
  fieldPassphrase = field;
  labelError = addSceneView<ui::Label>(root, {{16, top + 240}, {width - 32, 20}});
  auto saveButton = addSceneView<ui::Button>(root, {{16, top + 270}, {width - 32, 48}});
  saveButton->setTitle("Save");
  saveButton->addTarget(sharedAs<Screen>(), &Screen::save, ui::ControlEvent::touchUpInside);
  buttonSave = saveButton;
  auto clear = addSceneView<ui::Button>(root, {{16, top + 330}, {width - 32, 30}});
  clear->addTarget(sharedAs<Screen>(), &Screen::clearSecretsAndResetPassphrase,
                   ui::ControlEvent::touchUpInside);
  buttonClearSecrets = clear;
  auto close = addSceneView<ui::Button>(root, {{width - 60, top + 8}, {44, 30}});
  close->setTitle("Close");
  close->addTarget(sharedAs<Screen>(), &Screen::dismissScreen, ui::ControlEvent::touchUpInside);
}

void Screen::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setLabels();
  // A passphrase sent from a screen left is under way: this one shows it, and sends nothing meanwhile.
  if (!verifyPassphrase) {
    PVUIUtil::shared()->changesUnderWay().coverWhileRunning(ChangesUnderWay::passphrase(ChangesUnderWay::currentKuid()),
                                                            view());
  }
  if (const auto field = fieldPassphrase.lock()) field->becomeFirstResponder();
  if (const auto link = buttonClearSecrets.lock()) {
    link->setAttributedTitle(ui::AttributedString(Localized::string("PVPassphrase_clear_and_reset"), yourAttributes));
  }
}

void Screen::setLabels() {
  const auto text = [this](const char* setKey, const char* verifyKey) {
    return Localized::string(verifyPassphrase ? verifyKey : setKey);
  };
  if (const auto label = labelHeading.lock())
    label->setText(text("PV_passphrase_heading", "Reenter_passphrase_heading"));
  if (const auto label = titleAddPassphrase.lock())
    label->setText(text("PV_passphrase_title", "Reenter_passphrase_title"));
  if (const auto label = subTitlePassphrase.lock())
    label->setText(text("PV_passphrase_subtitle", "Reenter_passphrase_subtitle"));
  if (const auto button = buttonSave.lock(); button && verifyPassphrase)
    button->setTitle(Localized::string("Renter_passphrase_button_title"));
  if (const auto link = buttonClearSecrets.lock()) link->setHidden(!verifyPassphrase);
}

void Screen::save() {
  const auto field = fieldPassphrase.lock();
  if (field) field->resignFirstResponder();
  const auto passphrase = field ? field->text() : std::string();
  if (StringExtension::removingSpaces(passphrase).empty())
    return showToast(Localized::string("PVPassphrase_empty"), false);
  if (verifyPassphrase) return verifyPassphraseforTPA(passphrase);
  setPassphrase(passphrase);
}

bool Screen::holdsUnsentInput() const {
  const auto field = fieldPassphrase.lock();
  return field && !StringExtension::removingSpaces(field->text()).empty() &&
         field->text() != sentPassphrase_;
}

void Screen::setPassphrase(const std::string& passphrase) {
  // The passphrase is set for the account current now; its answer is that account's.
  const auto current = PVUserHandler::shared()->getCurrentUser();
  auto change = PVUIUtil::shared()->changesUnderWay().begin(ChangesUnderWay::passphrase(ChangesUnderWay::currentKuid()),
                                                            view());
  if (!change) return;
  passphraseString = passphrase;
  sentPassphrase_ = passphrase;
  // A change that moves the codes' backup is pending before its request goes: an app that ends
  // while the answer is under way leaves it for the account's next start to finish or say.
  std::optional<PendingPassphraseChange> pending;
  if (current && PassphraseChange::movesBackup(*current, passphrase))
    pending = PassphraseChange::ask(*current, passphrase);
  PVUserPrefAPIHandler::shared()->setPassphraseEnabled(
      *change, passphrase, [weak = std::weak_ptr<Screen>(sharedAs<Screen>()), passphrase, pending, change](
                               std::optional<nlohmann::json> reply, std::optional<platform::Error> error,
                               const std::string& kuid) {
        const auto taken = pending ? PassphraseChange::answered(*pending, reply, error) : std::nullopt;
        // The server holds the passphrase from now on: the account's record takes it also when the
        // screen has gone meanwhile (an account switch closes it); only its own screens say so.
        const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
        if (error) {
          change->end();
          platform::Console::log("Setting the passphrase failed: " + error->description());
          if (!screen) return;
          screen->sendFailed(passphrase);
          UIViewControllerExtension::showFailure(screen, *error);
          return;
        }
        const auto user = PVUserHandler::shared()->getUser(kuid);
        if (!user) {
          change->end();
          if (screen) screen->showToast(Localized::string("PVPassphrase_failure"), false);
          return;
        }
        PassphraseChange::takeServerTime(*user, reply);
        // The codes sync under the passphrase this account's record holds: their backup goes up
        // under the new one before the record takes it, or the record keeps the old one.
        if (taken) {
          user->save();
          return moveBackupToNewPassphrase(weak, *taken, change);
        }
        PassphraseChange::keep(*user, passphrase);
        change->end();
        if (!screen) return;
        screen->showToast(Localized::string("PVPassphrase_success"), true);
        screen->closeAfterSet();
      });
}

void Screen::moveBackupToNewPassphrase(const std::weak_ptr<Screen>& screen, const PendingPassphraseChange& pending,
                                       std::shared_ptr<ChangesUnderWay::Change> change) {
  AuthenticatorDataHandler::shared()->changeBackupPassphrase(
      pending.kuid, pending.from, pending.to,
      [weak = screen, pending, change](std::optional<nlohmann::json>, std::optional<platform::Error> error) {
        // A move that failed stays pending, as one the app's end cut short: the server holds the new
        // passphrase, so the next start moves the backup after it; meanwhile the codes sync under
        // the one the backup is under.
        if (!error) PassphraseChange::moved(pending);
        change->end();
        const auto screen = PVUserHandler::isCurrentKUID(pending.kuid) ? weak.lock() : nullptr;
        if (!screen) return;
        if (error) {
          platform::Console::log("The backup stays under the old passphrase for now: " +
                                 error->description());
          if (!AccountsServerReply::isRefusedAuthorisation(*error)) {
            screen->showToast(Localized::format("PVPassphrase_backup_pending",
                                                UIViewControllerExtension::failureReason(*error)),
                              false);
          }
        } else {
          screen->showToast(Localized::string("PVPassphrase_success"), true);
        }
        screen->closeAfterSet();
      });
}

void Screen::sendFailed(const std::string& passphrase) {
  // The server took nothing: what is in the field is the person's again, unless a later Save sent it.
  if (sentPassphrase_ == passphrase) sentPassphrase_.reset();
}

void Screen::closeAfterSet() {
  if (const auto navigation = navigationController()) {
    navigation->popViewController(true);
    return;
  }
  if (presentingViewController()) UIViewControllerExtension::closeScreen(sharedAs<Screen>(), true);
}

void Screen::verifyPassphraseforTPA(const std::string& passphrase) {
  passphraseString = passphrase;
  sentPassphrase_ = passphrase;
  const auto overlay = PVUIUtil::shared()->showLoadingScreen(view());
  AuthenticatorDataHandler::shared()->verifyPassphrase(
      passphrase, [weak = std::weak_ptr<Screen>(sharedAs<Screen>()), overlay, passphrase](
                      bool accepted, std::optional<platform::Error> error) {
        PVUIUtil::shared()->removeLoadingScreen(overlay);
        const auto screen = weak.lock();
        if (!screen) return;
        // A list that could not be fetched is told as that failure, never as a wrong passphrase.
        if (!accepted) {
          screen->sendFailed(passphrase);
          if (error) return UIViewControllerExtension::showFailure(screen, *error);
          return screen->showToast("Invalid passphrase", false);
        }
        const auto user = screen->kuid ? PVUserHandler::shared()->getUser(*screen->kuid) : nullptr;
        if (!user) return screen->showToast(Localized::string("PVPassphrase_failure"), false);
        user->hasPassphrase = true;
        user->passPhrase = screen->passphraseString;
        user->oldPassphraseTime = user->newPassphraseTime;
        user->save();
        const auto presenter = screen->presentingViewController();
        UIViewControllerExtension::closeScreen(screen, true);
        // The screen it leaves for shows what the sync the passphrase started brought, or says
        // why it brought nothing.
        if (const auto list = screen->delegate.lock()) list->reloadCodes();
        if (error) {
          UIViewControllerExtension::showFailure(presenter ? presenter : screen, *error);
        }
      });
}

void Screen::clearSecretsAndResetPassphrase() {
  UIViewControllerExtension::showPopUpAlert(
      sharedAs<Screen>(), Localized::string("Delete_Auth_secrets_title"),
      Localized::string("Delete_Auth_secrets_subtitle"), nullptr, Localized::string("Common_proceed"),
      Localized::string("Common_cancel"),
      [weak = std::weak_ptr<Screen>(sharedAs<Screen>())] {
        const auto screen = weak.lock();
        if (!screen) return;
        auto change = PVUIUtil::shared()->changesUnderWay().begin(AuthenticatorDataHandler::backupChange(),
                                                                  screen->view());
        if (!change) return;
        AuthenticatorDataHandler::shared()->deleteAllTPSecrets(
            *change, [weak, change](std::optional<nlohmann::json>, std::optional<platform::Error> error,
                                    const std::string& kuid) {
              change->end();
              const auto screen = PVUserHandler::isCurrentKUID(kuid) ? weak.lock() : nullptr;
              if (!screen) return;
              if (error) return UIViewControllerExtension::showFailure(screen, *error);
              if (const auto field = screen->fieldPassphrase.lock()) field->setText("");
              screen->verifyPassphrase = false;
              screen->setLabels();
            });
      },
      {});
}

void Screen::dismissScreen() { UIViewControllerExtension::closeScreen(sharedAs<Screen>(), true); }

void Screen::showToast(const std::string& message, bool isSuccess) {
  UIViewControllerExtension::showToast(sharedAs<Screen>(), message, isSuccess);
}

}  // namespace keyvant
