/*
 * Holds one snapshot of app and device facts and shapes it into the dictionaries and texts that
 * records, batches and sessions carry. The first call of facts() reads everything under the mutex,
 * and later calls return a copy of what is held. start() fills the snapshot and then registers
 * observers that each overwrite a single field; reset() drops both the observers and the snapshot,
 * so the next call reads anew. The static getters go through the shared instance, and calling
 * start() before them makes its thread the one that does the first reading.
 */
#include "KAnalytics/common/KASystemProperties.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KABundle.h"
#include "KAnalytics/common/KASystemInfo.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/device/DeviceProfile.h"

namespace kanalytics {
namespace {

constexpr const char* kMissing = "N/A";

// Optional facts are missing when absent; an empty text that is present passes unchanged, unlike
// in textOrMissing().
std::string orMissing(const std::optional<std::string>& value) { return value.value_or(kMissing); }

// The plain string facts have no absent state, so an empty text stands for a missing fact.
std::string textOrMissing(const std::string& value) { return value.empty() ? kMissing : value; }

std::optional<std::string> mainInfoText(const char* key) {
  const auto value = KABundle::getMainBundle().objectForInfoDictionaryKey(key);
  if (!value || !value->stringValue()) return std::nullopt;
  return *value->stringValue();
}

std::optional<std::string> readLibraryVersion() {
  const auto resources = KABundle::getAnalyticBundle();
  // The SDK's own bundle may not be found, so the key is asked for only when there is a bundle;
  // either gap ends as an absent version.
  const auto version = resources ? resources->objectForInfoDictionaryKey("CFBundleShortVersionString") : std::nullopt;
  if (!version || !version->stringValue()) return std::nullopt;
  return *version->stringValue();
}

}  // namespace

KASystemProperties& KASystemProperties::sharedInstance() {
  // Built on first use and alive until the process exits, which is what lets the observers below
  // capture the instance by plain pointer.
  static KASystemProperties properties;
  return properties;
}

KASystemProperties::Facts KASystemProperties::facts() {
  // The lock is held through the whole first read, so two threads arriving together do not both
  // read the platform. The result is returned by value, so callers use their copy without the
  // lock.
  std::lock_guard lock(mutex_);
  if (!facts_) {
    // The values are matched to the members of Facts by position. Most are strings, so a swapped
    // pair would still compile and put a fact under the wrong name; a new member needs its value
    // at the same place here.
    facts_ = Facts{KASystemInfo::getBundleID(),
                   KASystemInfo::getAppVersion(),
                   KASystemInfo::getBuildNumber(),
                   mainInfoText("MinimumOSVersion"),
                   readLibraryVersion(),
                   KASystemInfo::getCurrentCarrier(),
                   KASystemInfo::getOSType(),
                   KASystemInfo::getTimeZoneAbbrivation(),
                   KASystemInfo::getDeviceType(),
                   KASystemInfo::getOsVersion(),
                   KASystemInfo::getDeviceModelName(),
                   KASystemInfo::getCurrentRadio(),
                   KASystemInfo::getBatteryLevel(),
                   KASystemInfo::physicalMemory(),
                   KASystemInfo::physicalMemoryInMb(),
                   KASystemInfo::getSystemOrientation()};
  }
  return *facts_;
}

void KASystemProperties::start() {
  // Fills the snapshot before the observers exist, since a handler writes only into a snapshot
  // that is there.
  facts();
  platform::device::DeviceProfile::setBatteryMonitoringEnabled(true);
  auto& center = platform::NotificationCenter::defaultCenter();
  // Makes a handler from a member of Facts and the function that reads its new value, so one body
  // serves the battery, radio and orientation fields.
  const auto update = [this](std::string Facts::*field, std::string (*read)()) {
    return [this, field, read](const platform::Notification&) {
      // The platform is read before the lock is taken, so the mutex covers only the assignment.
      auto value = read();
      std::lock_guard lock(mutex_);
      // After reset() there is no snapshot; the value is dropped, and the next facts() reads it
      // again anyway.
      if (facts_) (*facts_).*field = std::move(value);
    };
  };
  std::vector<platform::NotificationToken> observations;
  observations.push_back(center.addObserver(platform::device::DeviceProfile::kBatteryLevelDidChangeNotification,
                                            nullptr, update(&Facts::batteryLevel, &KASystemInfo::getBatteryLevel)));
  observations.push_back(center.addObserver(platform::device::DeviceProfile::kRadioAccessTechnologyDidChangeNotification,
                                            nullptr,
                                            update(&Facts::currentRadioAccess, &KASystemInfo::getCurrentRadio)));
  observations.push_back(center.addObserver(platform::device::DeviceProfile::kOrientationDidChangeNotification, nullptr,
                                            update(&Facts::phoneOrientation, &KASystemInfo::getSystemOrientation)));
  observations.push_back(center.addObserver(
      platform::device::DeviceProfile::kCellularProviderDidUpdateNotification, nullptr,
      [this](const platform::Notification&) {
        // The carrier is an optional, which the helper above, made for string fields, cannot set.
        // It is read as the notification arrives and stored in a later turn of the main queue.
        platform::DispatchQueue::main()->async([this, carrier = KASystemInfo::getCurrentCarrier()] {
          std::lock_guard lock(mutex_);
          if (facts_) facts_->mobileServiceProvider = carrier;
        });
      }));
  std::lock_guard lock(mutex_);
  // Puts the new tokens in place and leaves the earlier ones in the local vector. That vector was
  // declared before the lock, so they are destroyed after the mutex is released, and the handlers
  // take that same mutex.
  observations_.swap(observations);
}

void KASystemProperties::reset() {
  // Declared before the lock so that the old tokens are destroyed only once the mutex is free
  // again.
  std::vector<platform::NotificationToken> ended;
  std::lock_guard lock(mutex_);
  ended.swap(observations_);
  facts_.reset();
}

// Passes the absence on instead of "N/A", so a caller can leave the version out.
std::optional<std::string> KASystemProperties::libraryVersion() { return sharedInstance().facts().libraryVersion; }

std::optional<std::string> KASystemProperties::mobileServiceProvider() {
  return sharedInstance().facts().mobileServiceProvider;
}

// The keys the device information and the session's start properties share; the library version
// is each one's own.
platform::PropertyValue::Dictionary KASystemProperties::appAndSystem(const Facts& known) {
  // "apprelease" carries the build number, and "serviceprovider" carries the radio technology,
  // such as "LTE"; the carrier's name is given by mobileServiceProvider() instead.
  return {
      {"appversion", orMissing(known.appVersion)},
      {"apprelease", orMissing(known.appReleaseVersion)},
      {"serviceprovider", textOrMissing(known.currentRadioAccess)},
      {"os", textOrMissing(known.os)},
      {"devicetype", textOrMissing(known.deviceType)},
      {"osversion", textOrMissing(known.osVersion)},
  };
}

platform::PropertyValue::Dictionary KASystemProperties::deviceDictionary(bool inMegabytes) {
  // One copy serves all the keys, so a notification arriving meanwhile cannot mix two states in
  // one dictionary.
  const auto known = facts();
  auto dictionary = appAndSystem(known);
  dictionary["libversion"] = orMissing(known.libraryVersion);
  dictionary["timezone"] = textOrMissing(known.timeZone);
  dictionary["model"] = textOrMissing(known.model);
  // For a device with 3 GB this is "3072" in megabytes or "3.000000" in gigabytes.
  dictionary["ram"] = textOrMissing(inMegabytes ? known.physicalMemoryInMb : known.physicalMemory);
  dictionary["minosversion"] = orMissing(known.minimumOSVersion);
  return dictionary;
}

platform::PropertyValue::Dictionary KASystemProperties::deviceInfo() {
  return sharedInstance().deviceDictionary(false);
}

platform::PropertyValue::Dictionary KASystemProperties::deviceInfoV2() {
  return sharedInstance().deviceDictionary(true);
}

// Gives the six shared keys, the battery and the orientation, and "libversion" as a ninth only
// when it is known.
platform::PropertyValue::Dictionary KASystemProperties::allProperties() {
  const auto known = sharedInstance().facts();
  auto dictionary = appAndSystem(known);
  // Left out, not replaced, when the SDK's bundle has no version.
  if (known.libraryVersion) dictionary["libversion"] = *known.libraryVersion;
  dictionary["batterystatus"] = textOrMissing(known.batteryLevel);
  dictionary["orientation"] = textOrMissing(known.phoneOrientation);
  return dictionary;
}

std::string KASystemProperties::batteryLevel() { return textOrMissing(sharedInstance().facts().batteryLevel); }

std::string KASystemProperties::phoneOrientation() {
  return textOrMissing(sharedInstance().facts().phoneOrientation);
}

// Writes into the caller's JSON and replaces keys already there. The session must be an object or
// null: null becomes an object, and nlohmann::json throws for any other type.
void KASystemProperties::addSessionProperties(nlohmann::json& session) {
  const auto known = sharedInstance().facts();
  session["batterystatus_out"] = textOrMissing(known.batteryLevel);
  session["orientation"] = textOrMissing(known.phoneOrientation);
  session["edge"] = textOrMissing(known.currentRadioAccess);
}

std::filesystem::path KASystemProperties::getLogsDirPath() {
  auto& log = KALog::getInstance();
  // value_or() evaluates its argument in any case, so logsDirectory() is called even when the host
  // has set a folder.
  return log.dirLogsPath().value_or(log.logsDirectory());
}

std::uint64_t KASystemProperties::getLogEncoding() { return KALog::getInstance().logEncoding(); }

}  // namespace kanalytics
