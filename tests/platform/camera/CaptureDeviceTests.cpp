/*
 * Checks how camera permission shapes what a caller gets: the answer to an access request, the
 * thread it arrives on, the status left behind, and whether an input can be made. The permission
 * lives in the process-wide DeviceProfile, so a test writes it first and then calls CaptureDevice
 * or CaptureDeviceInput, which read it without being handed it. The fixture resets that profile
 * around each test. The two parameterized suites keep their expectations in table rows, and their
 * bodies compare the outcome with the row.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <optional>
#include <ostream>
#include <string>

#include "platform/camera/CaptureDevice.h"
#include "platform/camera/CaptureDeviceInput.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/DispatchQueue.h"
#include "tests/support/PlatformFixture.h"

using platform::Error;
using platform::camera::AuthorizationStatus;
using platform::camera::CaptureDevice;
using platform::camera::CaptureDeviceInput;
using platform::camera::MediaType;
using platform::device::DeviceProfile;
using platform::device::DeviceSettings;

namespace {

class DeviceCamera : public testsupport::PlatformFixture {
 protected:
  // Reset on entry so settings left by an earlier test do not count, and again on exit so later
  // tests in the process do not inherit this camera.
  DeviceCamera() { DeviceProfile::reset(); }
  ~DeviceCamera() override { DeviceProfile::reset(); }

  // userAllows is the reply the user would give if asked. It matters only while the status is
  // notDetermined.
  static void setCamera(AuthorizationStatus status, bool userAllows = true) {
    DeviceProfile::update([&](DeviceSettings& d) { d.camera = {status, userAllows}; });
  }
};

struct AccessCase {
  const char* name;
  AuthorizationStatus before;
  bool userAllows;
  bool granted;
  AuthorizationStatus after;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// AccessCase.
void PrintTo(const AccessCase& param, std::ostream* out) { *out << param.name; }

class DeviceCameraAccess : public DeviceCamera, public ::testing::WithParamInterface<AccessCase> {};

TEST_P(DeviceCameraAccess, AnswersOffTheMainThreadAndAsksOnlyWhileUndecided) {
  const auto& param = GetParam();
  setCamera(param.before, param.userAllows);
  EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), param.before);
  // Atomic because the callback writes these from another thread while the test thread polls.
  std::atomic<int> calls = 0;
  std::atomic<bool> granted = false;
  // Starts as true, so the check below passes only if the callback really stored false.
  std::atomic<bool> onMainThread = true;

  CaptureDevice::requestAccess(MediaType::video, [&](bool answer) {
    granted = answer;
    onMainThread = platform::DispatchQueue::isMainThread();
    // Raised last: the wait ends as soon as calls is above zero, and the answer and thread must be
    // stored by then.
    ++calls;
  });

  pumpUntil([&] { return calls > 0; });
  // Gives a repeated answer queued on the main thread the chance to be counted before the check
  // for exactly one.
  drainMain();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(onMainThread);
  EXPECT_EQ(granted, param.granted);
  EXPECT_EQ(CaptureDevice::authorizationStatus(MediaType::video), param.after);
}

// A first ask stores the user's reply: first_ask_refused goes from notDetermined to denied. In the
// three decided rows userAllows is the opposite of the expected answer, so consulting it would
// fail the test.
INSTANTIATE_TEST_SUITE_P(Device, DeviceCameraAccess,
                         ::testing::Values(AccessCase{"first_ask_allowed", AuthorizationStatus::notDetermined,
                                                      true, true, AuthorizationStatus::authorized},
                                           AccessCase{"first_ask_refused", AuthorizationStatus::notDetermined,
                                                      false, false, AuthorizationStatus::denied},
                                           AccessCase{"denied_before", AuthorizationStatus::denied, true,
                                                      false, AuthorizationStatus::denied},
                                           AccessCase{"restricted", AuthorizationStatus::restricted, true,
                                                      false, AuthorizationStatus::restricted},
                                           AccessCase{"authorized_before", AuthorizationStatus::authorized,
                                                      false, true, AuthorizationStatus::authorized}),
                         [](const auto& info) { return std::string(info.param.name); });

struct InputCase {
  const char* name;
  AuthorizationStatus status;
  // Empty means the input must be made without an error.
  std::optional<int> errorCode;
};

void PrintTo(const InputCase& param, std::ostream* out) { *out << param.name; }

class DeviceCameraInput : public DeviceCamera, public ::testing::WithParamInterface<InputCase> {};

TEST_P(DeviceCameraInput, TheCameraCanBeUsedUnlessTheUserOrAPolicyForbidsIt) {
  const auto& param = GetParam();
  setCamera(param.status);
  std::optional<Error> error;

  const auto input = CaptureDeviceInput::make(CaptureDevice::defaultDevice(MediaType::video), &error);

  EXPECT_EQ(input != nullptr, !param.errorCode.has_value());
  // An assertion that stops the test, because the dereference of param.errorCode below needs both
  // sides to agree.
  ASSERT_EQ(error.has_value(), param.errorCode.has_value());
  if (error) {
    EXPECT_EQ(error->domain, CaptureDeviceInput::kErrorDomain);
    EXPECT_EQ(error->code, *param.errorCode);
  }
}

// An undecided status does not block making an input; only denied and restricted do.
INSTANTIATE_TEST_SUITE_P(
    Device, DeviceCameraInput,
    ::testing::Values(InputCase{"undecided", AuthorizationStatus::notDetermined, std::nullopt},
                      InputCase{"authorized", AuthorizationStatus::authorized, std::nullopt},
                      InputCase{"denied", AuthorizationStatus::denied, CaptureDeviceInput::kNotAuthorized},
                      InputCase{"restricted", AuthorizationStatus::restricted,
                                CaptureDeviceInput::kNotAuthorized}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeviceCamera, ADeviceWithoutACameraHasNoDeviceToMakeAnInputFrom) {
  DeviceProfile::update([](DeviceSettings& d) { d.hasCamera = false; });
  std::optional<Error> error;

  EXPECT_EQ(CaptureDevice::defaultDevice(MediaType::video), nullptr);
  // The null that defaultDevice returned is a legal argument here and is reported as kNoDevice.
  EXPECT_EQ(CaptureDeviceInput::make(nullptr, &error), nullptr);
  ASSERT_TRUE(error);
  EXPECT_EQ(error->code, CaptureDeviceInput::kNoDevice);
}

}  // namespace
