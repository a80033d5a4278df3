/*
 * Lays out the guest's landing page as a single column of labels with two buttons beneath, either
 * of which starts the sign-in. Two helpers turn a text key and a line number into a view already
 * added to the root. loadView chooses the line numbers and keeps weak references to the labels and
 * the sign-up button.
 */
#include "app/PVGuestSigninViewController.h"

#include "app/Utils/Localized.h"
#include "app/ViewController.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kGuestLandingMargin = 20;
constexpr double kGuestLandingLineHeight = 44;

std::shared_ptr<ui::Label> guestLandingLabel(ui::View& root, const char* key, int line) {
  auto label = std::make_shared<ui::Label>(
      ui::Rect{{kGuestLandingMargin, kGuestLandingLineHeight * (line + 2)}, {root.bounds().width() - 2 * kGuestLandingMargin, kGuestLandingLineHeight}});
  label->setText(Localized::string(key));
  root.addSubview(label);
  return label;
}

std::shared_ptr<ui::Button> guestLandingButton(ui::View& root, const char* key, int line) {
  auto button = std::make_shared<ui::Button>(
      ui::Rect{{kGuestLandingMargin, kGuestLandingLineHeight * (line + 2)}, {root.bounds().width() - 2 * kGuestLandingMargin, kGuestLandingLineHeight}});
  button->setTitle(Localized::string(key));
  root.addSubview(button);
  return button;
}

}  // namespace

void PVGuestSigninViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const auto self = sharedAs<PVGuestSigninViewController>();
  // Line numbers 1, 4 and 7 are skipped, which leaves an empty line between the groups.
  auto welcome = guestLandingLabel(*root, "GuestSignin_welcome", 0);
  auto backupsTitle = guestLandingLabel(*root, "GuestSignin_backups_title", 2);
  auto backupsSubtitle = guestLandingLabel(*root, "GuestSignin_backups_subtitle", 3);
  auto accountsTitle = guestLandingLabel(*root, "GuestSignin_multiAccounts_title", 5);
  auto accountsSubtitle = guestLandingLabel(*root, "GuestSignin_multiAccounts_subtitle", 6);
  auto signIn = guestLandingButton(*root, "GuestSignin_signin", 8);
  signIn->addTarget(self, &PVGuestSigninViewController::signin, ui::ControlEvent::touchUpInside);
  auto signUp = guestLandingButton(*root, "GuestSignin_signup", 9);
  signUp->addTarget(self, &PVGuestSigninViewController::createKeloAccount, ui::ControlEvent::touchUpInside);
  registerOutlet("buttonSignin", signIn);
  registerOutlet("buttonSignup", signUp);
  buttonSignup = signUp;
  welcomeTitle = welcome;
  saveBackupsTitle = backupsTitle;
  saveBackupsSubtitle = backupsSubtitle;
  multiAccountsTitle = accountsTitle;
  multiAccountsSubtitle = accountsSubtitle;
}

// The namespace is needed: inside this class a bare ViewController means the platform base class,
// which its name lookup finds first.
void PVGuestSigninViewController::signin() { keyvant::ViewController::startSignIn(sharedAs<PVGuestSigninViewController>()); }

void PVGuestSigninViewController::createKeloAccount() { signin(); }

}  // namespace keyvant
