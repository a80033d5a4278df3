#include "app/PVSettingsViewController.h"

#include "app/AppAssets.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Storyboard.h"

namespace keyvant {

namespace ui = platform::ui;

void PVSettingsViewController::loadView() {
  auto root = std::make_shared<ui::View>(ui::Application::shared().screenBounds());
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto edit = std::make_shared<ui::Button>(ui::Rect{20, 100, root->bounds().width() - 40, 48});
  edit->setAccessibilityIdentifier("buttonEditProfile");
  edit->setTitle(Localized::string("PVSettings_editProfile"));
  edit->setTitleFont(AppAssets::font("NunitoSans-SemiBold", 16));
  edit->addTarget(sharedAs<PVSettingsViewController>(), &PVSettingsViewController::editProfile,
                  ui::ControlEvent::touchUpInside);
  root->addSubview(edit);
  setView(root);
  registerOutlet("buttonEditProfile", edit);
}

void PVSettingsViewController::editProfile(ui::Control&) {
  const auto stack = navigationController();
  const auto board = storyboard();
  if (!stack || !board) return;
  stack->setNavigationBarHidden(false, false);
  if (auto form = board->instantiateViewController("PVEditProfileViewController")) {
    stack->pushViewController(form, true);
  }
}

}  // namespace keyvant
