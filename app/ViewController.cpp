#include "app/ViewController.h"

#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

std::shared_ptr<platform::ui::Button> buttonTitled(const std::string& key, platform::ui::Rect frame) {
  auto button = std::make_shared<platform::ui::Button>(frame);
  button->setTitle(Localized::string(key));
  return button;
}

}  // namespace

void ViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;

  auto welcome = std::make_shared<platform::ui::Label>(platform::ui::Rect{{20, 200}, {width - 40, 40}});
  welcome->setText(Localized::string("Initial_welcome"));
  root->addSubview(welcome);

  auto login = buttonTitled("Initial_signin", {{20, 300}, {width - 40, 48}});
  auto guest = buttonTitled("Initial_guest", {{20, 360}, {width - 40, 48}});
  root->addSubview(login);
  root->addSubview(guest);
  registerOutlet("loginButton", login);
  registerOutlet("guestButton", guest);
  loginButton_ = login;
  guestButton_ = guest;
}

void ViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  if (const auto guest = guestButton()) guest->setHidden(hideButtons);
  if (const auto login = loginButton()) login->setHidden(hideButtons);
}

}  // namespace keyvant
