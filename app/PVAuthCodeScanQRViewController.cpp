/*
 * Joins a camera session, a QR output and a preview layer, and runs the session by the state of
 * the screen. viewDidLoad calls addScanner once; frontDidChange then starts and stops the session,
 * and metadataOutput ends it with the first delivery it accepts. The flags cameraReady_ and
 * delivered_ decide whether frontDidChange may act at all. checkCameraStatus asks for access to
 * the camera where that is undecided or denied, and a refusal closes the screen.
 */
#include "app/PVAuthCodeScanQRViewController.h"

#include "app/ScanQRDelegate.h"
#include "app/UIViewControllerExtension.h"
#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/camera/MetadataOutput.h"
#include "platform/foundation/Console.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace keyvant {
namespace {

using ScannerScreen = PVAuthCodeScanQRViewController;
using platform::camera::MediaType;

// Above the camera preview, which comes later.
constexpr double kAbovePreview = 4;
// The viewfinder frame around the spot where codes are read.
constexpr double kFrameSide = 240;

// Moves the work to the main queue, since the answer about access need not arrive there, and does
// nothing if the screen has gone meanwhile. With `explain` the message and the settings come
// before the closing, as both are given the screen.
void dismissLater(const std::weak_ptr<ScannerScreen>& weak, bool explain) {
  platform::DispatchQueue::main()->async([weak, explain] {
    const auto screen = weak.lock();
    if (!screen) return;
    if (explain) {
      UIViewControllerExtension::showToast(screen, "Please allow us to use your camera", false);
      UIViewControllerExtension::openAppSettings(screen);
    }
    UIViewControllerExtension::closeScreen(screen, true);
  });
}

}  // namespace

void PVAuthCodeScanQRViewController::loadView() {
  platform::ui::ViewController::loadView();
  const auto root = view();
  const double width = root->bounds().size.width;
  auto indicator = std::make_shared<platform::ui::Label>(platform::ui::Rect{{40, 120}, {width - 80, 30}});
  indicator->setText("Point the camera at a QR code");
  auto close = std::make_shared<platform::ui::Button>(platform::ui::Rect{{width - 64, 40}, {44, 44}});
  close->setTitle("Close");
  close->addTarget(sharedAs<ScannerScreen>(), &ScannerScreen::close, platform::ui::ControlEvent::touchUpInside);
  // Centred across the root: a width of 390 gives x 75 and leaves 75 on the right.
  auto frame = std::make_shared<platform::ui::ImageView>(
      platform::ui::Rect{{(width - kFrameSide) / 2, 170}, {kFrameSide, kFrameSide}});
  frame->setImage(platform::ui::Image::named("qrscan_frame"));
  root->addSubview(frame);
  root->addSubview(indicator);
  root->addSubview(close);
  registerOutlet("labelYellowIndicator", indicator);
  registerOutlet("buttonClose", close);
  registerOutlet("square", frame);
  square_ = frame;
  labelYellowIndicator_ = indicator;
  buttonClose_ = close;
}

void PVAuthCodeScanQRViewController::viewDidLoad() {
  platform::ui::ViewController::viewDidLoad();
  const auto close = buttonClose_.lock();
  const auto indicator = labelYellowIndicator_.lock();
  // Layers with equal zPosition are drawn in the order they were added. addScanner adds the
  // preview after these views, so without the raised value it would cover the button and the
  // label.
  if (close) close->layer().zPosition = kAbovePreview;
  if (indicator) {
    indicator->layer().zPosition = kAbovePreview;
    indicator->layer().borderColor = platform::ui::Color::rgba(1, 1, 0);
    indicator->layer().borderWidth = 1;
  }
  addScanner();
}

