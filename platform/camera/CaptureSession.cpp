/*
 * Keeps the inputs and outputs of each session and carries injected objects to them. Starting a
 * session enters it in a process-wide weak list; an injection checks the permission and the app's
 * state, takes the living sessions from that list, asks each for its outputs and passes the
 * objects on. A session's mutex guards its members and the list has a guard of its own; neither is
 * held while an output is called.
 */
#include "platform/camera/CaptureSession.h"

#include <algorithm>
#include <utility>

#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/foundation/Guarded.h"
#include "platform/ui/Application.h"

namespace platform::camera {
namespace {

// The sessions that have been started, held weakly: the camera only reports to running ones.
Guarded<std::vector<std::weak_ptr<CaptureSession>>>& startedSessions() {
  static Guarded<std::vector<std::weak_ptr<CaptureSession>>> sessions;
  return sessions;
}

}  // namespace

std::shared_ptr<CaptureSession> CaptureSession::make() {
  return std::make_shared<CaptureSession>(PrivateTag{});
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
  if (!input) return;
  std::lock_guard lock(mutex_);
  inputs_.push_back(std::move(input));
}

void CaptureSession::addOutput(std::shared_ptr<MetadataOutput> output) {
  if (!output) return;
  std::lock_guard lock(mutex_);
  outputs_.push_back(std::move(output));
}

void CaptureSession::startRunning() {
  {
    std::lock_guard lock(mutex_);
    if (running_) return;
    running_ = true;
  }
  startedSessions().with([this](auto& sessions) {
    // Stopping leaves a session's entry in the list, so a restart first removes the old one;
    // otherwise each object would reach its outputs twice. Expired entries are dropped in the same
    // pass.
    std::erase_if(sessions, [this](const auto& each) { return each.expired() || each.lock().get() == this; });
    sessions.push_back(weak_from_this());
  });
}

void CaptureSession::stopRunning() {
  std::lock_guard lock(mutex_);
  running_ = false;
}

bool CaptureSession::isRunning() const {
  std::lock_guard lock(mutex_);
  return running_;
}

std::vector<std::shared_ptr<MetadataOutput>> CaptureSession::seeingOutputs() const {
  std::lock_guard lock(mutex_);
  if (!running_ || inputs_.empty()) return {};
  // A copy, so the caller can use the outputs after the lock is released.
  return outputs_;
}

std::size_t CaptureSession::injectMetadataObjects(
    const std::vector<std::shared_ptr<const MetadataObject>>& objects) {
  if (CaptureDevice::authorizationStatus(MediaType::video) != AuthorizationStatus::authorized) return 0;
  // The phone interrupts the camera of an app in the background until it comes back.
  if (ui::Application::shared().applicationState() == ui::ApplicationState::background) return 0;
  // The strong references keep these sessions alive through the loop below, after the list's guard
  // is released.
  const auto sessions = startedSessions().with([](auto& all) {
    std::vector<std::shared_ptr<CaptureSession>> alive;
    for (const auto& each : all) {
      if (auto session = each.lock()) alive.push_back(std::move(session));
    }
    return alive;
  });
  std::size_t seen = 0;
  for (const auto& session : sessions) {
    const auto outputs = session->seeingOutputs();
    if (outputs.empty()) continue;
    // Counts a session with at least one output, even if the chosen types there filter out all the
    // objects.
    ++seen;
    for (const auto& output : outputs) output->captureOutput(objects);
  }
  return seen;
}

std::size_t CaptureSession::injectScannedQRCode(std::string text) {
  return injectMetadataObjects(
      {std::make_shared<const MachineReadableCodeObject>(MetadataObjectType::qr, std::move(text))});
}

}  // namespace platform::camera
