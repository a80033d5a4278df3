#pragma once

#include <memory>

#include "app/PVAuthHomeAccountCell.h"

namespace keyvant {

// The drawer card of an account whose MFA set-up on this phone is not complete: its sign-in
// preferences as icons and one line of text.
class PVAuthHomeRecoveryCell : public PVAuthHomeAccountCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAuthHomeRecoveryCell";

  PVAuthHomeRecoveryCell() : PVAuthHomeAccountCell(kReuseIdentifier) {}
  // The scene's prototype.
  static std::shared_ptr<PVAuthHomeRecoveryCell> make();

  std::weak_ptr<platform::ui::Label> labelEmail;
  std::weak_ptr<platform::ui::ImageView> imagePasswordPref;
  std::weak_ptr<platform::ui::ImageView> imageModePref;
  std::weak_ptr<platform::ui::ImageView> imageBiometric;
  std::weak_ptr<platform::ui::Label> labelAuthSummary;
  std::weak_ptr<platform::ui::View> viewMFAContent;

  void awakeFromNib() override;

 protected:
  std::shared_ptr<platform::ui::Label> emailLabel() const override { return labelEmail.lock(); }
  void renderDetails(const PVUser& user) override;
};

}  // namespace keyvant
