/*
 * Checks the path of a crash from a stored report to an upload, and the writing of that report by
 * a process that really dies. Most tests call start(), plant a JSON report in the reporter's store
 * directory and trigger sending, directly or by activating the app, then compare what the test
 * server received with the reports still stored. The tests of real crashes run this same binary
 * again as a child on the same device directory; the disabled child test reads two environment
 * variables, starts the SDK and crashes. Settings and handlers go in after start() and before the
 * activation that is to see them.
 */
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "KAnalytics/Crash/KACrash.h"
#include "KAnalytics/Crash/KACrashReportFilter.h"
#include "KAnalytics/Crash/KACrashReporter.h"
#include "KAnalytics/common/KAAESCrypto.h"
#include "KAnalytics/common/KACustomHandler.h"
#include "KAnalytics/common/KACustomHandlerManager.h"
#include "KAnalytics/common/KAEngine.h"
#include "KAnalytics/common/KAFileManager.h"
#include "KAnalytics/common/KAGlobalQueue.h"
#include "KAnalytics/common/KAKeyChainWrapper.h"
#include "KAnalytics/common/KAPIIManager.h"
#include "KAnalytics/common/KAnalytics.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/DeviceDirectory.h"
#include "platform/ui/Application.h"
#include "platform/ui/FontManager.h"
#include "platform/ui/ScreenDriver.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "tests/kanalytics/AnalyticsServerFixture.h"

using namespace std::chrono_literals;

