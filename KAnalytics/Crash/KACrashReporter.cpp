/*
 * Lists, locates and removes stored crash files by name, and builds the analytics record for a
 * crash text. The file methods share the folder that KAFileManager gives for crashes, while the
 * record joins the caller's texts with dictionaries from the key chain store. The settings held by
 * the shared instance play no part in these methods.
 */
#include "KAnalytics/Crash/KACrashReporter.h"

#include <nlohmann/json.hpp>
#include <optional>

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "platform/foundation/KeptName.h"

namespace kanalytics {
namespace {

// A stored dictionary as JSON; absent when there is none or it holds what JSON cannot.
std::optional<nlohmann::json> storedJSON(const std::string& item) {
  const auto stored = KAKeyChainWrapper::keyChainStore().storeDictionaryForKey(item);
  if (!stored) return std::nullopt;
  return platform::PropertyValue(*stored).toJson();
}

}  // namespace

KACrashReporter& KACrashReporter::sharedInstance() {
  static KACrashReporter reporter;
  return reporter;
}

std::vector<std::string> KACrashReporter::getListOfCrashFiles() const { return KAFileManager::getListOfCrashes(); }

std::filesystem::path KACrashReporter::filePath(const std::string& fileName) const {
  // Only joins the two parts; whether the file exists is not checked.
  return KAFileManager::dirPathForCrash() / fileName;
}

// Only a report file of the folder goes, never what a name or a link leads to.
bool KACrashReporter::removeCrashReport(const std::string& fileName) const {
  return platform::KeptName::removeFile(KAFileManager::dirPathForCrash(), fileName);
}

nlohmann::ordered_json KACrashReporter::toAnalyticsFormat(const std::string& crash, const std::string& lastFunction,
                                                          const std::string& cause) const {
  // ordered_json keeps insertion order, so the order of these statements is the order of the keys
  // sent.
  nlohmann::ordered_json record = {{"crash", crash}};
  if (auto deviceInfo = storedJSON(KAPIIManager::kDeviceInfoItem)) record["deviceinfo"] = std::move(*deviceInfo);
  if (auto custom = storedJSON(KACrash::kCustomPropertyItem)) record["customprop"] = std::move(*custom);
  if (const auto userInfo = storedJSON(kCrashUserInfoItem)) {
    // Entries are assigned by key: one named "crash" replaces the crash text, while one named
    // "cause" is itself overwritten below.
    for (const auto& [key, value] : userInfo->items()) record[key] = value;
  }
  record["last_function"] = lastFunction;
  record["cause"] = cause;
  record["crashsource"] = "unsymbolicated";
  record["buildgenerationkey"] = "";
  return record;
}

}  // namespace kanalytics
