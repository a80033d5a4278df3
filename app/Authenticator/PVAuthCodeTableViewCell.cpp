/*
 * Draws one row of a code list anew each time its entry is set. The setter first returns the row
 * to defaults, as table rows are reused, then fills in what the entry holds, and last draws the
 * ring and the code from one reading of the clock. That order matters: the code is computed from
 * the period, digits and algorithm that showEntry has just stored. The outlets are held weakly,
 * and the drawing steps check that a view is still there before using it.
 */
#include "app/Authenticator/PVAuthCodeTableViewCell.h"

#include <algorithm>
#include <cmath>

#include "app/Authenticator/PVTPACircularProgressBar.h"
#include "app/Authenticator/SceneViews.h"
#include "app/MultiUserUtil/PVAuthenticatorSecret.h"
#include "app/UIColorExtension.h"
#include "app/otp/OTPGenerator.h"
#include "platform/foundation/Clock.h"
#include "platform/ui/Button.h"
#include "platform/ui/Color.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kRowWidth = 375;
constexpr double kDimmedAlpha = 0.4;
// One blank after the third digit, whatever the length.
constexpr std::size_t kCodeGroup = 3;

// Changes the text byte by byte. The unsigned char parameter is needed because std::tolower is
// undefined for negative values, which bytes beyond ASCII can be.
std::string lowercased(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

}  // namespace

PVAuthCodeTableViewCell::PVAuthCodeTableViewCell()
    : ui::TableViewCell(ui::TableViewCellStyle::standard, kReuseIdentifier) {}

std::shared_ptr<PVAuthCodeTableViewCell> PVAuthCodeTableViewCell::make() {
  auto cell = std::make_shared<PVAuthCodeTableViewCell>();
  cell->setFrame({{0, 0}, {kRowWidth, 148}});
  const auto card = addSceneView<ui::View>(cell->contentView(), {{16, 8}, {kRowWidth - 32, 132}});
  card->setAccessibilityIdentifier("viewContainer");
  cell->viewContainer = card;
  cell->imageAuth = addSceneView<ui::ImageView>(card, {{16, 16}, {32, 32}});
  cell->labelIssuer = addSceneView<ui::Label>(card, {{56, 16}, {200, 22}});
  cell->labelNickName = addSceneView<ui::Label>(card, {{56, 40}, {200, 20}});
  cell->labelCode = addSceneView<ui::Label>(card, {{16, 76}, {200, 40}});
  // The row gives its edit button nothing to show or do: kept out of sight rather than an empty
  // spot that takes taps.
  const auto edit = addSceneView<ui::Button>(card, {{kRowWidth - 80, 16}, {32, 32}});
  edit->setHidden(true);
  cell->buttonEdit = edit;
  cell->viewTimer = addSceneView<ui::View>(card, {{kRowWidth - 104, 68}, {56, 56}});
  // Comes after viewTimer is set: awakeFromNib puts the ring inside that view and makes none
  // without it.
  cell->awakeFromNib();
  return cell;
}

ui::BasicAnimation PVAuthCodeTableViewCell::strokeEndAnimation() {
  ui::BasicAnimation animation;
  animation.keyPath = "strokeEnd";
  return animation;
}

void PVAuthCodeTableViewCell::awakeFromNib() {
  const auto timerView = viewTimer.lock();
  if (!timerView) return;
  circularView = std::make_shared<PVTPACircularProgressBar>(timerView->bounds());
  circularView->setAccessibilityIdentifier("Ring");
  timerView->addSubview(circularView);
}

std::int64_t PVAuthCodeTableViewCell::secondsLeft(std::int64_t unixSeconds) {
  // The second remainder brings times before 1970 into 0 to 59. At 59 the result is 30 - 29 = 1,
  // at 60 it is 30 again, and at -1 it is 1.
  const std::int64_t second = ((unixSeconds % 60) + 60) % 60;
  return kRingWindow - second % kRingWindow;
}

void PVAuthCodeTableViewCell::setAuthSecretObject(std::shared_ptr<PVAuthenticatorSecret> entry) {
  authSecretObject_ = std::move(entry);
  resetToDefaults();
  if (authSecretObject_) showEntry(*authSecretObject_);
  // Rounds down, not towards zero: 1999 ms gives second 1 and -1 ms gives second -1.
  const auto now = static_cast<std::int64_t>(
      std::floor(static_cast<double>(platform::Clock::current()->nowMilliseconds()) / 1000.0));
  drawCountdown(secondsLeft(now));
  if (authSecretObject_ && authSecretObject_->secret) drawCode(*authSecretObject_->secret, now);
}

void PVAuthCodeTableViewCell::resetToDefaults() {
  period = 30;
  digits = 6;
  algorithm = "SHA1";
  if (const auto icon = imageAuth.lock()) icon->setImage(nullptr);
  for (const auto& weak : {labelIssuer, labelNickName, labelCode})
    if (const auto label = weak.lock()) label->setText(std::nullopt);
}

void PVAuthCodeTableViewCell::showEntry(const PVAuthenticatorSecret& entry) {
  if (entry.issuer && !entry.issuer->empty()) {
    const auto icon = imageAuth.lock();
    // Icons are looked up by the issuer in lower case; with no such image the icon stays cleared.
    if (const auto image = ui::Image::named(lowercased(*entry.issuer)); icon && image) icon->setImage(image);
  }
  if (entry.timePeriod) period = *entry.timePeriod;
  if (entry.digits) digits = *entry.digits;
  if (entry.algorithm) algorithm = *entry.algorithm;
  if (const auto label = labelIssuer.lock(); label && entry.issuer) label->setText(entry.issuer);
  if (const auto label = labelNickName.lock(); label && entry.email) label->setText(entry.email);
}

// From 10 seconds up the code has its normal colour and is opaque. Below that, even seconds paint
// it red and dimmed, while odd ones only restore the opacity: counting down, 9 keeps the colour it
// had, 8 turns red and dim, 7 is red at full strength.
void PVAuthCodeTableViewCell::drawCountdown(std::int64_t left) {
  if (circularView) {
    circularView->showSecondsLeft(left, kRingWindow);
  }
  const auto code = labelCode.lock();
  if (!code) return;
  if (left >= kBlinkFrom) {
    code->setTextColor(UIColorExtension::fromHexString("0C9F77"));
    code->setAlpha(1.0);
  } else if (left % 2 == 1) {
    code->setAlpha(1.0);
  } else {
    code->setTextColor(ui::Color::red());
    code->setAlpha(kDimmedAlpha);
  }
}

void PVAuthCodeTableViewCell::drawCode(const std::string& entrySecret, std::int64_t unixSeconds) {
  secret = entrySecret;
  // Six digits such as 123456 show as 123 456, eight as 123 45678. Without a code the label is
  // emptied.
  auto code = OTPGenerator::totp(entrySecret, {algorithm, digits, period}, unixSeconds);
  if (const auto label = labelCode.lock())
    label->setText(code ? std::optional(code->insert(kCodeGroup, " ")) : std::nullopt);
}

}  // namespace keyvant