namespace {

using kanalytics::KACrash;
using kanalytics::KAEngine;
using kanalytics::KAnalytics;
using platform::crashreport::CrashReporter;

// crashChild sets both variables and the child test skips unless both are there, so a run that
// merely enables disabled tests does not crash.
constexpr const char* kChildDeviceVariable = "KEYVANT_CRASH_CHILD_DEVICE";
constexpr const char* kChildKindVariable = "KEYVANT_CRASH_CHILD_KIND";
// File name inside the device directory. The child builds its marker path from it and the parent
// looks for the same name once the child is dead.
constexpr const char* kCrashMarker = "crashed";

// Set before the child crashes; the callback may only make a file, as a signal handler may.
char crashMarkerPath[PATH_MAX];
// Only the existence of the file counts, so nothing is written to it. A failed open is passed
// over: no error can be reported from here, and the parent notices the missing file.
void markCrash() {
  const int marker = ::open(crashMarkerPath, O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (marker >= 0) ::close(marker);
}

// Builds the "error" section of a stored report for a signal. The name goes in twice, as the
// reason and inside "signal", yet the first test expects the cause to stay "unsymbolicated": a
// signal's reason is not taken as a cause.
nlohmann::json signalError(const char* name, int number) {
  return {{"type", "signal"}, {"reason", name}, {"signal", {{"signal", number}, {"name", name}}}};
}

// What the host's custom handler heard.
class CrashMomentsHandler : public kanalytics::KACustomHandler {
 public:
  // Claims just the three moments recorded below and answers false for the rest.
  bool respondsTo(Method method) const override {
    return method == Method::crashConsentPresent || method == Method::crashConsentDismiss ||
           method == Method::willSendCrashReport;
  }
  void crashConsentPresent(bool presented, const std::optional<platform::Error>&) override {
    heard.push_back(presented ? "present" : "not presented");
  }
  void crashConsentDismiss(std::int64_t code) override { heard.push_back("dismiss " + std::to_string(code)); }
  void willSendCrashReport(bool willSend) override { heard.push_back(willSend ? "send" : "no send"); }

  // In order of arrival, so a test can compare the whole sequence, for example "present", "dismiss
  // 1", "send", and thereby also prove that nothing else was heard.
  std::vector<std::string> heard;
};

// Shared ground of the crash tests: the SDK configuration is written in the constructor, so it is
// in place before any start(), and the helpers plant reports, read records and run crashing
// children.
class KACrashTest : public kanalyticstest::AnalyticsServerFixture {
 protected:
  KACrashTest() { writeSdkConfiguration(); }
  ~KACrashTest() override {
    // Released by hand because a member is destroyed only after this body has run, which would be
    // after the application was reset.
    window.reset();
    platform::ui::Application::shared().reset();
  }

  // The app's start-up, before its first activation.
  void start() {
    // Stands for a new process, and tests call start() repeatedly for that reason. Stored reports
    // and the saved "never ask again" answer outlast it, which the later tests rely on.
    kanalyticstest::SdkProcessState::restart();
    KAnalytics::initializeWithVerbose(false);
    settle();
  }
  // Writes the report as <id>.json, so id 7 becomes 7.json and a second call with the same id
  // replaces the first. The default major version is the one that gets sent; a test passes 2 to
  // get a report that is left alone.
  static void storeReport(std::int64_t id, const nlohmann::json& error, int major = 3) {
    nlohmann::json report = {{"report", {{"version", {{"major", major}, {"minor", 0}}}, {"process_name", "Pad"}}},
                             {"user", nlohmann::json::object()}};
    // A null error leaves the whole "crash" section out, which is how the "no error section" case
    // is made.
    if (!error.is_null()) report["crash"] = {{"error", error}};
    std::filesystem::create_directories(CrashReporter::storeDirectory());
    // The stream is a temporary, so it is flushed and closed at the end of this statement and the
    // file is complete when the function returns.
    std::ofstream(CrashReporter::storeDirectory() / (std::to_string(id) + ".json")) << report.dump();
  }
  // Runs the filter on one stored report without sending anything. The result of reportWithID is
  // dereferenced unchecked, so the report must have been stored first.
  static nlohmann::json recordOf(std::int64_t id) {
    return kanalytics::KACrashReportFilter::filterWithReportStyle(platform::crashreport::AppleReportStyle::symbolicated,
                                                                  std::nullopt)
        ->crashRecord(*CrashReporter::shared().reportWithID(id));
  }
  std::vector<nlohmann::json> receivedCrashes() {
    std::vector<nlohmann::json> crashes;
    for (const auto& text : server().crashes()) crashes.push_back(nlohmann::json::parse(text));
    return crashes;
  }
  // Needed wherever the permission alert is expected. The window is kept in a member so that a
  // test can later ask its root view controller what is presented.
  void showWindow() {
    window = std::make_shared<platform::ui::Window>();
    window->setRootViewController(std::make_shared<platform::ui::ViewController>());
    window->makeKeyAndVisible();
  }

  // Runs the child test of `kind` on this device; its wait status.
  int crashChild(const char* kind) {
    // Replacing the forked image with a fresh run of the binary gives the child none of the
    // parent's threads or SDK state. The two share only the device directory, through which the
    // report comes back.
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
      ::setenv(kChildDeviceVariable, device.path().c_str(), 1);
      ::setenv(kChildKindVariable, kind, 1);
      // The child runs the one test the filter names, whichever shard the parent runs in.
      ::unsetenv("GTEST_TOTAL_SHARDS");
      ::unsetenv("GTEST_SHARD_INDEX");
      ::execl("/proc/self/exe", "test_kanalytics", "--gtest_also_run_disabled_tests",
              "--gtest_filter=KACrashChild.*", nullptr);
      ::_exit(127);
    }
    // The raw wait status is returned, to be read with WIFSIGNALED and WTERMSIG. Callers test for
    // -1 first, since that means fork or waitpid failed and is no wait status. A failed exec shows
    // up as exit code 127, which is not a death by signal.
    int status = 0;
    return ::waitpid(child, &status, 0) == child ? status : -1;
  }

  std::shared_ptr<platform::ui::Window> window;
};

TEST_F(KACrashTest, ARecordTellsTheCauseFromTheStoredReport) {
  start();
  struct Case {
    const char* name;
    nlohmann::json error;
    const char* cause;
    const char* crashSource;
    // Whether last_function holds something other than "unsymbolicated".
    bool diagnosed;
  };
  // With reasons at both levels the nested one wins: "inner" over "outer". The error's own reason
  // serves when there is no nested section, and a report without an error section is put down to
  // the framework itself.
  const Case cases[] = {
      {"nested reason", {{"type", "nsexception"}, {"reason", "outer"}, {"nsexception", {{"name", "E"}, {"reason", "inner"}}}},
       "inner", "unsymbolicated", true},
      {"reason on the error", {{"type", "nsexception"}, {"reason", "outer"}}, "outer", "unsymbolicated", false},
      {"signal", signalError("SIGSEGV", SIGSEGV), "unsymbolicated", "unsymbolicated", true},
      {"no error section", nullptr, "unsymbolicated", "TallyKit", false},
  };
  // Rows get ids 101 to 104, so each reads its own report and not one left by an earlier row.
  std::int64_t id = 100;
  for (const auto& row : cases) {
    storeReport(++id, row.error);
    const auto record = recordOf(id);
    EXPECT_EQ(record["cause"], row.cause) << row.name;
    EXPECT_EQ(record["crashsource"], row.crashSource) << row.name;
    EXPECT_EQ(record["last_function"] != "unsymbolicated", row.diagnosed) << row.name;
    // The placeholder text and the "TallyKit" source must come together: either both are in the
    // record or neither is.
    EXPECT_EQ(record["crash"] == "ERROR IS CRASH FRAMEWORK", std::string(row.crashSource) == "TallyKit") << row.name;
    EXPECT_EQ(record["customprop"], nlohmann::json::object()) << row.name;
    EXPECT_EQ(record["buildgenerationkey"], "") << row.name;
    EXPECT_FALSE(record.contains("mam")) << row.name;
  }
}

TEST_F(KACrashTest, ARecordCarriesTheStoredPropertiesDeviceAndEncryptedUser) {
  start();
  storeReport(7, signalError("SIGABRT", SIGABRT));
  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  // With the item gone the record has no "deviceinfo" key at all, unlike "customprop", which stays
  // as an empty object when nothing is set.
  store.storeRemoveItemForKey("kKA_DeviceInfo");
  EXPECT_FALSE(recordOf(7).contains("deviceinfo"));

  using Dictionary = platform::PropertyValue::Dictionary;
  store.storeSetDictionary(Dictionary{{"model", platform::PropertyValue("Pad")}}, "kKA_DeviceInfo");
  KAnalytics::setCrashCustomProperty(platform::PropertyValue(Dictionary{{"plan", platform::PropertyValue("pro")}}));
  // Too long once pretty-printed: ignored, the stored one stays.
  KAnalytics::setCrashCustomProperty(
      platform::PropertyValue(Dictionary{{"note", platform::PropertyValue(std::string(100000, 'x'))}}));
  KAEngine::getInstance().trackWithPII(true);
  auto record = recordOf(7);
  EXPECT_EQ(record["deviceinfo"], (nlohmann::json{{"model", "Pad"}}));
  EXPECT_EQ(record["customprop"], (nlohmann::json{{"plan", "pro"}}));
  // "mam" is there only while PII tracking is on. The comparison relies on the encryption giving
  // the same text each time for the same input.
  EXPECT_EQ(record["mam"], kanalytics::KAAESCrypto::sharedManager().getBase64StringFor("default"));

  // The stored report is unchanged, yet its next record differs: user and custom properties are
  // looked up when the record is made, not when the crash was stored.
  KAEngine::getInstance().trackWithPII(false);
  KAnalytics::setCrashCustomProperty(std::nullopt);
  record = recordOf(7);
  EXPECT_FALSE(record.contains("mam"));
  EXPECT_EQ(record["customprop"], nlohmann::json::object());
}

TEST_F(KACrashTest, StoredReportsGoFiveSecondsApartAndAcceptedOnesAreDeleted) {
  start();
  for (const std::int64_t id : {1, 2, 3}) storeReport(id, signalError("SIGSEGV", SIGSEGV));
  // Format version 2, where the other three have 3; this one must still be in the store at the
  // end.
  storeReport(4, signalError("SIGSEGV", SIGSEGV), 2);
  KAEngine::getInstance().applicationDidBecomeActive();
  ASSERT_TRUE(pumpUntil([&] { return server().crashes().size() == 1; }));
  // Lets the handling of the first answer finish before the clock moves, so that the wait for the
  // second report is already running when time is advanced.
  ASSERT_TRUE(waitUntilIdle());
  // Tests the edge of the interval: at 4999 ms still one upload, and the one further millisecond
  // that makes 5000 lets the second go.
  advance(4999ms);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(server().crashes().size(), 1u);
  advance(1ms);
  ASSERT_TRUE(pumpUntil([&] { return server().crashes().size() == 2; }));
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return server().crashes().size() == 3; }));
  // A report of another format version is neither sent nor deleted.
  ASSERT_TRUE(pumpUntil([] { return CrashReporter::shared().reportIDs() == std::vector<std::int64_t>{4}; }));
  // The id serves to delete the local report after an accepted upload and must not travel with the
  // record.
  for (const auto& record : receivedCrashes()) {
    EXPECT_FALSE(record.contains("reportID"));
    EXPECT_EQ(record["crashsource"], "unsymbolicated");
  }
  EXPECT_EQ(lastQueryTo("addnewioscrash"), "mode=1&identifier=com.kelo.inhouse.keyvant");
}

