/*
 * Checks the model name and the biometry texts and icons that are worked out from the device. The
 * model name comes from the machine identifier and, on a simulator, from an environment variable,
 * so tests set both before they ask for it. It is then cached for the whole process, and a new
 * answer needs a reset first. The biometry tests change the device profile instead and read the
 * results straight after.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>
#include <string>

#include "app/UIDeviceExtension.h"
#include "platform/device/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"
#include "tests/app/helpers/HelpersFixture.h"

namespace {

using keyvant::UIDeviceExtension;

// Matters for the x86_64 and i386 machines below; the cases for real devices run with it unset.
constexpr const char* kSimulatorVariable = "SIMULATOR_MODEL_IDENTIFIER";

// Sets the simulated model for one test and puts the environment back afterwards.
class DeviceHelpers : public helperstest::HelpersFixture {
 protected:
  DeviceHelpers() {
    // An unset variable gives null and leaves previous_ empty, which keeps it apart from one set
    // to empty text. The value is copied because a later setenv may invalidate the pointer.
    if (const char* previous = std::getenv(kSimulatorVariable)) previous_ = previous;
    // A name cached earlier in the process would otherwise answer before this test's machine is
    // looked at.
    UIDeviceExtension::resetModelName();
  }
  ~DeviceHelpers() override {
    if (previous_) {
      // The last argument makes setenv overwrite; with 0 the test's simulated model would stay in
      // place.
      setenv(kSimulatorVariable, previous_->c_str(), 1);
    } else {
      unsetenv(kSimulatorVariable);
    }
  }

  // Changes one field in a copy of the current facts and writes the copy back, so the other facts
  // keep their values. It doesn't clear the cached name, so call it before the first modelName or
  // reset in between.
  static void useMachine(const std::string& identifier) {
    auto facts = platform::ui::Application::shared().device();
    facts.machineIdentifier = identifier;
    platform::ui::Application::shared().setDevice(facts);
  }
  // An empty optional removes the variable, which stands for a simulator that doesn't name its
  // model.
  static void simulate(const std::optional<std::string>& model) {
    if (model) {
      setenv(kSimulatorVariable, model->c_str(), 1);
    } else {
      unsetenv(kSimulatorVariable);
    }
  }

 private:
  std::optional<std::string> previous_;
};

struct ModelCase {
  std::string machine;
  std::optional<std::string> simulatedModel;
  std::string name;
};

// GoogleTest finds this by its argument type and prints the identifier of a failing case where it
// would otherwise dump raw bytes.
void PrintTo(const ModelCase& model, std::ostream* out) { *out << model.machine; }

class ModelNames : public DeviceHelpers, public testing::WithParamInterface<ModelCase> {};

TEST_P(ModelNames, ComeFromTheTableByExactIdentifier) {
  useMachine(GetParam().machine);
  simulate(GetParam().simulatedModel);
  EXPECT_EQ(UIDeviceExtension::modelName(), GetParam().name);
}

// Simulators put a prefix before the looked-up name: x86_64 with iPhone11,8 gives "Simulator
// iPhone XR", and an unlisted Watch4,1 is shown as it stands. The length of 15 covers 10
// characters, the zero byte and 4 more; without it the string would end at the zero and the case
// would prove nothing.
INSTANTIATE_TEST_SUITE_P(
    Machines, ModelNames,
    testing::Values(ModelCase{"iPhone10,6", std::nullopt, "iPhone X"},
                    ModelCase{"iPhone10,3", std::nullopt, "iPhone X"},
                    ModelCase{"iPod5,1", std::nullopt, "iPod Touch 5"},
                    ModelCase{"iPad2,7", std::nullopt, "iPad Mini"},
                    ModelCase{"iPad8,8", std::nullopt, "iPad Pro (12.9-inch) (3rd generation)"},
                    ModelCase{"AppleTV6,2", std::nullopt, "Apple TV 4K"},
                    ModelCase{"AudioAccessory1,1", std::nullopt, "HomePod"},
                    // What the table lacks stands for itself; the comparison is case-sensitive.
                    ModelCase{"iPhone12,1", std::nullopt, "iPhone12,1"},
                    ModelCase{"iphone10,6", std::nullopt, "iphone10,6"},
                    // The system fills a fixed buffer: the identifier ends at the first zero byte.
                    ModelCase{std::string("iPhone11,8\0junk", 15), std::nullopt, "iPhone XR"},
                    ModelCase{"x86_64", "iPhone11,8", "Simulator iPhone XR"},
                    ModelCase{"i386", "iPad6,3", "Simulator iPad Pro (9.7-inch)"},
                    ModelCase{"x86_64", std::nullopt, "Simulator iOS"},
                    ModelCase{"x86_64", "Watch4,1", "Simulator Watch4,1"}));

TEST_F(DeviceHelpers, TheModelNameIsWorkedOutOnceForTheDevice) {
  useMachine("x86_64");
  simulate("iPhone11,8");
  EXPECT_EQ(UIDeviceExtension::modelName(), "Simulator iPhone XR");
  simulate("iPhone10,6");
  // The variable has changed, but the cached name is returned until the reset below.
  EXPECT_EQ(UIDeviceExtension::modelName(), "Simulator iPhone XR");
  UIDeviceExtension::resetModelName();
  EXPECT_EQ(UIDeviceExtension::modelName(), "Simulator iPhone X");
}

// The name becomes part of the test's name, so it must be unique and hold only letters, digits or
// underscores.
struct BiometryCase {
  const char* name;
  platform::device::BiometryKind kind;
  bool enrolled;
  const char* bioType;
  const char* icon;
  const char* homeIcon;
};

class Biometry : public DeviceHelpers, public testing::WithParamInterface<BiometryCase> {};

TEST_P(Biometry, NamesAndIconsFollowTheDevicesKind) {
  const auto& biometry = GetParam();
  // The base fixture's destructor resets the profile, so a case's settings don't reach the next
  // test.
  platform::device::DeviceProfile::update([&](platform::device::DeviceSettings& settings) {
    settings.biometry = biometry.kind;
    settings.biometricsEnrolled = biometry.enrolled;
  });
  EXPECT_EQ(UIDeviceExtension::bioType(), biometry.bioType);
  // A missing icon ends the test here, before its name is read through a null pointer.
  ASSERT_TRUE(UIDeviceExtension::bioIcon());
  EXPECT_EQ(UIDeviceExtension::bioIcon()->name(), biometry.icon);
  ASSERT_TRUE(UIDeviceExtension::authHomeBioIcon());
  EXPECT_EQ(UIDeviceExtension::authHomeBioIcon()->name(), biometry.homeIcon);
  EXPECT_EQ(UIDeviceExtension::bioDescription(), std::string("Verify with ") + biometry.bioType);
}

// A device with no biometry falls back to the Touch ID text and icons. The two Face ID cases
// differ only in enrolment and expect the same results.
INSTANTIATE_TEST_SUITE_P(Kinds, Biometry,
                         testing::Values(BiometryCase{"FaceID", platform::device::BiometryKind::faceID, true,
                                                      "Face ID", "faceid_setup", "faceid_setup-2"},
                                         // The kind is known even when no face is enrolled.
                                         BiometryCase{"FaceIDNotEnrolled",
                                                      platform::device::BiometryKind::faceID, false,
                                                      "Face ID", "faceid_setup", "faceid_setup-2"},
                                         BiometryCase{"TouchID", platform::device::BiometryKind::touchID,
                                                      true, "Touch ID", "touchid_setup", "touchid_setup-2"},
                                         BiometryCase{"NoBiometry", platform::device::BiometryKind::none,
                                                      true, "Touch ID", "touchid_setup", "touchid_setup-2"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
