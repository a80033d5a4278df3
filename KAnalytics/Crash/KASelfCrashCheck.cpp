/*
 * Attributes a crash text to one of two products by searching it for known class and file names.
 * The constructor fills two fixed lists, and check runs the same search over each in turn, so a
 * text that matches both is settled by the order of the tests. Nothing changes after construction,
 * so threads can share an instance.
 */
#include "KAnalytics/Crash/KASelfCrashCheck.h"

#include <algorithm>

namespace kanalytics {

// Matching is by substring, so a short entry covers longer names: "KLog" also hits
// "KLogExtension", and "KPassgate" hits each name that contains it. A new entry must be
// distinctive enough not to turn up in a host app's own symbols.
KASelfCrashCheck::KASelfCrashCheck()
    : classNames_{"KASysProperties",
                  "KACrashReportSinkStandard",
                  "KAWindowAlertView",
                  "KFileManager",
                  "KAGlobalQueue",
                  "KAFlush",
                  "KAScreenTracker",
                  "UIViewController+Trackable",
                  "KNetworking",
                  "KNetworkUtils",
                  "KSystemInfo",
                  "KAMacros",
                  "KLog",
                  "KAEvent",
                  "KAObject",
                  "KAScreenObject",
                  "KASession",
                  "KAPayloadObject",
                  "KANonFatalErrorObject",
                  "KACrash",
                  "KACrashInstallationStandard",
                  "KACrashReportFilter",
                  "KACrashReportSinkStandard",
                  "KAEngine",
                  "KAnalytics",
                  "KAUpdateManager",
                  "KAStoreReviewManager"},
      iamClassNames_{"KPassgateConstants",
                     "NSData+KPassgateEncryption",
                     "KPassgateEnums",
                     "KPassgateKeychainWrapper",
                     "KPassgateKeyPairUtil",
                     "KPassgateLogger",
                     "KPassgateNetworkManager",
                     "KPassgateRequestBlocks",
                     "KPassgateBrowserSignInViewController",
                     "KPassgateAccountsTableViewController",
                     "KPIdentityErrorHandler",
                     "KPIdentityHelpers",
                     "KPIdentityKeychainUtil",
                     "KPIdentityToken",
                     "KPIdentityUtil",
                     "KPassgateDCUtil",
                     "KPassgate",
                     "KPassgateProfileData",
                     "KPassgateUser"} {}

std::string KASelfCrashCheck::check(const std::string& crashText) const {
  // A text with both "KAEngine" and "KPassgateUser" gives "TallyKit"; the second list is not
  // searched.
  if (checkWithClassnames(classNames_, crashText)) return "TallyKit";
  if (checkWithClassnames(iamClassNames_, crashText)) return "Passgate";
  // An empty result means that neither list matched, as for an empty crash text.
  return "";
}

bool KASelfCrashCheck::checkWithClassnames(const std::vector<std::string>& names,
                                           const std::string& forString) {
  // Stops at the first hit, and an empty list gives false. An empty name would match every text,
  // so the lists must not hold one.
  return std::ranges::any_of(
      names, [&](const std::string& name) { return forString.find(name) != std::string::npos; });
}

}  // namespace kanalytics