TEST_F(KACrashTest, OnlyAReportTheServerAcceptedGoes) {
  using Answer = localkelo::AnalyticsService::CrashAnswer;
  struct Case {
    const char* name;
    Answer answer;
    bool elsewhere;  // sent to an address given later, which the server does not serve
    bool deleted;
  };
  // Success is status 2000, as a number or as text. A refusal and a missing answer both keep the
  // report for a later try.
  const Case cases[] = {{"status 2000", Answer::accept, false, true},
                        {"status \"2000\"", Answer::acceptWithTextStatus, false, true},
                        {"status 4000", Answer::refuse, false, false},
                        {"no answer", Answer::accept, true, false}};
  for (const auto& row : cases) {
    start();
    // Rows that end without deletion leave their report behind, which would spoil the count of the
    // next row.
    CrashReporter::shared().deleteAllReports();
    storeReport(1, signalError("SIGBUS", SIGBUS));
    server().setCrashAnswer(row.answer);
    const auto word = row.elsewhere ? "addnewcrash" : "addnewioscrash";
    if (row.elsewhere) {
      // Works on a copy of the address and swaps only the endpoint word; the length passed is that
      // of the old word, as the new one is shorter.
      auto url = KACrash::sharedManager().url();
      KACrash::updateUrl(url.replace(url.find("addnewioscrash"), std::string("addnewioscrash").size(), word));
    }
    // Requests of earlier rows stay counted, so each row waits for one more than this.
    const auto asked = requestsTo(word);
    KACrash::sendPendingReports();
    ASSERT_TRUE(pumpUntil([&] { return requestsTo(word) == asked + 1; })) << row.name;
    // The request has arrived but its answer may not have been handled yet, and the report is
    // deleted only after that.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(KACrash::reportCount(), row.deleted ? 0u : 1u) << row.name;
  }
}

