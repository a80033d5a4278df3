/*
 * Shows a one-time code that is recomputed every second next to a ring of the seconds left.
 * loadView builds the sheet, and viewDidLoad adds the ring, settles which secret to use and, if
 * there is one, shows the first code and starts the repeating timer. Each tick goes through
 * showTOTP, which updates the title that copyCode later reads back. The timer ends when the sheet
 * disappears or is destroyed. A presenter that shows another user's code must set the secret and
 * otherUser before the view loads.
 */
#include "app/PVTOTPViewController.h"

#include <cmath>

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/Authenticator/PVAuthCodeTableViewCell.h"
#include "app/CircularProgressBar.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/ShowScanQRScreen.h"
#include "app/StringExtension.h"
#include "app/UIViewControllerExtension.h"
#include "app/UIViewExtension.h"
#include "app/Utils/Localized.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace keyvant {
namespace {

namespace ui = platform::ui;

constexpr double kSheetHeight = 360;
constexpr double kRingSide = 170;
constexpr double kInnerSide = 150;
constexpr double kMargin = 20;
constexpr double kSheetCornerRadius = 30;

}  // namespace

// Covers a sheet that is destroyed without having disappeared first, so the timer is invalidated
// either way.
PVTOTPViewController::~PVTOTPViewController() { stopRefresh(); }

void PVTOTPViewController::loadView() {
  ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  // The slide-in presentation gives the sheet's view the card's height.
  auto content = std::make_shared<ui::View>(ui::Rect{0, 0, width, kSheetHeight});
  content->setBackgroundColor(ui::Color::named("PVDefaultBG").value_or(ui::Color::white()));
  auto title = std::make_shared<ui::Label>(ui::Rect{kMargin, 16, width - 2 * kMargin, 24});
  auto subtitle = std::make_shared<ui::Label>(ui::Rect{kMargin, 42, width - 2 * kMargin, 36});
  subtitle->setNumberOfLines(0);
  auto ring = std::make_shared<ui::View>(ui::Rect{(width - kRingSide) / 2, 84, kRingSide, kRingSide});
  // (170 - 150) / 2 = 10 on each side, which centres the inner disc and the code button in the
  // ring and leaves a band of 10 for the progress bar to show in.
  const double inset = (kRingSide - kInnerSide) / 2;
  auto inner = std::make_shared<ui::View>(ui::Rect{inset, inset, kInnerSide, kInnerSide});
  inner->setBackgroundColor(ui::Color::white());
  auto code = std::make_shared<ui::Button>(ui::Rect{inset, inset, kInnerSide, kInnerSide});
  code->setAccessibilityIdentifier("buttonTOTP");
  code->addTarget(sharedAs<PVTOTPViewController>(), &PVTOTPViewController::copyCode,
                  ui::ControlEvent::touchUpInside);
  ring->addSubview(inner);
  // Added after the inner disc, so the code is drawn above its white background and takes the
  // touches.
  ring->addSubview(code);
  auto scanOption = std::make_shared<ui::View>(ui::Rect{kMargin, 270, width - 2 * kMargin, 44});
  auto scan = std::make_shared<ui::Button>(ui::Rect{0, 0, width - 2 * kMargin, 44});
  scan->setTitle(Localized::string("TOTP_scan_instead"));
  scan->addTarget(sharedAs<PVTOTPViewController>(), &PVTOTPViewController::showScanQR,
                  ui::ControlEvent::touchUpInside);
  scanOption->addSubview(scan);
  auto close = std::make_shared<ui::Button>(ui::Rect{width - kMargin - 44, 8, 44, 44});
  close->setTitle(Localized::string("Common_close"));
  close->setAccessibilityIdentifier("buttonClose");
  close->addTarget(sharedAs<PVTOTPViewController>(),
                   static_cast<void (PVTOTPViewController::*)(ui::Control&)>(&PVTOTPViewController::dismiss),
                   ui::ControlEvent::touchUpInside);
  for (const auto& child :
       std::initializer_list<std::shared_ptr<ui::View>>{title, subtitle, ring, scanOption, close}) {
    content->addSubview(child);
  }
  root->addSubview(content);
  registerOutlet("contentView", content);
  registerOutlet("buttonTOTP", code);
  registerOutlet("viewScanOption", scanOption);
  registerOutlet("labelTitle", title);
  registerOutlet("labelSubtitle", subtitle);
  registerOutlet("roundView1", ring);
  registerOutlet("roundView2", inner);
  // These pointers are weak and the view tree keeps the views alive, so the methods below lock
  // each one and skip it when it is gone.
  contentView = content;
  buttonTOTP = code;
  viewScanOption = scanOption;
  labelTitle = title;
  labelSubtitle = subtitle;
  roundView1 = ring;
  roundView2 = inner;
}

