/*
 * Turns the hardware identifier into a readable model name, and chooses biometry texts and icons
 * by whether the device has Face ID. The model name is looked up in a fixed table and kept, behind
 * a guard, together with the identifier it belongs to. The biometry kind is not kept: each text or
 * icon asks for it again.
 */
#include "app/UIDeviceExtension.h"

#include <cstdlib>
#include <optional>
#include <string_view>
#include <unordered_map>
#include <utility>

#include "app/Utils/Localized.h"
#include "platform/auth/AuthenticationContext.h"
#include "platform/foundation/Guarded.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

namespace keyvant {
namespace {

constexpr const char* kSimulatorModelVariable = "SIMULATOR_MODEL_IDENTIFIER";

// The map holds views, not copies, so its entries must stay string literals, which live as long as
// the program. It is built on the first call and shared by later ones.
const std::unordered_map<std::string_view, std::string_view>& modelNames() {
  static const std::unordered_map<std::string_view, std::string_view> names{
      {"iPod5,1", "iPod Touch 5"},
      {"iPod7,1", "iPod Touch 6"},
      {"iPhone3,1", "iPhone 4"},
      {"iPhone3,2", "iPhone 4"},
      {"iPhone3,3", "iPhone 4"},
      {"iPhone4,1", "iPhone 4s"},
      {"iPhone5,1", "iPhone 5"},
      {"iPhone5,2", "iPhone 5"},
      {"iPhone5,3", "iPhone 5c"},
      {"iPhone5,4", "iPhone 5c"},
      {"iPhone6,1", "iPhone 5s"},
      {"iPhone6,2", "iPhone 5s"},
      {"iPhone7,2", "iPhone 6"},
      {"iPhone7,1", "iPhone 6 Plus"},
      {"iPhone8,1", "iPhone 6s"},
      {"iPhone8,2", "iPhone 6s Plus"},
      {"iPhone9,1", "iPhone 7"},
      {"iPhone9,3", "iPhone 7"},
      {"iPhone9,2", "iPhone 7 Plus"},
      {"iPhone9,4", "iPhone 7 Plus"},
      {"iPhone8,4", "iPhone SE"},
      {"iPhone10,1", "iPhone 8"},
      {"iPhone10,4", "iPhone 8"},
      {"iPhone10,2", "iPhone 8 Plus"},
      {"iPhone10,5", "iPhone 8 Plus"},
      {"iPhone10,3", "iPhone X"},
      {"iPhone10,6", "iPhone X"},
      {"iPhone11,2", "iPhone XS"},
      {"iPhone11,4", "iPhone XS Max"},
      {"iPhone11,6", "iPhone XS Max"},
      {"iPhone11,8", "iPhone XR"},
      {"iPad2,1", "iPad 2"},
      {"iPad2,2", "iPad 2"},
      {"iPad2,3", "iPad 2"},
      {"iPad2,4", "iPad 2"},
      {"iPad3,1", "iPad 3"},
      {"iPad3,2", "iPad 3"},
      {"iPad3,3", "iPad 3"},
      {"iPad3,4", "iPad 4"},
      {"iPad3,5", "iPad 4"},
      {"iPad3,6", "iPad 4"},
      {"iPad4,1", "iPad Air"},
      {"iPad4,2", "iPad Air"},
      {"iPad4,3", "iPad Air"},
      {"iPad5,3", "iPad Air 2"},
      {"iPad5,4", "iPad Air 2"},
      {"iPad6,11", "iPad 5"},
      {"iPad6,12", "iPad 5"},
      {"iPad7,5", "iPad 6"},
      {"iPad7,6", "iPad 6"},
      {"iPad2,5", "iPad Mini"},
      {"iPad2,6", "iPad Mini"},
      {"iPad2,7", "iPad Mini"},
      {"iPad4,4", "iPad Mini 2"},
      {"iPad4,5", "iPad Mini 2"},
      {"iPad4,6", "iPad Mini 2"},
      {"iPad4,7", "iPad Mini 3"},
      {"iPad4,8", "iPad Mini 3"},
      {"iPad4,9", "iPad Mini 3"},
      {"iPad5,1", "iPad Mini 4"},
      {"iPad5,2", "iPad Mini 4"},
      {"iPad6,3", "iPad Pro (9.7-inch)"},
      {"iPad6,4", "iPad Pro (9.7-inch)"},
      {"iPad6,7", "iPad Pro (12.9-inch)"},
      {"iPad6,8", "iPad Pro (12.9-inch)"},
      {"iPad7,1", "iPad Pro (12.9-inch) (2nd generation)"},
      {"iPad7,2", "iPad Pro (12.9-inch) (2nd generation)"},
      {"iPad7,3", "iPad Pro (10.5-inch)"},
      {"iPad7,4", "iPad Pro (10.5-inch)"},
      {"iPad8,1", "iPad Pro (11-inch)"},
      {"iPad8,2", "iPad Pro (11-inch)"},
      {"iPad8,3", "iPad Pro (11-inch)"},
      {"iPad8,4", "iPad Pro (11-inch)"},
      {"iPad8,5", "iPad Pro (12.9-inch) (3rd generation)"},
      {"iPad8,6", "iPad Pro (12.9-inch) (3rd generation)"},
      {"iPad8,7", "iPad Pro (12.9-inch) (3rd generation)"},
      {"iPad8,8", "iPad Pro (12.9-inch) (3rd generation)"},
      {"AppleTV5,3", "Apple TV"},
      {"AppleTV6,2", "Apple TV 4K"},
      {"AudioAccessory1,1", "HomePod"},
  };
  return names;
}

// For a simulator's processor name the method calls itself with the simulated model: "x86_64" with
// the variable set to "iPhone10,3" gives "Simulator iPhone X". Without the variable it looks up
// "iOS", which is not in the table and comes back unchanged, giving "Simulator iOS".
std::string nameForIdentifier(const std::string& identifier) {
  if (identifier == "i386" || identifier == "x86_64") {
    // Null when the variable is not set; a string must not be built from null, hence the fallback
    // in the next line.
    const char* simulated = std::getenv(kSimulatorModelVariable);
    return "Simulator " + nameForIdentifier(simulated ? simulated : "iOS");
  }
  const auto found = modelNames().find(identifier);
  // The view from the table is copied into a string of its own, and an unknown identifier is
  // returned as it came.
  return found == modelNames().end() ? identifier : std::string(found->second);
}

// The identifier up to its first zero byte, as the system's information call fills it.
std::string machineIdentifier() {
  const auto machine = platform::ui::Application::shared().device().machineIdentifier;
  // The padding has to go, or the text would not equal its table key. Without a zero byte, find
  // gives npos and substr keeps the whole text.
  return machine.substr(0, machine.find('\0'));
}

// The name worked out for a hardware identifier. The identifier never changes on a device; a
// test that gives the device another one gets its name worked out anew.
struct WorkedOutName {
  // What the kept name was worked out from; modelName compares it with the current identifier to
  // see whether the name still holds.
  std::string identifier;
  std::string name;
};

// The one holder shared by modelName and resetModelName, empty until the first name is worked out
// and again after a reset.
platform::Guarded<std::optional<WorkedOutName>>& workedOutModelName() {
  static platform::Guarded<std::optional<WorkedOutName>> name;
  return name;
}

// Uses a new context for each question. False covers both Touch ID and no biometry at all.
bool hasFaceID() {
  platform::auth::AuthenticationContext context;
  // The kind is known only once the context has been asked; the answer itself does not matter.
  context.canEvaluatePolicy(platform::auth::Policy::deviceOwnerAuthenticationWithBiometrics);
  return context.biometryType() == platform::auth::BiometryType::faceID;
}

}  // namespace

std::string UIDeviceExtension::modelName() {
  // Read before entering the guarded section, and not const because it may be moved into the kept
  // value.
  auto identifier = machineIdentifier();
  return workedOutModelName().with([&identifier](std::optional<WorkedOutName>& workedOut) {
    if (!workedOut || workedOut->identifier != identifier) {
      // The name is worked out in a statement of its own, before the identifier is moved away in
      // the next one.
      auto name = nameForIdentifier(identifier);
      workedOut = WorkedOutName{std::move(identifier), std::move(name)};
    }
    // The lambda returns a copy, so the caller holds no reference into the guarded value.
    return workedOut->name;
  });
}

void UIDeviceExtension::resetModelName() { workedOutModelName().set(std::nullopt); }

std::string UIDeviceExtension::bioType() {
  return Localized::string(hasFaceID() ? "PV_biotype_faceid" : "PV_biotype_touchid");
}

std::shared_ptr<const platform::ui::Image> UIDeviceExtension::bioIcon() {
  return platform::ui::Image::named(hasFaceID() ? "faceid_setup" : "touchid_setup");
}

std::shared_ptr<const platform::ui::Image> UIDeviceExtension::authHomeBioIcon() {
  return platform::ui::Image::named(hasFaceID() ? "faceid_setup-2" : "touchid_setup-2");
}

std::string UIDeviceExtension::bioDescription() {
  // Takes the name from bioType, so the sentence and the bare name follow the same choice.
  return Localized::format("EditMFA_biometric_title", bioType());
}

}  // namespace keyvant
