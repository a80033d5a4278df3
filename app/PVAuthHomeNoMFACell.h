#pragma once

#include <memory>

#include "app/PVAuthHomeAccountCell.h"

namespace keyvant {

// The drawer card of an account without an MFA mode: photo, name, e-mail, tick and the scene's
// own set-up prompt, whose button asks the drawer to set MFA up for the card's account.
class PVAuthHomeNoMFACell : public PVAuthHomeAccountCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAuthHomeNoMFACell";

  PVAuthHomeNoMFACell() : PVAuthHomeAccountCell(kReuseIdentifier) {}
  // The scene's prototype.
  static std::shared_ptr<PVAuthHomeNoMFACell> make();

  std::weak_ptr<platform::ui::Label> labelSetupAuthentication;
  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::Button> buttonSetupAuthen;

  void awakeFromNib() override;
  // The set-up button's action.
  virtual void setUpMFA(platform::ui::Control& sender);

 protected:
  std::shared_ptr<platform::ui::Label> emailLabel() const override { return labelEmail.lock(); }
};

}  // namespace keyvant
