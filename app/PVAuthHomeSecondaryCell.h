#pragma once

#include <memory>

#include "app/PVAuthHomePreferenceCell.h"

namespace keyvant {

// The drawer card of an account with MFA on whose primary device is another phone.
class PVAuthHomeSecondaryCell : public PVAuthHomePreferenceCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAuthHomeSecondaryCell";

  PVAuthHomeSecondaryCell() : PVAuthHomePreferenceCell(kReuseIdentifier) {}
  // The scene's prototype.
  static std::shared_ptr<PVAuthHomeSecondaryCell> make();

  std::weak_ptr<platform::ui::View> viewProfileContent;
  std::weak_ptr<platform::ui::View> viewMainContent;

  void awakeFromNib() override;

 protected:
  platform::ui::Color preferenceTint() const override;
};

}  // namespace keyvant