void PVAuthCodeScanQRViewController::addScanner() {
  std::optional<platform::Error> error;
  const auto input = platform::camera::CaptureDeviceInput::make(
      platform::camera::CaptureDevice::defaultDevice(MediaType::video), &error);
  // Without an input the method ends before cameraReady_ is set, so frontDidChange never starts
  // the session. Access is still asked for, as its lack may be the cause.
  if (!input) {
    platform::Console::log("Camera input failed: " + error.value_or(platform::Error()).description());
    return checkCameraStatus();
  }
  session_->addInput(input);
  const auto output = std::make_shared<platform::camera::MetadataOutput>();
  // The output joins the session before its code types are set, because a capture output offers
  // its types only once it is connected to an input.
  session_->addOutput(output);
  // Deliveries come on the main queue, so metadataOutput can use the flags and the views without a
  // lock.
  output->setMetadataObjectsDelegate(sharedAs<ScannerScreen>(), platform::DispatchQueue::main());
  output->setMetadataObjectTypes({platform::camera::MetadataObjectType::qr});
  // Replaces the unconnected layer the field starts with; a caller that took video() before this
  // holds the old one.
  video_ = std::make_shared<platform::camera::CaptureVideoPreviewLayer>(session_);
  video_->videoGravity = platform::camera::VideoGravity::resizeAspectFill;
  video_->frame = view()->bounds();
  view()->layer().addSublayer(video_);
  // Asked even though the input was made: access may still be undecided at this point.
  checkCameraStatus();
  // Loaded on its way in: the camera runs once the screen shows, in frontDidChange.
  cameraReady_ = true;
}

void PVAuthCodeScanQRViewController::frontDidChange(bool inFront) {
  // Keeps the session from starting before it is set up and from starting again after a delivery,
  // however often the screen comes back to the front.
  if (!cameraReady_ || delivered_) return;
  if (inFront) {
    session_->startRunning();
  } else {
    session_->stopRunning();
  }
}

void PVAuthCodeScanQRViewController::checkCameraStatus() {
  using platform::camera::AuthorizationStatus;
  const auto status = platform::camera::CaptureDevice::authorizationStatus(MediaType::video);
  if (status != AuthorizationStatus::notDetermined && status != AuthorizationStatus::denied) return;
  // Read before the request, since after a refusal the status would be denied in either case.
  // Someone who refuses for the first time just sees the screen close; someone who had refused
  // earlier also gets the message and the settings.
  const bool deniedBefore = status == AuthorizationStatus::denied;
  platform::camera::CaptureDevice::requestAccess(
      MediaType::video, [weak = std::weak_ptr<ScannerScreen>(sharedAs<ScannerScreen>()), deniedBefore](bool granted) {
        const std::string media = platform::camera::mediaTypeName(MediaType::video);
        platform::Console::log((granted ? "Granted access to " : "Denied access to ") + media);
        if (!granted) dismissLater(weak, deniedBefore);
      });
}

void PVAuthCodeScanQRViewController::metadataOutput(
    platform::camera::MetadataOutput&,
    const std::vector<std::shared_ptr<const platform::camera::MetadataObject>>& metadataObjects) {
  // Seen as something came over the screen: the person did not show it to this screen.
  if (delivered_ || !isInFront()) return;
  // Set before anything else, so that a delivery already waiting in the queue is dropped and
  // frontDidChange cannot restart the camera.
  delivered_ = true;
  session_->stopRunning();
  if (metadataObjects.empty()) return;
  // Only the first object counts; with two codes in view the second is ignored.
  const auto code =
      std::dynamic_pointer_cast<const platform::camera::MachineReadableCodeObject>(metadataObjects.front());
  if (!code || code->type() != platform::camera::MetadataObjectType::qr) return;
  // The delegate hears of the code before the screen starts to close. A code without readable text
  // arrives as an empty string.
  if (delegate) delegate->didScanQRCodeWithSecret(code->stringValue().value_or(""));
  UIViewControllerExtension::closeScreen(sharedAs<PVAuthCodeScanQRViewController>(), true);
}

void PVAuthCodeScanQRViewController::close() { dismiss(true); }

}  // namespace keyvant
