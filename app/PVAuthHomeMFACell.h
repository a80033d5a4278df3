#pragma once

#include <memory>

#include "app/PVAuthHomePreferenceCell.h"

namespace keyvant {

// The drawer card of an account with MFA on whose primary device is this phone.
class PVAuthHomeMFACell : public PVAuthHomePreferenceCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAuthHomeMFACell";

  PVAuthHomeMFACell() : PVAuthHomePreferenceCell(kReuseIdentifier) {}
  // The scene's prototype.
  static std::shared_ptr<PVAuthHomeMFACell> make();

  std::weak_ptr<platform::ui::View> viewMFAContent;

  void awakeFromNib() override;

 protected:
  platform::ui::Color preferenceTint() const override;
};

}  // namespace keyvant
