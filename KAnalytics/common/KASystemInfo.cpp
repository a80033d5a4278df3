/*
 * Reads facts about the app, the device and the clock from the platform and turns them into the
 * short texts that records carry. Each getter asks the platform afresh; only constant tables are
 * kept between calls, so a caller that wants a stable snapshot must hold one itself. The model,
 * battery and radio texts are built by functions that take plain values, and the matching getters
 * feed them the current device's readings. A missing value shows up as an absent optional, an
 * empty string or a fixed word, depending on the getter.
 */
#include "KAnalytics/common/KASystemInfo.h"

#include <cmath>
#include <cstdio>
#include <map>
#include <string_view>
#include <utility>
#include <vector>

#include "KAnalytics/common/KABundle.h"
#include "platform/device/DeviceProfile.h"
#include "platform/foundation/Bundle.h"
#include "platform/foundation/Clock.h"
#include "platform/foundation/Locale.h"
#include "platform/ui/Application.h"

namespace kanalytics {

std::int64_t KASystemInfo::getTimeinLong() { return platform::Clock::current()->nowMilliseconds(); }

std::string KASystemInfo::getTime() { return std::to_string(getTimeinLong()); }

// Folds two cases into the empty string: an info dictionary that cannot be read, and one that
// holds no usable name. A caller that must tell them apart uses appNameIfKnown().
std::string KASystemInfo::getAppName() { return appNameIfKnown().value_or(""); }

// Has three outcomes: absent when the dictionary cannot be read, an empty string when it was read
// but gives no name, and otherwise the name.
std::optional<std::string> KASystemInfo::appNameIfKnown() {
  const auto info = KABundle::getMainBundle().infoDictionaryIfKnown();
  if (!info) return std::nullopt;
  // The order of the keys is the order of preference. An entry that is missing, is not text or is
  // empty falls through to the next key, so a display name of "" with a bundle name of "Shop"
  // gives "Shop".
  for (const char* key : {"CFBundleDisplayName", "CFBundleName"}) {
    const auto found = info->find(key);
    // The pointer refers to text inside the dictionary, which lives to the end of the function;
    // the return below copies the text out.
    const std::string* name = found != info->end() ? found->second.stringValue() : nullptr;
    if (name != nullptr && !name->empty()) return *name;
  }
  return std::string();
}

std::string KASystemInfo::getBundleID() { return KABundle::getMainBundle().bundleIdentifier().value_or(""); }

std::optional<std::string> KASystemInfo::getAppVersion() {
  const auto version = KABundle::getMainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString");
  // The key may be missing, or may hold something other than text; both count as absent, and a
  // number is not converted.
  if (!version || !version->stringValue()) return std::nullopt;
  return *version->stringValue();
}

std::string KASystemInfo::getSystemLanguage() {
  const auto languages = platform::Locale::preferredLanguages();
  // The check keeps front() from being called on an empty list, which would be undefined
  // behaviour.
  return languages.empty() ? "en" : languages.front();
}

std::string KASystemInfo::getUUID() { return platform::device::DeviceProfile::identifierForVendor(); }

std::optional<std::string> KASystemInfo::getBuildNumber() {
  const auto build = KABundle::getMainBundle().objectForInfoDictionaryKey("CFBundleVersion");
  // Follows the same rule as the app version: a value that is not text counts as absent.
  if (!build || !build->stringValue()) return std::nullopt;
  return *build->stringValue();
}

std::string KASystemInfo::getOsVersion() { return platform::ui::Application::shared().device().systemVersion; }

std::string KASystemInfo::getTimeZoneAbbrivation() { return platform::Locale::currentTimeZone(); }

std::string KASystemInfo::getDeviceType() {
  switch (platform::ui::Application::shared().device().idiom) {
    case platform::ui::UserInterfaceIdiom::pad:
      return "iPad";
    case platform::ui::UserInterfaceIdiom::phone:
      return "iPhone";
    default:
      return "Unspecified";
  }
}

std::string KASystemInfo::getDeviceModelName() {
  const auto& device = platform::ui::Application::shared().device();
  return modelNameFor(device.machineIdentifier, device.model);
}

// Turns a hardware identifier into a marketing name: "iPhone10,3" gives "iPhone X", "x86_64" gives
// genericModel, and an identifier missing from the table comes back as it is. The table is built
// once, on the first call, and C++ makes that initialization safe across threads.
std::string KASystemInfo::modelNameFor(const std::string& machine, const std::string& genericModel) {
  static const std::map<std::string, std::string> names = [] {
    std::map<std::string, std::string> table;
    // Each row lists the identifiers that share one name; the loop below flattens the rows into
    // one map entry per identifier.
    const std::pair<std::vector<const char*>, const char*> rows[] = {
        {{"iPhone1,1"}, "iPhone 1G"},
        {{"iPhone1,2"}, "iPhone 3G"},
        {{"iPhone2,1"}, "iPhone 3GS"},
        {{"iPhone3,1", "iPhone3,3"}, "iPhone 4"},
        {{"iPhone4,1"}, "iPhone 4S"},
        {{"iPhone5,1", "iPhone5,2"}, "iPhone 5"},
        {{"iPhone5,3", "iPhone5,4"}, "iPhone 5c"},
        {{"iPhone6,1", "iPhone6,2"}, "iPhone 5s"},
        {{"iPhone7,1"}, "iPhone 6 Plus"},
        {{"iPhone7,2"}, "iPhone 6"},
        {{"iPhone8,1"}, "iPhone 6s"},
        {{"iPhone8,2"}, "iPhone 6s Plus"},
        {{"iPhone8,4"}, "iPhone SE"},
        {{"iPhone9,1", "iPhone9,3"}, "iPhone 7"},
        {{"iPhone9,2", "iPhone9,4"}, "iPhone 7 Plus"},
        {{"iPhone10,1", "iPhone10,4"}, "iPhone 8"},
        {{"iPhone10,2", "iPhone10,5"}, "iPhone 8 Plus"},
        {{"iPhone10,3", "iPhone10,6"}, "iPhone X"},
        {{"iPhone11,8"}, "iPhone XR"},
        {{"iPhone11,2"}, "iPhone XS"},
        {{"iPhone11,4", "iPhone11,6"}, "iPhone XS Max"},
        {{"iPod1,1"}, "iPod Touch 1G"},
        {{"iPod2,1"}, "iPod Touch 2G"},
        {{"iPod3,1"}, "iPod Touch 3G"},
        {{"iPod4,1"}, "iPod Touch 4G"},
        {{"iPod5,1"}, "iPod Touch 5G"},
        {{"iPod7,1"}, "iPod Touch 6G"},
        {{"iPad1,1"}, "iPad"},
        {{"iPad2,1", "iPad2,2", "iPad2,3", "iPad2,4"}, "iPad 2"},
        {{"iPad2,5", "iPad2,6", "iPad2,7"}, "iPad Mini"},
        {{"iPad3,1", "iPad3,2", "iPad3,3"}, "iPad 3"},
        {{"iPad3,4", "iPad3,5", "iPad3,6"}, "iPad 4"},
        {{"iPad4,1", "iPad4,2", "iPad4,3"}, "iPad Air"},
        {{"iPad4,4", "iPad4,5", "iPad4,6"}, "iPad Mini 2"},
        {{"iPad4,7", "iPad4,8", "iPad4,9"}, "iPad Mini 3"},
        {{"iPad5,1", "iPad5,2"}, "iPad Mini 4"},
        {{"iPad5,3", "iPad5,4"}, "iPad Air 2"},
        {{"iPad6,3", "iPad6,4"}, "iPad Pro 9.7-inch"},
        {{"iPad6,7", "iPad6,8", "iPad7,1", "iPad7,2"}, "iPad Pro 12.9-inch"},
        {{"iPad6,11", "iPad6,12"}, "iPad 5"},
        {{"iPad7,3", "iPad7,4"}, "iPad Pro 10.5-inch"},
        {{"iPad7,5", "iPad7,6"}, "iPad 6G"},
    };
    for (const auto& [identifiers, name] : rows) {
      // emplace() keeps the entry that is already there, so if an identifier stood in two rows,
      // the earlier row would win.
      for (const char* identifier : identifiers) table.emplace(identifier, name);
    }
    return table;
  }();
  // These two are the processor names an Intel simulator reports instead of a device identifier,
  // so the generic model is the better answer.
  if (machine == "i386" || machine == "x86_64") return genericModel;
  const auto found = names.find(machine);
  return found == names.end() ? machine : found->second;
}

std::string KASystemInfo::getSystemOrientation() {
  // The order follows the platform's orientation numbers, which start at 1 for the first name
  // here.
  static const char* const names[] = {"Portrait", "PortraitUpsideDown", "LandscapeLeft",
                                      "LandscapeRight", "FaceUp", "FaceDown"};
  const auto orientation = static_cast<int>(platform::device::DeviceProfile::current().orientation);
  // The range check guards the array access: 3 reads names[2], "LandscapeLeft", while 0 or 7 gives
  // "Unknown".
  return orientation >= 1 && orientation <= 6 ? names[orientation - 1] : "Unknown";
}

std::string KASystemInfo::getBatteryLevel() {
  return batteryTextFor(platform::device::DeviceProfile::batteryLevel(),
                        static_cast<int>(platform::device::DeviceProfile::batteryState()));
}

// Builds the JSON text by hand, which needs no escaping because only digits, a sign and fixed
// words go in. A level of 0.125 with state 2 gives 13% and "Charging"; a state outside 1 to 3
// gives "Unknown".
std::string KASystemInfo::batteryTextFor(double level, int state) {
  static const char* const states[] = {"Unplugged", "Charging", "Full"};
  // std::lround rounds halves away from zero; an unknown level of -1 gives -100.
  const auto percent = std::lround(level * 100);
  return "{\"level\" : \"" + std::to_string(percent) + "%\", \"state\" : \"" +
         (state >= 1 && state <= 3 ? states[state - 1] : "Unknown") + "\"}";
}

std::optional<std::string> KASystemInfo::getCurrentCarrier() {
  return platform::device::DeviceProfile::current().carrierName;
}

std::string KASystemInfo::getCurrentRadio() {
  return radioTextFor(platform::device::DeviceProfile::current().radioAccessTechnology);
}

// "CTRadioAccessTechnologyLTE" gives "LTE". No technology at all is "None", while a text without
// the expected prefix is "N/A", so the two cases stay apart in the records.
std::string KASystemInfo::radioTextFor(const std::optional<std::string>& technology) {
  static constexpr std::string_view kPrefix = "CTRadioAccessTechnology";
  if (!technology) return "None";
  if (!technology->starts_with(kPrefix)) return "N/A";
  return technology->substr(kPrefix.size());
}

std::string KASystemInfo::physicalMemory() {
  const auto bytes = platform::device::DeviceProfile::current().physicalMemory;
  char text[64];
  // The division is done in doubles to keep the fraction: 3221225472 bytes give "3.000000".
  std::snprintf(text, sizeof text, "%f", static_cast<double>(bytes) / static_cast<double>(std::uint64_t{1} << 30));
  return text;
}

std::string KASystemInfo::physicalMemoryInMb() {
  // Shifting by 20 bits divides by 1048576 and drops the remainder: 3221225472 bytes give "3072".
  return std::to_string(platform::device::DeviceProfile::current().physicalMemory >> 20);
}

}  // namespace kanalytics
