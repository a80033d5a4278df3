#include "app/PVNextButtonView.h"

#include "app/AppAssets.h"
#include "app/PVNextButtonDelegate.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/NibRegistry.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kBarHeight = 50;
constexpr double kButtonWidth = 100;

std::vector<std::shared_ptr<ui::View>> buildBar(const std::shared_ptr<ui::Responder>& owner) {
  // As wide as the keyboard it stands above; the host fits it to its own size as it loads.
  auto bar = std::make_shared<ui::View>(ui::Rect{0, 0, ui::Application::shared().screenBounds().width(), kBarHeight});
  bar->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto next = std::make_shared<ui::Button>(ui::Rect{0, 0, kButtonWidth, kBarHeight});
  next->setAccessibilityIdentifier("buttonNext");
  // A form may call it "Done" instead on its last step.
  next->setTitle(Localized::string("Common_next"));
  next->setTitleColor(ui::Color::named("PVPink").value_or(ui::Color::systemPurple()));
  next->setTitleFont(AppAssets::font("NunitoSans-Bold", 16));
  bar->addSubview(next);
  if (const auto view = std::dynamic_pointer_cast<PVNextButtonView>(owner)) {
    view->setButtonNext(next);
    next->addTarget(view, &PVNextButtonView::nextButtonClicked, ui::ControlEvent::touchUpInside);
  }
  return {bar};
}

}  // namespace

void PVNextButtonView::registerNib() { ui::NibRegistry::shared().registerNib(kNibName, buildBar); }

void PVNextButtonView::nextButtonClicked() {
  if (const auto target = delegate.lock()) target->nextButtonClicked();
}

void PVNextButtonView::setEnabled(bool enable) {
  if (const auto next = buttonNext()) next->setEnabled(enable);
}

}  // namespace keyvant
