#pragma once

#include <memory>
#include <utility>

#include "platform/camera/CaptureSession.h"
#include "platform/ui/Layer.h"

namespace platform::camera {

enum class VideoGravity { resizeAspect, resizeAspectFill, resize };

// The layer that shows what a session's camera sees; without a session it shows nothing.
class CaptureVideoPreviewLayer : public ui::Layer {
 public:
  CaptureVideoPreviewLayer() = default;
  explicit CaptureVideoPreviewLayer(std::shared_ptr<CaptureSession> session) : session_(std::move(session)) {}

  const std::shared_ptr<CaptureSession>& session() const { return session_; }

  VideoGravity videoGravity = VideoGravity::resizeAspect;

 private:
  std::shared_ptr<CaptureSession> session_;
};

}  // namespace platform::camera
