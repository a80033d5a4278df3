#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "KAnalytics/common/KAPIIManager.h"
#include "app/AnalyticsFacade.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "platform/crashreport/CrashReporter.h"
#include "platform/foundation/AtomicFile.h"
#include "tests/app/shell/DemoScriptFixture.h"
#include "tests/support/OpenToOthers.h"
#include "tests/support/ShellProcess.h"

namespace shelltest {
namespace {

constexpr const char* kConsentQuestion = "Label \"Help us improve\"";

// The questions the analytics SDK puts to the person, on the app's own road against the local
// servers as the device shell prepares them.
class AnalyticsQuestionsTest : public DemoScriptTest {
 protected:
  AnalyticsQuestionsTest() { bindAnalyticsSDK(); }

  localkelo::AnalyticsService& analyticsServer() { return kelo.analyticsService(); }
};

// Asha is signed in; Ravi, added after her, is asked how his usage may be shared, and the question
// goes without an answer.
struct UnansweredConsent {
  const char* name;
  const char* takenAway;
};

class UnansweredConsentTest : public AnalyticsQuestionsTest,
                              public ::testing::WithParamInterface<UnansweredConsent> {
 protected:
  UnansweredConsentTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_P(UnansweredConsentTest, TheQuestionIsAskedAgainAtTheNextStartAndItsAnswerHolds) {
  const auto run = runRoad(std::string(kAshaOnHomeCommands) +
                           "open-url kkvmdm://open?showscreen=switchaccounts\ntap Add\nwait\n" +
                           GetParam().takenAway + "relaunch\nwait\ntap \"Do not track\"\nwait\n" +
                           "tap coachMarkHint\ntap coachMarkHint\ntap Settings\nrow Privacy\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto started = between(run.output, "relaunch", "tap \"Do not track\"");
  EXPECT_NE(started.find(kConsentQuestion), std::string::npos) << run.output;
  EXPECT_NE(started.find("Label \"ravi@kelo.test\""), std::string::npos) << started;
  EXPECT_EQ(between(run.output, "tap \"Do not track\"").find(kConsentQuestion), std::string::npos)
      << run.output;
  // His choice, not the switches' defaults, is what his privacy settings show.
  const auto privacy = between(run.output, "row Privacy");
  EXPECT_NE(privacy.find("Switch \"switchStats\" off"), std::string::npos) << privacy;
  EXPECT_NE(privacy.find("Switch \"switchCrash\" off"), std::string::npos) << privacy;
  EXPECT_EQ(keyvant::AnalyticsFacade::shared()->getPrivacyStatusOfUser("ravi@kelo.test"),
            kanalytics::KAPIIManager::kConsentAnonymous);
}

// A push asking Asha to show her code on the page stands over the question; its Close takes both away.
constexpr const char* kOptionsCardClosed =
    R"(push {"aps": {"alert": {"title": "Sign-in attempt", "body": "Chrome on Mac"}, "category": "SIGNIN_PUSH"}, )"
    R"("rfid": "type=0&category=2&kuid=1001&city=Pune&browser=Chrome&os=Mac"})"
    "\nwait\ntap Close\nwait\n";

INSTANTIATE_TEST_SUITE_P(
    Roads, UnansweredConsentTest,
    ::testing::Values(UnansweredConsent{"ALinkToDevices",
                                        "open-url kkvmdm://open?showscreen=devices\nwait\nclock +1\n"},
                      UnansweredConsent{"AnOptionsCardClosed", kOptionsCardClosed}),
    [](const auto& info) { return std::string(info.param.name); });

// Asha's phone with crash reports off, whose app crashed: the shell it ran in died of a
// segmentation fault. The next start runs against what that shell's servers kept.
struct CrashAnswer {
  const char* action;
  bool sent;
  bool alwaysSent;
  bool askedAgain;
};

class CrashQuestionTest : public AnalyticsQuestionsTest, public ::testing::WithParamInterface<CrashAnswer> {
 protected:
  // The shell crashes once for the suite; each later test's phone is a copy of the one it left.
  void crashWithReportsOff() {
    namespace fs = std::filesystem;
    if (crashedPhone_) {
      takeCopyOf(*crashedPhone_);
    } else {
      ASSERT_NO_FATAL_FAILURE(crash());
      const auto kept = fs::path(::testing::TempDir()) / ("crashed-phone-" + std::to_string(::getpid()));
      fs::remove_all(kept);
      fs::copy(device.path(), kept, fs::copy_options::recursive);
      crashedPhone_ = kept;
    }
    ASSERT_EQ(platform::crashreport::CrashReporter::shared().reportCount(), 1u);
    // What the shell's run wrote, its settings, lock, servers' state and crash report among it, is
    // the phone's alone: every file 0600, every folder 0700.
    EXPECT_EQ(keyvanttest::openToOthers(device.path()), std::vector<std::string>{});
    kept_ = std::make_unique<localkelo::KeptServerState>(
        kelo, device.path() / deviceshell::ShellServers::kStateFolder);
    deviceshell::ShellServers::prepareForSignIn(server());
  }
  static void TearDownTestSuite() {
    if (crashedPhone_) std::filesystem::remove_all(*crashedPhone_);
    crashedPhone_.reset();
  }

 private:
  void crash() {
    // The process's own temporary folder, kept as private as the phone it sits in.
    const auto temporary = device.path() / "tmp";
    std::filesystem::create_directories(temporary);
    std::filesystem::permissions(temporary, std::filesystem::perms::owner_all);
    testsupport::ShellProcess crashed(KEYVANT_EXECUTABLE, {"--device", device.path().string()}, temporary);
    ASSERT_TRUE(crashed.type(std::string(kAshaOnHomeCommands) +
                             "tap Settings\nrow Privacy\ntap switchCrash\nhelp\n"));
    ASSERT_TRUE(crashed.printed("lists the commands")) << crashed.output << crashed.errors;
    ASSERT_NE(crashed.output.rfind("Switch \"switchCrash\" off"), std::string::npos) << crashed.output;
    crashed.signal(SIGSEGV);
    EXPECT_EQ(crashed.finish(), -1) << "died of the signal";
  }

  std::unique_ptr<localkelo::KeptServerState> kept_;
  static inline std::optional<std::filesystem::path> crashedPhone_;
};

TEST_P(CrashQuestionTest, TheNextStartAsksAboutTheReportAndTheAnswerIsDone) {
  const auto& answer = GetParam();
  ASSERT_NO_FATAL_FAILURE(crashWithReportsOff());
  const auto run =
      runRoad(std::string("wait\nalert \"") + answer.action + "\"\nwait\ntap Settings\nrow Privacy\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto asked = between(run.output, "wait", "alert");
  for (const auto* shown :
       {"Alert \"Keyvant closed unexpectedly\"", "Send a report so that we can fix the problem?",
        "Action \"Always send\"", "Action \"Send\"", "Action \"Not now\"", "Action \"Never ask again\"",
        "PVAuthHomeViewController"}) {
    EXPECT_NE(asked.find(shown), std::string::npos) << shown << "\n" << run.output;
  }
  EXPECT_EQ(between(run.output, "alert").find("closed unexpectedly"), std::string::npos) << run.output;
  // Sent or not, the report leaves the phone; the road's waits saw any upload end.
  EXPECT_EQ(platform::crashreport::CrashReporter::shared().reportCount(), 0u);
  EXPECT_EQ(analyticsServer().crashes().size(), answer.sent ? 1u : 0u);
  EXPECT_NE(between(run.output, "row Privacy")
                .find(std::string("Switch \"switchCrash\" ") + (answer.alwaysSent ? "on" : "off")),
            std::string::npos)
      << run.output;
  EXPECT_EQ(kanalytics::KAPIIManager::getInstance().shouldAskPermissionForCrashReport(), answer.askedAgain);
}

INSTANTIATE_TEST_SUITE_P(Answers, CrashQuestionTest,
                         ::testing::Values(CrashAnswer{"Always send", true, true, true},
                                           CrashAnswer{"Send", true, false, true},
                                           CrashAnswer{"Not now", false, false, true},
                                           CrashAnswer{"Never ask again", false, false, false}),
                         [](const auto& info) {
                           std::string name = info.param.action;
                           std::erase(name, ' ');
                           return name;
                         });

// Asha turned crash reports off; her app's last crash left a report the disk took only the opening
// of, alone or beside a whole one. Only a report that can be sent is asked about and sent, and the
// cut one goes.
struct CutReport {
  const char* name;
  bool withWholeReport;
};

class CutCrashReportTest : public AnalyticsQuestionsTest, public ::testing::WithParamInterface<CutReport> {
 protected:
  CutCrashReportTest() { deviceshell::ShellServers::prepareForSignIn(server()); }
};

TEST_P(CutCrashReportTest, OnlyAReportThatCanBeSentIsAskedAboutAndTheCutOneGoes) {
  const auto store = platform::crashreport::CrashReporter::storeDirectory;
  const std::string opening =
      R"({"report":{"version":{"major":3,"minor":0},"process_name":"keyvant","pid":4242},"user":{},"crash":{"error":)";
  alsoAfterEachStep([&](const std::string& step) {
    if (step != "tap switchCrash") return;
    ASSERT_TRUE(platform::AtomicFile::write(store() / "1000.json", opening));
    if (GetParam().withWholeReport) {
      ASSERT_TRUE(platform::AtomicFile::write(
          store() / "2000.json",
          opening + R"({"type":"signal","reason":"SIGSEGV","signal":{"signal":11,"name":"SIGSEGV"}}}})"));
    }
  });
  const auto run =
      runRoad(std::string(kAshaOnHomeCommands) + "tap Settings\nrow Privacy\ntap switchCrash\n" +
              "relaunch\nwait\n" + (GetParam().withWholeReport ? "alert Send\nwait\n" : ""));
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto started = between(run.output, "relaunch");
  EXPECT_EQ(started.find("closed unexpectedly") != std::string::npos, GetParam().withWholeReport)
      << run.output;
  EXPECT_FALSE(std::filesystem::exists(store() / "1000.json")) << "the cut report goes";
  EXPECT_FALSE(std::filesystem::exists(store() / "2000.json"));
  EXPECT_EQ(analyticsServer().crashes().size(), GetParam().withWholeReport ? 1u : 0u) << "the whole one is sent";
}

INSTANTIATE_TEST_SUITE_P(Stores, CutCrashReportTest,
                         ::testing::Values(CutReport{"Alone", false}, CutReport{"BesideAWholeOne", true}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace shelltest
