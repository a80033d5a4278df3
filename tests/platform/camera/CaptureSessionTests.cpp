/*
 * Follows a code from the camera to a scanner screen's delegate. An injected code goes to the
 * running sessions, is filtered by the types chosen on the output, and is then queued for the
 * delegate, so nothing arrives until the main queue runs. Injection is static and finds the
 * sessions by itself; a test therefore builds its Scanner first, injects, runs the main queue and
 * only then looks at what the delegate recorded. The fixture must have authorized the camera
 * before a Scanner is built, because the Scanner makes its input while being constructed.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/camera/MetadataOutput.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/ui/Application.h"
#include "tests/support/PlatformFixture.h"

using platform::camera::AuthorizationStatus;
using platform::camera::CaptureDevice;
using platform::camera::CaptureDeviceInput;
using platform::camera::CaptureSession;
using platform::camera::MachineReadableCodeObject;
using platform::camera::MediaType;
using platform::camera::MetadataObject;
using platform::camera::MetadataObjectType;
using platform::camera::MetadataOutput;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;

namespace {

// A scanner screen's side: what reached it, read as the screen reads it, and on which thread.
class ScannerDelegate : public platform::camera::MetadataOutputObjectsDelegate {
 public:
  // Adds one entry per call, so the outer size counts deliveries and each inner list shows which
  // codes came together.
  void metadataOutput(MetadataOutput&,
                      const std::vector<std::shared_ptr<const MetadataObject>>& objects) override {
    std::vector<std::string> texts;
    for (const auto& object : objects) {
      // The cast gives null for an object that is not a machine-readable code. Such objects and
      // codes of other types become "<other>", so a type that slips through the filter shows up in
      // the comparison.
      const auto code = std::dynamic_pointer_cast<const MachineReadableCodeObject>(object);
      texts.push_back(code && code->type() == MetadataObjectType::qr
                          ? code->stringValue().value_or("<no text>")
                          : "<other>");
    }
    deliveries.push_back(texts);
    // One delivery off the main thread leaves this false for good. It is also true when nothing
    // was delivered, so it means something only beside a check of deliveries.
    onMainThread = onMainThread && platform::DispatchQueue::isMainThread();
  }

  std::vector<std::vector<std::string>> deliveries;
  bool onMainThread = true;
};

// A session set up the way the scanner screen sets one up.
struct Scanner {
  std::shared_ptr<CaptureSession> session = CaptureSession::make();
  std::shared_ptr<MetadataOutput> output = std::make_shared<MetadataOutput>();
  std::shared_ptr<ScannerDelegate> delegate = std::make_shared<ScannerDelegate>();

  // Starts the session last, once input, output, delegate and types are all in place.
  Scanner() {
    session->addInput(CaptureDeviceInput::make(CaptureDevice::defaultDevice(MediaType::video)));
    session->addOutput(output);
    output->setMetadataObjectsDelegate(delegate, platform::DispatchQueue::main());
    output->setMetadataObjectTypes({MetadataObjectType::qr});
    session->startRunning();
  }
};

class DeviceCameraCapture : public testsupport::PlatformFixture {
 protected:
  // The order matters: a reset after the update would drop the authorization again.
  DeviceCameraCapture() {
    DeviceProfile::reset();
    DeviceProfile::update([](DeviceSettings& d) { d.camera.status = AuthorizationStatus::authorized; });
  }
  // The application is shared too, and the app_in_background case leaves it in the background.
  ~DeviceCameraCapture() override {
    platform::ui::Application::shared().reset();
    DeviceProfile::reset();
  }
};

TEST_F(DeviceCameraCapture, AScannedQRTextReachesTheDelegateUnchangedOnItsQueue) {
  Scanner scanner;
  const std::string text = "otpauth://totp/Kelo:ann@example.com?secret=JBFHX9CSUMMI2IFV&issuer=Kelo";

  EXPECT_EQ(CaptureSession::injectScannedQRCode(text), 1U);

  // Injection runs on the main thread, yet the delegate is not called from inside it.
  EXPECT_TRUE(scanner.delegate->deliveries.empty()) << "delivered before the main queue ran";
  pumpUntil([&] { return !scanner.delegate->deliveries.empty(); });
  EXPECT_EQ(scanner.delegate->deliveries, (std::vector<std::vector<std::string>>{{text}}));
  EXPECT_TRUE(scanner.delegate->onMainThread);
}

TEST_F(DeviceCameraCapture, CodesSeenTogetherArriveTogetherInOrder) {
  Scanner scanner;

  // One call carries three objects. The output asked for qr only, so the ean13 code is dropped,
  // while the QR code without text stays, leaving one delivery of two entries.
  CaptureSession::injectMetadataObjects(
      {std::make_shared<MachineReadableCodeObject>(MetadataObjectType::qr, "first"),
       std::make_shared<MachineReadableCodeObject>(MetadataObjectType::ean13, "4006381333931"),
       std::make_shared<MachineReadableCodeObject>(MetadataObjectType::qr, std::nullopt)});
  drainMain();

  EXPECT_EQ(scanner.delegate->deliveries, (std::vector<std::vector<std::string>>{{"first", "<no text>"}}));
}

struct BlindCase {
  const char* name;
  // Takes the Scanner by reference because a case may replace its session, not just call it.
  std::function<void(Scanner&)> change;
};

void PrintTo(const BlindCase& param, std::ostream* out) { *out << param.name; }

class DeviceCameraCaptureMissed : public DeviceCameraCapture,
                                  public ::testing::WithParamInterface<BlindCase> {};

TEST_P(DeviceCameraCaptureMissed, NothingReachesTheDelegate) {
  Scanner scanner;
  GetParam().change(scanner);

  CaptureSession::injectScannedQRCode("kuid=42&code=abc&url=https://accounts.kelo.test");
  // Without this the list would be empty even for a working scanner, since deliveries wait on the
  // main queue.
  drainMain();

  EXPECT_TRUE(scanner.delegate->deliveries.empty());
}

// Each row takes away one condition for delivery from a scanner that is otherwise complete and
// running.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceCameraCaptureMissed,
    ::testing::Values(BlindCase{"session_stopped", [](Scanner& s) { s.session->stopRunning(); }},
                      BlindCase{"camera_permission_withdrawn",
                                [](Scanner&) {
                                  // Withdrawn after the session has started, so having been
                                  // authorized when the input was made is not enough.
                                  DeviceProfile::update([](DeviceSettings& d) {
                                    d.camera.status = AuthorizationStatus::denied;
                                  });
                                }},
                      BlindCase{
                          "other_code_types_only",
                          [](Scanner& s) { s.output->setMetadataObjectTypes({MetadataObjectType::ean13}); }},
                      BlindCase{"no_types_chosen", [](Scanner& s) { s.output->setMetadataObjectTypes({}); }},
                      // The phone interrupts the camera of an app in the background.
                      BlindCase{"app_in_background",
                                [](Scanner&) { platform::ui::Application::shared().enterBackground(); }},
                      BlindCase{"session_without_input",
                                [](Scanner& s) {
                                  // The old session is stopped and let go first, so the code could
                                  // reach the shared output only through the new session, which
                                  // has no input.
                                  s.session->stopRunning();
                                  s.session = CaptureSession::make();
                                  s.session->addOutput(s.output);
                                  s.session->startRunning();
                                }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceCameraCapture, AGoneDelegateOrSessionIsSkipped) {
  Scanner kept;
  Scanner closed;
  closed.delegate.reset();
  { Scanner dropped; }

  // Two, not three: kept and closed still have running sessions, while the session of dropped
  // ended with its scope. A missing delegate does not lower the count, which is taken before
  // delivery.
  EXPECT_EQ(CaptureSession::injectScannedQRCode("code"), 2U);
  drainMain();

  EXPECT_EQ(kept.delegate->deliveries.size(), 1U);
}

TEST_F(DeviceCameraCapture, ASessionStartedAgainSeesEachCodeOnce) {
  Scanner scanner;
  scanner.session->stopRunning();
  scanner.session->startRunning();
  // Starting a session that already runs must not enter it twice, or the count would be 2 and the
  // code would be delivered twice.
  scanner.session->startRunning();

  EXPECT_EQ(CaptureSession::injectScannedQRCode("code"), 1U);
  drainMain();

  EXPECT_EQ(scanner.delegate->deliveries.size(), 1U);
}

}  // namespace