TEST_F(KACrashTest, WithoutAnUploadAddressNothingGoesAndTheReportStays) {
  start();
  storeReport(1, signalError("SIGBUS", SIGBUS));
  // Set after start(), so that it replaces the address the SDK took up while starting.
  KACrash::updateUrl("");
  KACrash::sendPendingReports();
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addnewioscrash"), 0u);
  EXPECT_EQ(KACrash::reportCount(), 1u);
}

TEST_F(KACrashTest, ARecordThatCannotBeWrittenIsNotSentAndItsReportStays) {
  start();
  storeReport(1, signalError("SIGILL", SIGILL));
  // The byte 0xff can never occur in UTF-8, so the JSON library throws when it serialises a record
  // with this model name.
  kanalytics::KAKeyChainWrapper::keyChainStore().storeSetDictionary(
      platform::PropertyValue::Dictionary{{"model", platform::PropertyValue(std::string("Pad\xff", 4))}},
      "kKA_DeviceInfo");
  KACrash::sendPendingReports();
  // The failure is noted in the non-fatal queue. Waiting for that entry proves sending was tried;
  // otherwise the absence of a request would prove nothing.
  ASSERT_TRUE(pumpUntil([&] { return !queue()->queue(kanalytics::kKANonFatal).empty(); }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("addnewioscrash"), 0u);
  EXPECT_EQ(KACrash::reportCount(), 1u);
}

TEST_F(KACrashTest, ThePermissionAlertsFourAnswers) {
  struct Case {
    const char* title;
    std::int32_t code;
    bool sent;
    bool crashStatus;
    bool askAgain;
  };
  // Only "Always send" leaves the crash report status on, and only the last row stops further
  // questions. That row must stay last, because the check after the loop depends on its saved
  // answer.
  const Case cases[] = {{"Always send", 0, true, true, true},
                        {"Send", 1, true, false, true},
                        {"Not now", 2, false, false, true},
                        {"Never ask again", 3, false, false, false}};
  for (const auto& row : cases) {
    start();
    showWindow();
    CrashReporter::shared().deleteAllReports();
    storeReport(1, signalError("SIGFPE", SIGFPE));
    const auto handler = std::make_shared<CrashMomentsHandler>();
    kanalytics::KACustomHandlerManager::setCustomHandler(handler);
    std::optional<std::int32_t> hostHeard;
    KAnalytics::setCrashConsentDismissCompletionHandler([&](std::int32_t code) { hostHeard = code; });
    // With automatic reporting off and permission asking on, the activation below has to ask. Both
    // are set in every row because the previous answer may have changed them.
    KAnalytics::setCrashReportStatus(false);
    kanalytics::KAPIIManager::getInstance().setCrashReportPermissionStatus(true);
    const auto sentBefore = server().crashes().size();

    KAEngine::getInstance().applicationDidBecomeActive();
    platform::ui::ScreenDriver driver;
    ASSERT_TRUE(driver.tapAlertAction(row.title)) << row.title;
    // The store empties for all four answers: a declined report is deleted, not kept for later.
    ASSERT_TRUE(pumpUntil([&] { return KACrash::reportCount() == 0; })) << row.title;
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(server().crashes().size() - sentBefore, row.sent ? 1u : 0u) << row.title;
    EXPECT_EQ(hostHeard, row.code) << row.title;
    std::vector<std::string> expected = {"present", "dismiss " + std::to_string(row.code)};
    // A refusal brings no "no send" moment. For "Not now" the handler hears just "present" and
    // "dismiss 2".
    if (row.sent) expected.push_back("send");
    EXPECT_EQ(handler->heard, expected) << row.title;
    EXPECT_EQ(KAnalytics::crashReportStatus(), row.crashStatus) << row.title;
    EXPECT_EQ(kanalytics::KAPIIManager::getInstance().shouldAskPermissionForCrashReport(), row.askAgain)
        << row.title;
  }
  // Never asked again: the next process deletes what it finds without a question.
  start();
  storeReport(2, signalError("SIGFPE", SIGFPE));
  KAEngine::getInstance().applicationDidBecomeActive();
  // Checked without pumping, so the deletion must be finished when the activation call returns.
  EXPECT_EQ(KACrash::reportCount(), 0u);
  EXPECT_FALSE(window->rootViewController()->presentedViewController());
}

TEST_F(KACrashTest, TheFirstActivationLoadsTheFontAsksAboutCrashesThenNotesTheVersionAndRestores) {
  // Written before start() so that the SDK runs as version 2.0, the value that must replace the
  // stored "1.9" below.
  std::ofstream(sdk.appBundle / "Info.plist")
      << "<plist><dict><key>CFBundleDisplayName</key><string>Pad</string>"
         "<key>CFBundleIdentifier</key><string>com.kelo.inhouse.keyvant</string>"
         "<key>CFBundleShortVersionString</key><string>2.0</string>"
         "<key>KA_DEBUG_MODE</key><integer>1</integer></dict></plist>";
  start();
  showWindow();
  storeReport(1, signalError("SIGFPE", SIGFPE));
  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  store.storeSetString("1.9", "kJU_PreviousAppVersion");
  KAnalytics::setCrashReportStatus(false);
  kanalytics::KAPIIManager::getInstance().setCrashReportPermissionStatus(true);
  // What had happened when the crash question came up.
  struct AskedHandler : kanalytics::KACustomHandler {
    bool respondsTo(Method method) const override { return method == Method::crashConsentPresent; }
    void crashConsentPresent(bool, const std::optional<platform::Error>&) override {
      // Sampled inside the callback, since after the activation returns one could no longer tell
      // whether the font or the question came first.
      fontLoaded = !platform::ui::FontManager::shared().registeredFontFiles().empty();
      previousVersion = kanalytics::KAKeyChainWrapper::keyChainStore().storeStringForKey("kJU_PreviousAppVersion");
    }
    bool fontLoaded = false;
    std::optional<std::string> previousVersion;
  };
  const auto handler = std::make_shared<AskedHandler>();
  kanalytics::KACustomHandlerManager::setCustomHandler(handler);
  // Clears fonts registered earlier, so that one found during the question was loaded by this
  // activation.
  platform::ui::FontManager::shared().reset();
  KAEngine::getInstance().applicationDidBecomeActive();
  EXPECT_TRUE(handler->fontLoaded);
  EXPECT_EQ(handler->previousVersion, "1.9");
  // The alert is still unanswered here: the version is noted without waiting for the user.
  EXPECT_EQ(store.storeStringForKey("kJU_PreviousAppVersion"), "2.0");
  ASSERT_TRUE(platform::ui::ScreenDriver().tapAlertAction("Not now"));
  ASSERT_TRUE(waitUntilIdle());
  // The handler and the font manager are shared by the whole process, so both are put back for the
  // tests that follow.
  kanalytics::KACustomHandlerManager::setCustomHandler(nullptr);
  platform::ui::FontManager::shared().reset();
}

TEST_F(KACrashTest, TheFileReporterKeepsItsDefaultsAndWritesRecordsInItsKeyOrder) {
  auto& reporter = kanalytics::KACrashReporter::sharedInstance();
  EXPECT_FALSE(reporter.isMachExceptionHandlerEnabled());
  EXPECT_FALSE(reporter.shouldReportOnStartCrash());
  EXPECT_FALSE(reporter.shouldKeepRunning());
  EXPECT_EQ(reporter.minSessionDuration(), 3);

  // Compared as text because parsed JSON would hide the key order. With nothing stored, the three
  // optional parts are left out, not written as empty.
  const auto bare = reporter.toAnalyticsFormat("Incident", "main", "boom");
  EXPECT_EQ(bare.dump(), R"({"crash":"Incident","last_function":"main","cause":"boom",)"
                         R"("crashsource":"unsymbolicated","buildgenerationkey":""})");
  auto& store = kanalytics::KAKeyChainWrapper::keyChainStore();
  // These three items fill the optional parts, which appear between "crash" and "last_function".
  store.storeSetDictionary({{"model", "iPhone X"}}, kanalytics::KAPIIManager::kDeviceInfoItem);
  store.storeSetDictionary({{"plan", "free"}}, KACrash::kCustomPropertyItem);
  store.storeSetDictionary({{"mam", "c2VjcmV0"}}, kanalytics::KACrashReporter::kCrashUserInfoItem);
  EXPECT_EQ(reporter.toAnalyticsFormat("Incident", "main", "boom").dump(),
            R"({"crash":"Incident","deviceinfo":{"model":"iPhone X"},"customprop":{"plan":"free"},"mam":"c2VjcmV0",)"
            R"("last_function":"main","cause":"boom","crashsource":"unsymbolicated","buildgenerationkey":""})");

  // The directory has to exist first, as opening a file stream does not create one.
  ASSERT_TRUE(kanalytics::KAFileManager::createCrashDir(""));
  std::ofstream(reporter.filePath("r1")) << "report";
  EXPECT_EQ(reporter.filePath("r1"), kanalytics::KAFileManager::dirPathForCrash() / "r1");
  EXPECT_EQ(reporter.getListOfCrashFiles(), std::vector<std::string>{"r1"});
  EXPECT_TRUE(reporter.removeCrashReport("r1"));
  EXPECT_TRUE(reporter.getListOfCrashFiles().empty());
}

// A child process started on the parent's device directory, which starts the SDK and crashes.
TEST(KACrashChild, DISABLED_StartsTheSdkAndCrashes) {
  const char* device = std::getenv(kChildDeviceVariable);
  const char* kind = std::getenv(kChildKindVariable);
  if (!device || !kind) GTEST_SKIP();
  // Must come before the SDK starts, so that the report lands in the directory the parent will
  // look at.
  platform::DeviceDirectory::use(device);
  kanalyticstest::SdkProcessState sdk(device);
  const std::string crash = kind;
  if (crash == "with callback") {
    // The path is built now because the callback may not allocate. Copying at most PATH_MAX - 1
    // bytes into a zero-initialised global keeps the terminating zero.
    std::strncpy(crashMarkerPath, (std::filesystem::path(device) / kCrashMarker).c_str(), PATH_MAX - 1);
    KACrash::sharedManager().setOnCrash(&markCrash);
  }
  KAnalytics::initializeWithVerbose(false);
  // The limit comes after start-up so that it does not hit the files the SDK writes then. SIGXFSZ
  // is ignored because it would otherwise kill the child at the first write past 64 bytes, instead
  // of letting that write fail, and the parent expects SIGSEGV.
  if (crash == "full disk") {
    // The disk takes a few bytes more of the report, then none.
    ::signal(SIGXFSZ, SIG_IGN);
    const rlimit full{64, 64};
    ::setrlimit(RLIMIT_FSIZE, &full);
  }
  if (crash == "bad write" || crash == "with callback" || crash == "full disk") {
    // Volatile keeps the compiler from dropping a write to memory that nothing reads.
    volatile int* nowhere = nullptr;
    *nowhere = 1;
  }
  if (crash == "abort") std::abort();
  if (crash == "facade") KAnalytics::crash();
  // Thrown on a thread of its own, where nothing catches it.
  if (crash == "exception") std::thread([] { throw std::runtime_error("the disk is full"); }).join();
}

TEST_F(KACrashTest, ACrashedProcessesReportReachesTheServerFromTheNextProcess) {
  struct Case {
    const char* kind;
    int signal;
    const char* cause;
  };
  // An exception nobody catches ends in std::terminate and abort, hence SIGABRT for the last two
  // rows. The cause is searched for as a part of the text, so "range_check" may stand inside a
  // longer message.
  const Case cases[] = {{"bad write", SIGSEGV, "unsymbolicated"},
                        {"abort", SIGABRT, "unsymbolicated"},
                        {"exception", SIGABRT, "the disk is full"},
                        {"facade", SIGABRT, "range_check"}};
  for (const auto& row : cases) {
    const int status = crashChild(row.kind);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << row.kind << " exited with " << status;
    EXPECT_EQ(WTERMSIG(status), row.signal) << row.kind;

    // Called after the child is dead, so this plays the next process, which finds the child's
    // report in the shared directory.
    start();
    ASSERT_EQ(KACrash::reportCount(), 1u) << row.kind;
    const auto before = server().crashes().size();
    KAEngine::getInstance().applicationDidBecomeActive();
    ASSERT_TRUE(pumpUntil([&] { return KACrash::reportCount() == 0; })) << row.kind;
    ASSERT_EQ(server().crashes().size(), before + 1) << row.kind;
    const auto record = receivedCrashes().back();
    EXPECT_NE(record["cause"].get<std::string>().find(row.cause), std::string::npos) << row.kind << record["cause"];
    EXPECT_NE(record["crash"].get<std::string>().find("Report Version:      3"), std::string::npos) << row.kind;
  }
}

// The crash-time callback handed to the installation runs in the crashing process, after its
// report is written; none runs unless one was set.
TEST_F(KACrashTest, TheCrashTimeCallbackRunsOnlyWhenOneIsSet) {
  for (const char* kind : {"bad write", "with callback"}) {
    // Removes the marker of an earlier round; a missing file is no error here.
    std::filesystem::remove(device.path() / kCrashMarker);
    const int status = crashChild(kind);
    ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << kind << " exited with " << status;
    EXPECT_EQ(WTERMSIG(status), SIGSEGV) << kind;
    EXPECT_EQ(std::filesystem::exists(device.path() / kCrashMarker), std::string(kind) == "with callback") << kind;
    start();
    EXPECT_EQ(KACrash::reportCount(), 1u) << kind;
    // Without this the second round would find two reports instead of its own one.
    KACrash::deleteAllReports();
  }
  // The callback was set in the child's memory only, so the parent still has none.
  EXPECT_FALSE(KACrash::sharedManager().onCrash()) << "the SDK sets none";
}

// A report the disk took only a part of is not put in place: it could never be sent, and the next
// start would ask about it every time.
TEST_F(KACrashTest, AReportTheDiskTookOnlyAPartOfIsNotPutInPlace) {
  const int status = crashChild("full disk");
  ASSERT_TRUE(status != -1 && WIFSIGNALED(status)) << "exited with " << status;
  // A report that cannot be written must not change how the process dies: the original signal
  // still ends it.
  EXPECT_EQ(WTERMSIG(status), SIGSEGV);
  EXPECT_EQ(CrashReporter::shared().reportIDs(), std::vector<std::int64_t>{});
  std::error_code error;
  // Looks past the report ids to catch a leftover partial file under another name. If the
  // directory is missing, is_empty sets the error and returns false, so the check also needs the
  // directory to exist.
  EXPECT_TRUE(std::filesystem::is_empty(CrashReporter::storeDirectory(), error)) << "nothing of it is left";
}

}  // namespace
