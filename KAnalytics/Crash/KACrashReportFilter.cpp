/*
 * Builds one flat JSON record for each readable report in the reporter's store and passes the list
 * on in a single completion call. A record starts from the report's own text, diagnosis and cause,
 * then takes in the stored dictionaries and the user information. Failures while formatting or
 * assembling are caught per report, so one bad report still yields a record and does not stop the
 * others.
 */
#include "KAnalytics/Crash/KACrashReportFilter.h"

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "platform/crashreport/CrashDoctor.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/NotificationCenter.h"

namespace kanalytics {
namespace {

constexpr const char* kUnsymbolicated = "unsymbolicated";
constexpr const char* kFrameworkErrorText = "ERROR IS CRASH FRAMEWORK";
constexpr const char* kFrameworkSource = "TallyKit";

// A stored dictionary as JSON; throws when it holds what JSON cannot.
std::optional<nlohmann::json> storedDictionary(const std::string& item) {
  const auto stored = KAKeyChainWrapper::keyChainStore().storeDictionaryForKey(item);
  if (!stored) return std::nullopt;
  auto json = platform::PropertyValue(*stored).toJson();
  if (!json) throw std::runtime_error(item + " is not JSON");
  return json;
}

}  // namespace

KACrashReportFilter::KACrashReportFilter(platform::crashreport::AppleReportStyle style, DeviceInfo withDeviceInfo)
    : AppleFormatFilter(style), deviceInfo_(std::move(withDeviceInfo)) {}

std::shared_ptr<KACrashReportFilter> KACrashReportFilter::filterWithReportStyle(
    platform::crashreport::AppleReportStyle style, DeviceInfo withDeviceInfo) {
  return std::make_shared<KACrashReportFilter>(style, std::move(withDeviceInfo));
}

// Only a report of type "nsexception" can give a reason. The exception's own entry is tried before
// the general one, and a missing or non-string value is passed over.
std::string KACrashReportFilter::causeOf(const nlohmann::json& report) {
  using platform::crashreport::CrashReporter;
  if (CrashReporter::textAt(report, {"crash", "error", "type"}) != "nsexception") return kUnsymbolicated;
  for (const auto* reason : {CrashReporter::valueAt(report, {"crash", "error", "nsexception", "reason"}),
                             CrashReporter::valueAt(report, {"crash", "error", "reason"})}) {
    if (reason && reason->is_string()) return *reason;
  }
  return kUnsymbolicated;
}

nlohmann::json KACrashReportFilter::crashRecord(const nlohmann::json& report) const {
  const auto lastFunction = platform::crashreport::CrashDoctor::diagnoseCrash(report).value_or(kUnsymbolicated);
  const auto cause = causeOf(report);
  std::string crashText;
  std::string source = kUnsymbolicated;
  try {
    crashText = toAppleFormat(report);
  } catch (const std::exception&) {
    // The source doubles as a flag: once changed, the notification below is skipped and the record
    // shows that formatting failed.
    crashText = kFrameworkErrorText;
    source = kFrameworkSource;
  }
  try {
    // Observers get a pointer to a local string, which they must not keep beyond this call.
    if (source == kUnsymbolicated)
      platform::NotificationCenter::defaultCenter().post(kCrashReportNotification, &crashText);
    nlohmann::json record = {{"crash", crashText},
                             {"last_function", lastFunction},
                             {"cause", cause},
                             {"customprop", nlohmann::json::object()},
                             {"crashsource", source}};
    // Without a stored item the "deviceinfo" key is absent, whereas "customprop" stays an empty
    // object.
    if (auto deviceInfo = storedDictionary(KAPIIManager::kDeviceInfoItem)) record["deviceinfo"] = std::move(*deviceInfo);
    if (auto custom = storedDictionary(KACrash::kCustomPropertyItem)) record["customprop"] = std::move(*custom);
    const auto userInfo = platform::crashreport::CrashReporter::shared().userInfo();
    // User information is merged at the top level and wins over keys already there: a user key
    // "cause" replaces the computed cause.
    for (const auto& [key, value] : userInfo.items()) record[key] = value;
    // Written after the merge, so user information cannot set this key.
    record["buildgenerationkey"] = "";
    return record;
  } catch (const std::exception& failure) {
    // Reached, for example, when a stored dictionary is not JSON. The crash text is dropped, but
    // the source still tells whether formatting had failed too.
    return {{"crash", "std::exception"},
            {"ERROR", "Symbolication error"},
            {"Exception", "std::exception"},
            {"Reason", failure.what()},
            {"crashsource", source}};
  }
}

void KACrashReportFilter::filterReports(const std::vector<nlohmann::json>&, Completion onCompletion) {
  auto& reporter = platform::crashreport::CrashReporter::shared();
  std::vector<nlohmann::json> records;
  for (const auto id : reporter.completeReportIDs()) {
    const auto report = reporter.reportWithID(id);
    // A report that cannot be read is left out of the list, so there may be fewer records than
    // identifiers.
    if (!report) continue;
    auto record = crashRecord(*report);
    // Added after the record is complete, so a "reportID" in the user information cannot displace
    // the real one.
    record["reportID"] = id;
    records.push_back(std::move(record));
  }
  onCompletion(std::move(records), true, std::nullopt);
}

}  // namespace kanalytics
