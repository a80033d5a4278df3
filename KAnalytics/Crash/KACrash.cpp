/*
 * Holds the crash settings of the process and passes them to the installation and the reporter.
 * Installing stores the settings first and turns on capture last; sending goes through the
 * installation, whose upload sink reads the token and UUID back from the shared object. Custom
 * properties and user information are kept apart from these and are read when records are built
 * for sending, not at the moment of the crash.
 */
#include "KAnalytics/Crash/KACrash.h"

#include <nlohmann/json.hpp>

#include "KAnalytics/Crash/KACrashInstallationStandard.h"
#include "KAnalytics/common/KAFilters.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/OperationQueue.h"

namespace kanalytics {
namespace {

using platform::crashreport::CrashReporter;

// The dictionary test comes first, so callers may dereference dictionaryValue() once this has
// returned true.
bool isAcceptedDictionary(const platform::PropertyValue& value) {
  return value.dictionaryValue() && KAFilters::validateProperties(value, KAFilters::kMaxPropertiesLength);
}

}  // namespace

KACrash::KACrash() : operationQueue_(platform::OperationQueue::make(1)) {}

KACrash& KACrash::sharedManager() {
  static KACrash crash;
  return crash;
}

void KACrash::installCrashServicesWith(const std::string& url, const std::string& apiToken, const std::string& UUID,
                                       bool /*shouldReportOnStartCrash*/, std::int64_t /*minSessionDuration*/) {
  // The address is kept twice: the installation's copy is the one uploads use, this object's copy
  // serves url().
  KACrashInstallationStandard::sharedInstance().setUrl(url);
  auto& crash = sharedManager();
  crash.url_.set(url);
  crash.apiToken_.set(apiToken);
  crash.UUID_.set(UUID);
  // A report goes only when the server accepted it.
  CrashReporter::shared().setDeleteBehaviorAfterSendAll(CrashReporter::DeleteBehaviorAfterSendAll::never);
  CrashReporter::shared().setMaxReportCount(5);
  // The callback is read here once, so one set later takes effect only at the next install.
  KACrashInstallationStandard::sharedInstance().setOnCrash(crash.onCrash());
  KACrashInstallationStandard::sharedInstance().install();
}

void KACrash::sendPendingReports() {
  // The sink uploads each report itself; the installation's answer (also the one saying it has no
  // upload address) needs nothing more.
  if (reportCount() > 0) KACrashInstallationStandard::sharedInstance().sendAllReports([](auto&&...) {});
}

void KACrash::setCrashCustomProperty(const std::optional<platform::PropertyValue>& properties) {
  if (!properties) return clearCrashCustomProperty();
  if (!isAcceptedDictionary(*properties)) return;
  KAKeyChainWrapper::keyChainStore().storeSetDictionary(*properties->dictionaryValue(), kCustomPropertyItem);
}

void KACrash::clearCrashCustomProperty() { KAKeyChainWrapper::keyChainStore().storeRemoveItemForKey(kCustomPropertyItem); }

// Without a value this clears; a rejected or unconvertible dictionary leaves the earlier user
// information in place.
void KACrash::setCrashUserInfo(const std::optional<platform::PropertyValue>& userInfo) {
  if (!userInfo) return clearCrashUserInfo();
  if (!isAcceptedDictionary(*userInfo)) return;
  if (auto json = userInfo->toJson()) CrashReporter::shared().setUserInfo(std::move(*json));
}

void KACrash::clearCrashUserInfo() { CrashReporter::shared().setUserInfo(nlohmann::json::object()); }

// Both copies of the address must change together, or url() would differ from where reports go.
void KACrash::updateUrl(const std::string& url) {
  sharedManager().url_.set(url);
  KACrashInstallationStandard::sharedInstance().setUrl(url);
}

std::size_t KACrash::reportCount() { return CrashReporter::shared().completeReportIDs().size(); }

void KACrash::deleteIncompleteReports() { CrashReporter::shared().deleteIncompleteReports(); }

void KACrash::deleteAllReports() { CrashReporter::shared().deleteAllReports(); }

// The custom properties in the keychain store are not touched here; clearCrashCustomProperty()
// removes those.
void KACrash::reset() {
  onCrash_ = nullptr;
  url_.set("");
  apiToken_.set("");
  UUID_.set("");
  KACrashInstallationStandard::sharedInstance().setUrl("");
  CrashReporter::shared().reset();
}

}  // namespace kanalytics
