/*
 * Puts the QR scanner screen up under a simulated camera and checks what its delegate hears, when
 * the camera session runs and when the screen closes. A text reaches the scanner in two ways:
 * CaptureSession injects it, which needs a running session, or deliver calls the metadata callback
 * directly, which works even while the session is stopped. The camera permission lives in the
 * shared device profile, so it is set before a scanner is shown. One recorder serves a whole test,
 * however many scanners that test shows.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/PVAuthCodeScanQRViewController.h"
#include "app/ScanQRDelegate.h"
#include "platform/camera/CaptureSession.h"
#include "platform/camera/MachineReadableCodeObject.h"
#include "platform/camera/MetadataOutput.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Layer.h"
#include "platform/ui/ScreenDriver.h"
#include "tests/app/approval/ApprovalScreensFixture.h"

namespace approvaltest {
namespace {

using keyvant::PVAuthCodeScanQRViewController;
using platform::camera::MetadataObject;
using platform::camera::MetadataObjectType;
using platform::device::PermissionStatus;
using Objects = std::vector<std::shared_ptr<const MetadataObject>>;

// Hears the texts, and whether the scanner was still up when each came.
class RecordingScanDelegate : public keyvant::ScanQRDelegate {
 public:
  void didScanQRCodeWithSecret(const std::string& secret) override {
    texts.push_back(secret);
    // Sampled inside the callback, so the record tells whether the text was handed over before the
    // screen closed.
    scannerShownAtCall.push_back(isShown(scanner.lock()));
  }
  std::vector<std::string> texts;
  std::vector<bool> scannerShownAtCall;
  // Weak, so the recorder does not keep the screen alive. showScanner fills it in.
  std::weak_ptr<PVAuthCodeScanQRViewController> scanner;
};

// Something the camera saw that is no readable code.
class FaceObject final : public MetadataObject {
 public:
  // The type says qr although the class is not MachineReadableCodeObject, so a scanner that looked
  // at the type alone would take this for a code.
  FaceObject() : MetadataObject(MetadataObjectType::qr) {}
};

std::shared_ptr<const MetadataObject> code(MetadataObjectType type, const std::string& text) {
  return std::make_shared<platform::camera::MachineReadableCodeObject>(type, text);
}

class ScanQRScreenTest : public ApprovalScreensFixture {
 protected:
  // Gives each test a working, permitted camera to start from; a test that needs something else
  // calls allowCamera again before showScanner.
  ScanQRScreenTest() { allowCamera(PermissionStatus::authorized, true); }

  // Writes all three settings on each call, so leaving out hasCamera puts the camera back rather
  // than keeping the earlier value.
  static void allowCamera(PermissionStatus status, bool userAllows, bool hasCamera = true) {
    platform::device::DeviceProfile::update([&](platform::device::DeviceSettings& settings) {
      settings.camera.status = status;
      settings.camera.userAllows = userAllows;
      settings.hasCamera = hasCamera;
    });
  }
  std::shared_ptr<PVAuthCodeScanQRViewController> showScanner(bool withDelegate = true) {
    const auto scanner = show<PVAuthCodeScanQRViewController>(
        "PVAuthCodeScanQRViewController", [&](PVAuthCodeScanQRViewController& screen) {
          if (withDelegate) screen.delegate = delegate;
        });
    // The recorder is pointed at the scanner only once show has returned. A second call in the
    // same test moves it to the newer scanner.
    delegate->scanner = scanner;
    return scanner;
  }
  // Bypasses the session, so a test can hand over objects while the camera is stopped and see
  // whether the scanner itself turns them away.
  static void deliver(const std::shared_ptr<PVAuthCodeScanQRViewController>& scanner, const Objects& objects) {
    platform::camera::MetadataOutput output;
    scanner->metadataOutput(output, objects);
  }
  // Application is shared by the whole process, so the expected counts of 0 and 1 hold only if the
  // list is empty when a test begins.
  static std::size_t openedURLs() { return platform::ui::Application::shared().openedURLs().size(); }

  std::shared_ptr<RecordingScanDelegate> delegate = std::make_shared<RecordingScanDelegate>();
};

// What the camera permission leads to.
struct PermissionCase {
  // Becomes the last part of the test's name, so it must be unique in the table and made of
  // letters, digits or underscores.
  const char* name;
  PermissionStatus status;
  // The answer at the prompt. The two notDetermined rows have the same input apart from this.
  bool userAllows;
  bool hasCamera;
  bool staysOpen;
  // Both signs together: the toast and the jump to the system settings.
  bool explains;
  bool running;
};

class ScannerPermissionTest : public ScanQRScreenTest, public ::testing::WithParamInterface<PermissionCase> {};

// An answer of no at the prompt closes the screen silently, while an earlier denial closes it with
// a toast and opens the settings. A restricted or missing camera alone keeps the screen open with
// the session stopped.
TEST_P(ScannerPermissionTest, ClosesOnlyWhenTheCameraIsRefused) {
  const auto& row = GetParam();
  allowCamera(row.status, row.userAllows, row.hasCamera);
  const auto scanner = showScanner();
  ASSERT_TRUE(scanner);
  if (!row.staysOpen) {
    EXPECT_TRUE(pumpUntil([&] { return !isShown(scanner); }));
  }
  // A row that stays open has no event to wait for, so this is what gives an unwanted close the
  // time to happen.
  settle();
  EXPECT_EQ(isShown(scanner), row.staysOpen);
  // The whole list is compared, so a toast in a row that should stay silent, such as
  // RefusedAtThePrompt, fails as well.
  EXPECT_EQ(toastTexts(), row.explains ? std::vector<std::string>{"Please allow us to use your camera"}
                                       : std::vector<std::string>{});
  EXPECT_EQ(openedURLs(), row.explains ? 1u : 0u);
  if (row.explains) {
    EXPECT_EQ(platform::ui::Application::shared().openedURLs().front().absoluteString(),
              platform::ui::Application::kOpenSettingsURLString);
  }
  EXPECT_EQ(scanner->session()->isRunning(), row.running);
  EXPECT_TRUE(delegate->texts.empty());
}

// Each row gives status, userAllows and hasCamera, then staysOpen, explains and running.
// DeniedBefore reads denied, false, true, then false, true, false: the screen closes, one toast
// and one opened URL are seen, and the session is stopped.
INSTANTIATE_TEST_SUITE_P(
    Permissions, ScannerPermissionTest,
    ::testing::Values(PermissionCase{"Authorized", PermissionStatus::authorized, true, true, true, false, true},
                      // Without the permission the camera gives no input.
                      PermissionCase{"Restricted", PermissionStatus::restricted, false, true, true, false, false},
                      PermissionCase{"GrantedAtThePrompt", PermissionStatus::notDetermined, true, true, true, false,
                                     true},
                      // The session starts before the answer comes and stops as the screen goes.
                      PermissionCase{"RefusedAtThePrompt", PermissionStatus::notDetermined, false, true, false,
                                     false, false},
                      PermissionCase{"DeniedBefore", PermissionStatus::denied, false, true, false, true, false},
                      PermissionCase{"NoCameraAuthorized", PermissionStatus::authorized, true, false, true, false,
                                     false},
                      PermissionCase{"NoCameraDenied", PermissionStatus::denied, false, false, false, true,
                                     false}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScanQRScreenTest, TheFirstCodeSeenGoesToTheDelegateOnceAsReadThenTheScannerCloses) {
  const auto scanner = showScanner();
  // The result counts the sessions that saw the code: 1 here, 0 once the scanner has stopped. The
  // spaces at both ends show that the text is passed on untrimmed.
  ASSERT_EQ(platform::camera::CaptureSession::injectScannedQRCode(" otpauth://totp/A?secret=X&b=c "), 1u);
  ASSERT_TRUE(pumpUntil([&] { return !isShown(scanner); }));
  EXPECT_EQ(delegate->texts, std::vector<std::string>{" otpauth://totp/A?secret=X&b=c "});
  EXPECT_EQ(delegate->scannerShownAtCall, std::vector<bool>{true});
  EXPECT_FALSE(scanner->session()->isRunning());
  // A stopped session sees nothing more.
  EXPECT_EQ(platform::camera::CaptureSession::injectScannedQRCode("again"), 0u);
  settle();
  EXPECT_EQ(delegate->texts.size(), 1u);
}

// The scanner itself stops its camera when anything comes over it or the app leaves the front, and
// takes nothing the camera delivers meanwhile; back in front it reads again.
TEST_F(ScanQRScreenTest, TheCameraRunsOnlyWhileTheScannerIsInFront) {
  const auto scanner = showScanner();
  auto& application = platform::ui::Application::shared();
  const auto card = std::make_shared<platform::ui::ViewController>();
  card->setModalPresentationStyle(platform::ui::ModalPresentationStyle::overFullScreen);
  scanner->present(card, true);
  drainMain();
  EXPECT_FALSE(scanner->session()->isRunning()) << "under a card";
  // Nothing is checked yet. Had this text or the one sent in the background been taken, the empty
  // list expected further down would not hold.
  deliver(scanner, {code(MetadataObjectType::qr, "under the card")});
  card->dismiss(true);
  drainMain();
  EXPECT_TRUE(scanner->session()->isRunning()) << "the card gone";
  application.enterBackground();
  EXPECT_FALSE(scanner->session()->isRunning()) << "in the background";
  deliver(scanner, {code(MetadataObjectType::qr, "in the background")});
  application.enterForeground();
  EXPECT_TRUE(scanner->session()->isRunning()) << "back in front";
  EXPECT_TRUE(delegate->texts.empty());
  EXPECT_TRUE(isShown(scanner));
  // The same scanner now takes a code, so the ones it turned away did not use up its single
  // reading.
  deliver(scanner, {code(MetadataObjectType::qr, "in front")});
  EXPECT_EQ(delegate->texts, std::vector<std::string>{"in front"});
}

TEST_F(ScanQRScreenTest, OnlyTheFirstOfSeveralObjectsCounts) {
  const auto scanner = showScanner();
  deliver(scanner, {code(MetadataObjectType::qr, "first"), code(MetadataObjectType::qr, "second")});
  // Checked before settle, so the delegate has to be called within the delivery itself; only the
  // closing may come later.
  EXPECT_EQ(delegate->texts, std::vector<std::string>{"first"});
  settle();
  EXPECT_FALSE(isShown(scanner));
}

TEST_F(ScanQRScreenTest, WhatIsNoQRCodeStopsTheCameraAndLeavesTheScreenOpen) {
  // Three deliveries without a usable first object: nothing at all, a barcode with a QR code
  // behind it, and an object of the wrong class. The QR code behind the barcode must not be
  // reached.
  for (const auto& objects : {Objects{}, Objects{code(MetadataObjectType::ean13, "4006381333931"),
                                                 code(MetadataObjectType::qr, "behind")},
                              Objects{std::make_shared<FaceObject>()}}) {
    // A new scanner for each delivery, because the one before has stopped its camera.
    const auto scanner = showScanner();
    ASSERT_TRUE(scanner->session()->isRunning());
    deliver(scanner, objects);
    settle();
    EXPECT_FALSE(scanner->session()->isRunning());
    EXPECT_TRUE(isShown(scanner));
  }
  EXPECT_TRUE(delegate->texts.empty());
}

// The scanner has nobody to hand the text to and must still go through its normal closing.
TEST_F(ScanQRScreenTest, WithoutADelegateACodeOnlyClosesTheScanner) {
  const auto scanner = showScanner(false);
  deliver(scanner, {code(MetadataObjectType::qr, "text")});
  EXPECT_TRUE(pumpUntil([&] { return !isShown(scanner); }));
  EXPECT_TRUE(delegate->texts.empty());
}

// The viewfinder frame shows on the scanner; only the indicator and the close button are lifted
// above the camera preview.
TEST_F(ScanQRScreenTest, TheViewfinderFrameShowsUnderTheControls) {
  const auto scanner = showScanner();
  // The cast gives null for a view of another class, so the assertion below covers both a missing
  // outlet and one that is no image view.
  const auto frame = std::dynamic_pointer_cast<platform::ui::ImageView>(
      platform::ui::ScreenDriver().find(platform::ui::ViewQuery::outlet("square")));
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame, scanner->square());
  ASSERT_TRUE(frame->image());
  EXPECT_EQ(frame->image()->name(), "qrscan_frame");
  EXPECT_EQ(frame->layer().zPosition, 0);
  const auto close = platform::ui::ScreenDriver().find(platform::ui::ViewQuery::outlet("buttonClose"));
  ASSERT_TRUE(close);
  EXPECT_EQ(close->layer().zPosition, 4);
}

TEST_F(ScanQRScreenTest, CloseLeavesWithoutACode) {
  const auto scanner = showScanner();
  // The tap goes through the screen driver instead of calling the screen's close method, so the
  // button's own wiring is tested too.
  ASSERT_TRUE(platform::ui::ScreenDriver().tap(scanner->outlet("buttonClose")));
  EXPECT_TRUE(pumpUntil([&] { return !isShown(scanner); }));
  settle();
  EXPECT_TRUE(delegate->texts.empty());
}

}  // namespace
}  // namespace approvaltest