void PVTOTPViewController::viewDidLoad() {
  ui::ViewController::viewDidLoad();
  // The ring's bounds and the corner radii below are read from the views, so layout has to be
  // finished before them.
  view()->setNeedsLayout();
  view()->layoutIfNeeded();
  const auto ring = roundView1.lock();
  const auto inner = roundView2.lock();
  const auto code = buttonTOTP.lock();
  if (ring) {
    circularView = std::make_shared<CircularProgressBar>(ring->bounds());
    circularView->setAccessibilityIdentifier("Ring");
    ring->addSubview(circularView);
    // The progress bar was added last and would cover the disc and the code. Raising the disc
    // first and the code second restores the order: bar, disc, code.
    if (inner) ring->bringSubviewToFront(inner);
    if (code) ring->bringSubviewToFront(code);
  }
  if (const auto title = labelTitle.lock()) title->setText(Localized::string("TOTP_title"));
  if (const auto subtitle = labelSubtitle.lock()) subtitle->setText(Localized::string("TOTP_subtitle"));
  for (const auto& round : {ring, inner}) {
    // Half the height turns a square view into a circle: 85 for the ring of 170 and 75 for the
    // disc of 150.
    if (round) round->layer().cornerRadius = round->bounds().size.height / 2;
  }
  const auto current = PVUserHandler::shared()->getCurrentUser();
  if (const auto scanOption = viewScanOption.lock()) {
    // With no current user the condition is false, so the scan option stays visible.
    scanOption->setHidden(current && current->modePref == rawValue(MFAModes::ScanQR));
  }
  tap = std::make_shared<ui::TapGestureRecognizer>();
  // The recogniser covers the whole view, so it must not cancel the touches that the buttons
  // inside need for their own actions.
  tap->setCancelsTouchesInView(false);
  tap->addTarget(
      [weak = std::weak_ptr<PVTOTPViewController>(sharedAs<PVTOTPViewController>())](ui::GestureRecognizer&) {
        if (const auto sheet = weak.lock()) sheet->tapToDismiss();
      });
  view()->addGestureRecognizer(tap);
  // For the current account any secret set earlier is replaced by the account's own, and without
  // one the setup ends here with no code and no timer. With otherUser set, the presenter's secret
  // is used as it stands.
  if (!otherUser) {
    if (!current || !current->totpSecret) return;
    secret = *current->totpSecret;
  }
  // Without a secret there is no code to refresh.
  if (secret.empty()) return;
  // Called once directly because the first tick comes only after a full interval, 1.0 * 1000 =
  // 1000 milliseconds.
  showTOTP();
  timer = platform::Timer::scheduledTimer(
      std::chrono::milliseconds(static_cast<int>(kRefreshSeconds * 1000)), true,
      [weak = std::weak_ptr<PVTOTPViewController>(sharedAs<PVTOTPViewController>())](platform::Timer&) {
        if (const auto sheet = weak.lock()) sheet->showTOTP();
      });
}

void PVTOTPViewController::viewWillAppear(bool animated) {
  ui::ViewController::viewWillAppear(animated);
  if (const auto content = contentView.lock()) {
    UIViewExtension::roundCorners(*content, RectCorner::topRight, kSheetCornerRadius);
  }
}

void PVTOTPViewController::viewDidDisappear(bool animated) {
  ui::ViewController::viewDidDisappear(animated);
  stopRefresh();
}

// May run twice for one sheet, from viewDidDisappear and then the destructor; the reset makes the
// second call do nothing.
void PVTOTPViewController::stopRefresh() {
  if (timer) timer->invalidate();
  timer.reset();
}

double PVTOTPViewController::contentViewHeight() {
  const auto content = contentView.lock();
  // Falls back to the height loadView uses when the content view is not there, as before the view
  // has loaded.
  return content ? content->bounds().size.height : kSheetHeight;
}

void PVTOTPViewController::showTOTP() {
  const auto totp = AuthenticatorDataHandler::shared()->getTOTPCode(secret);
  // When no code can be made, the title and the ring stay as they were and codeShown_ is not set.
  if (!totp) return;
  std::string shown = *totp;
  // A six-digit code such as 123456 becomes "123 456". A text of three characters or fewer is left
  // alone, so it gains no trailing blank.
  if (shown.size() > 3) shown.insert(3, " ");
  if (const auto code = buttonTOTP.lock()) code->setTitle(shown);
  codeShown_ = true;
  // Whole seconds, rounded down: 1999 milliseconds count as second 1. The ring is thus set afresh
  // from the clock on each tick and does not drift if a tick comes late.
  const auto now = static_cast<std::int64_t>(
      std::floor(static_cast<double>(platform::Clock::current()->nowMilliseconds()) / 1000.0));
  if (circularView) circularView->showSecondsLeft(PVAuthCodeTableViewCell::secondsLeft(now), kWindowSeconds);
}

void PVTOTPViewController::copyCode() {
  // The storyboard's placeholder is no code to copy.
  const auto code = buttonTOTP.lock();
  const auto title = code ? code->title() : std::nullopt;
  if (!codeShown_ || !title) return;
  // Undoes the grouping from showTOTP, so "123 456" is copied as "123456".
  ui::Pasteboard::general().setString(StringExtension::removingSpaces(*title));
  UIViewControllerExtension::showToast(sharedAs<PVTOTPViewController>(), Localized::string("TOTP_copied"),
                                       true);
}

void PVTOTPViewController::showScanQR() {
  // The delegate is held weakly, so the tap does nothing once it is gone.
  if (const auto delegate = scanQRDelegate.lock())
    delegate->showScanQRScreen(sharedAs<PVTOTPViewController>());
}

// Passing a bool selects the inherited overload, so this is not a call to itself.
void PVTOTPViewController::dismiss(ui::Control&) { dismiss(true); }

void PVTOTPViewController::tapToDismiss() { dismiss(true); }

}  // namespace keyvant
