#include "app/PVAuthHomeViewController.h"

#include "app/AppAssets.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "platform/ui/Color.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kHomeMargin = 20;
constexpr double kTop = 120;
constexpr double kRowHeight = 30;

}  // namespace

void PVAuthHomeViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  root->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  const double width = root->bounds().width() - 2 * kHomeMargin;

  auto email = std::make_shared<ui::Label>(ui::Rect{kHomeMargin, kTop, width, kRowHeight});
  email->setFont(AppAssets::font("NunitoSans-Bold", 18));
  auto mode = std::make_shared<ui::Label>(ui::Rect{kHomeMargin, kTop + kRowHeight, width, kRowHeight});
  mode->setFont(AppAssets::font("NunitoSans-Regular", 14));
  root->addSubview(email);
  root->addSubview(mode);
  registerOutlet("labelUserEmail", email);
  registerOutlet("labelModeDetails", mode);
  labelUserEmail_ = email;
  labelModeDetails_ = mode;
}

void PVAuthHomeViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  setModeSetupView();
}

void PVAuthHomeViewController::setModeSetupView() {
  loadViewIfNeeded();
  const auto user = PVUserHandler::shared()->getCurrentUser();
  if (const auto email = labelUserEmail()) email->setText(user ? user->userEmail : std::nullopt);
  if (const auto mode = labelModeDetails()) {
    mode->setText(user ? std::optional<std::string>(user->modeDetails()) : std::nullopt);
  }
}

}  // namespace keyvant
