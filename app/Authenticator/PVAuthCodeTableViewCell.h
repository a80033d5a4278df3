#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/ui/TableViewCell.h"

namespace platform {
class Timer;
}

namespace platform::ui {
class Button;
class ImageView;
}  // namespace platform::ui

namespace keyvant {

class PVAuthenticatorSecret;
class PVTPACircularProgressBar;

// A row of the code lists: the service's icon and name, the account's label, the current code in
// two groups and a ring of the seconds left in the 30-second window. Setting the entry draws the
// row from the platform clock; the lists redraw it once a second. Main queue only.
class PVAuthCodeTableViewCell : public platform::ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "PVAuthCodeTableViewCell";
  static constexpr std::int64_t kRingWindow = 30;
  static constexpr std::int64_t kBlinkFrom = 10;

  PVAuthCodeTableViewCell();
  // The row as the lists' layout makes it, ring included.
  static std::shared_ptr<PVAuthCodeTableViewCell> make();

  std::weak_ptr<platform::ui::Label> labelIssuer;
  std::weak_ptr<platform::ui::Label> labelCode;
  std::weak_ptr<platform::ui::Label> labelNickName;
  std::weak_ptr<platform::ui::View> viewContainer;
  std::weak_ptr<platform::ui::Button> buttonEdit;
  std::weak_ptr<platform::ui::ImageView> imageAuth;
  std::weak_ptr<platform::ui::View> viewTimer;
  std::shared_ptr<PVTPACircularProgressBar> circularView;

  std::int64_t period = 30;
  std::int64_t digits = 6;
  std::string algorithm = "SHA1";
  std::string nickName;
  // The secret of the code drawn last.
  std::string secret;

  // The row's own countdown from before the lists redrew their rows every second; made with the
  // row and left undrawn, as the ring above does the counting now.
  std::shared_ptr<platform::ui::ShapeLayer> timeLeftShapeLayer = std::make_shared<platform::ui::ShapeLayer>();
  std::shared_ptr<platform::ui::ShapeLayer> bgShapeLayer = std::make_shared<platform::ui::ShapeLayer>();
  double timeLeft = 30.0;
  // Seconds since 1970.
  std::optional<double> endTime;
  std::shared_ptr<platform::ui::Label> timeLabel = std::make_shared<platform::ui::Label>();
  std::shared_ptr<platform::Timer> timer;
  platform::ui::BasicAnimation strokeIt = strokeEndAnimation();

  const std::shared_ptr<PVAuthenticatorSecret>& authSecretObject() const { return authSecretObject_; }
  // Draws the row at once; a row that drew another entry starts from the defaults again.
  void setAuthSecretObject(std::shared_ptr<PVAuthenticatorSecret> entry);

  // Seconds left in the ring's window at `unixSeconds`: 30 down to 1.
  static std::int64_t secondsLeft(std::int64_t unixSeconds);

  // The ring view once the row's layout is loaded.
  void awakeFromNib();

 private:
  static platform::ui::BasicAnimation strokeEndAnimation();
  void resetToDefaults();
  void showEntry(const PVAuthenticatorSecret& entry);
  void drawCountdown(std::int64_t left);
  void drawCode(const std::string& entrySecret, std::int64_t unixSeconds);

  std::shared_ptr<PVAuthenticatorSecret> authSecretObject_;
};

}  // namespace keyvant
