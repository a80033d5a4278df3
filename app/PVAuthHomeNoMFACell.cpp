/*
 * Builds the card that offers MFA set-up in place of a preferences panel. make() creates the
 * prompt and the button with fixed texts, and a tap runs setUpMFA(), which passes the card's
 * account on to the drawer through askDelegate().
 */
#include "app/PVAuthHomeNoMFACell.h"

#include "app/MultiAccountsDelegate.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace keyvant {

namespace ui = platform::ui;

std::shared_ptr<PVAuthHomeNoMFACell> PVAuthHomeNoMFACell::make() {
  auto cell = std::make_shared<PVAuthHomeNoMFACell>();
  auto content = std::make_shared<ui::View>(ui::Rect{20, 10, kDesignWidth, 150});
  auto email = std::make_shared<ui::Label>();
  cell->addCommonViews(content, email);
  // The prompt spans y 84 to 104 and the button 106 to 138, which leaves 12 below it within the
  // card's height of 150.
  auto prompt = std::make_shared<ui::Label>(ui::Rect{16, 84, kDesignWidth - 32, 20});
  prompt->setText(Localized::string("PV_accountChooser_noMFAset"));
  auto setUp = std::make_shared<ui::Button>(ui::Rect{16, 106, kDesignWidth - 32, 32});
  setUp->setTitle(Localized::string("EditMFA_title"));
  setUp->addTarget(cell, &PVAuthHomeNoMFACell::setUpMFA, ui::ControlEvent::touchUpInside);
  content->addSubview(prompt);
  content->addSubview(setUp);
  cell->contentView()->addSubview(content);
  cell->viewContent = content;
  cell->labelEmail = email;
  cell->labelSetupAuthentication = prompt;
  cell->buttonSetupAuthen = setUp;
  // Comes last because awakeFromNib() reads viewContent and skips the rounding and the shadow
  // without it.
  cell->awakeFromNib();
  return cell;
}

void PVAuthHomeNoMFACell::awakeFromNib() {
  PVAuthHomeAccountCell::awakeFromNib();
  const auto content = viewContent.lock();
  if (!content) return;
  UIViewExtension::roundCorners(*content, RectCorner::allCorners, content->bounds().width() / 10);
  UIViewExtension::dropVioletShadow(*content);
}

void PVAuthHomeNoMFACell::setUpMFA(ui::Control&) {
  askDelegate([](MultiAccountsDelegate& drawer, const auto& user) { drawer.setUpMFA(user); });
}

}  // namespace keyvant
