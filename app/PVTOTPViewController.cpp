#include "app/PVTOTPViewController.h"

#include "app/Authenticator/AuthenticatorDataHandler.h"
#include "app/MultiUserUtil/MFAModes.h"
#include "app/MultiUserUtil/PVUser.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "app/ShowScanQRScreen.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

constexpr double kSheetHeight = 280;

}  // namespace

void PVTOTPViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  auto code = std::make_shared<platform::ui::Label>(platform::ui::Rect{{20, 40}, {width - 40, 60}});
  auto scan = std::make_shared<platform::ui::Button>(platform::ui::Rect{{20, 140}, {width - 40, 44}});
  scan->setTitle("Scan QR code instead");
  scan->addTarget(sharedAs<PVTOTPViewController>(), &PVTOTPViewController::scanQR,
                  platform::ui::ControlEvent::touchUpInside);
  root->addSubview(code);
  root->addSubview(scan);
  registerOutlet("labelCode", code);
  registerOutlet("buttonScanQR", scan);
  labelCode_ = code;
  buttonScanQR_ = scan;
}

void PVTOTPViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  const auto current = PVUserHandler::shared()->getCurrentUser();
  const auto shownSecret = otherUser ? secret : (current ? current->totpSecret.value_or("") : "");
  if (const auto code = labelCode_.lock()) {
    code->setText(AuthenticatorDataHandler::shared()->getTOTPCode(shownSecret).value_or(""));
  }
  if (const auto scan = buttonScanQR_.lock()) {
    scan->setHidden(current && current->modePref == rawValue(MFAModes::ScanQR));
  }
}

double PVTOTPViewController::contentViewHeight() { return kSheetHeight; }

void PVTOTPViewController::scanQR() {
  if (const auto delegate = scanQRDelegate.lock()) delegate->showScanQRScreen(sharedAs<PVTOTPViewController>());
}

}  // namespace keyvant
