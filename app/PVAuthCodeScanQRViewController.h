#pragma once

#include <memory>
#include <vector>

#include "platform/camera/CaptureSession.h"
#include "platform/camera/CaptureVideoPreviewLayer.h"
#include "platform/camera/MetadataOutputObjectsDelegate.h"
#include "platform/ui/ViewController.h"

namespace platform::ui {
class Button;
class ImageView;
class Label;
}  // namespace platform::ui

namespace keyvant {

class ScanQRDelegate;

// The camera screen that reads one QR code and hands its text, as read, to its delegate before
// it closes. The session stops at the first delivery, whatever it holds, and runs only while the
// screen is in front: what the camera sees while something covers the screen or the app is away
// is for no one.
class PVAuthCodeScanQRViewController : public platform::ui::ViewController,
                                       public platform::camera::MetadataOutputObjectsDelegate {
 public:
  // Set by the opener before presentation.
  std::shared_ptr<ScanQRDelegate> delegate;

  void loadView() override;
  void viewDidLoad() override;
  void frontDidChange(bool inFront) override;

  // Main queue.
  void metadataOutput(platform::camera::MetadataOutput& output,
                      const std::vector<std::shared_ptr<const platform::camera::MetadataObject>>& metadataObjects) override;
  void close();

  std::shared_ptr<platform::ui::ImageView> square() const { return square_.lock(); }
  const std::shared_ptr<platform::camera::CaptureSession>& session() const { return session_; }
  const std::shared_ptr<platform::camera::CaptureVideoPreviewLayer>& video() const { return video_; }

 private:
  void addScanner();
  void checkCameraStatus();

  std::weak_ptr<platform::ui::Label> labelYellowIndicator_;
  std::weak_ptr<platform::ui::Button> buttonClose_;
  // The viewfinder frame: artwork only.
  std::weak_ptr<platform::ui::ImageView> square_;
  std::shared_ptr<platform::camera::CaptureVideoPreviewLayer> video_ =
      std::make_shared<platform::camera::CaptureVideoPreviewLayer>();
  std::shared_ptr<platform::camera::CaptureSession> session_ = platform::camera::CaptureSession::make();
  // The camera is set up to read codes.
  bool cameraReady_ = false;
  // A delivery came: the session never runs again.
  bool delivered_ = false;
};

}  // namespace keyvant
