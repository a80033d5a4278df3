#pragma once

#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/MetadataObject.h"
#include "platform/camera/MetadataOutput.h"

namespace platform::camera {

// Connects a camera input to outputs while it runs. There is no picture: tests and the device
// shell put codes in front of every running camera instead. Safe from any thread.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
 public:
  struct PrivateTag {
    explicit PrivateTag() = default;
  };
  static std::shared_ptr<CaptureSession> make();
  explicit CaptureSession(PrivateTag) {}

  void addInput(std::shared_ptr<CaptureDeviceInput> input);
  void addOutput(std::shared_ptr<MetadataOutput> output);

  void startRunning();
  void stopRunning();
  bool isRunning() const;

  // Shows `objects` to every running session that has an input while the user allows the camera
  // and the app is not in the background; returns how many sessions saw them.
  static std::size_t injectMetadataObjects(const std::vector<std::shared_ptr<const MetadataObject>>& objects);
  // One QR code whose text is `text`.
  static std::size_t injectScannedQRCode(std::string text);

 private:
  // The outputs to show a picture to, or none when this session cannot see.
  std::vector<std::shared_ptr<MetadataOutput>> seeingOutputs() const;

  mutable std::mutex mutex_;
  std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
  std::vector<std::shared_ptr<MetadataOutput>> outputs_;
  bool running_ = false;
};

}  // namespace platform::camera
