#pragma once

#include <memory>
#include <string>

#include "app/PVAuthHomeAccountCell.h"
#include "platform/ui/Color.h"

namespace keyvant {

// The drawer cards of an account with MFA on, this phone its primary device or not: the account's
// sign-in preferences, the same texts and images as home's cards, with shortcuts to the
// account's TOTP sheet and to QR sign-in approval. They differ only in the preference images' tint.
class PVAuthHomePreferenceCell : public PVAuthHomeAccountCell {
 public:
  using PVAuthHomeAccountCell::PVAuthHomeAccountCell;

  std::weak_ptr<platform::ui::Label> labelUserEmail;
  std::weak_ptr<platform::ui::ImageView> imagePasswordPref;
  std::weak_ptr<platform::ui::ImageView> imageModePref;
  std::weak_ptr<platform::ui::Label> labelPasswordPref;
  std::weak_ptr<platform::ui::Label> labelBioPref;
  std::weak_ptr<platform::ui::Label> labelModePref;
  std::weak_ptr<platform::ui::ImageView> imageBioPref;
  std::weak_ptr<platform::ui::Button> buttonOfflineSignin;
  std::weak_ptr<platform::ui::Button> buttonSigninPref;

  // The actions of buttonSigninPref and buttonOfflineSignin.
  virtual void scanQR(platform::ui::Control& sender);
  virtual void showTOTP(platform::ui::Control& sender);

 protected:
  std::shared_ptr<platform::ui::Label> emailLabel() const override { return labelUserEmail.lock(); }
  void renderDetails(const PVUser& user) override;
  virtual platform::ui::Color preferenceTint() const = 0;
  // The prototype's views: the common ones and the preferences, laid into `content`, and the
  // view behind the preferences, `preferences`.
  void addPreferenceViews(const std::shared_ptr<platform::ui::View>& content,
                          const std::shared_ptr<platform::ui::View>& preferences);
};

}  // namespace keyvant
