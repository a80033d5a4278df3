#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <ostream>
#include <string>
#include <vector>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/Logger/KALog.h"
#include "KAnalytics/common/KAFileManager.h"
#include "app/MultiUserUtil/PVUserHandler.h"
#include "deviceshell/DeviceShell.h"
#include "deviceshell/ShellServers.h"
#include "localkelo/KeptServerState.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/images/RGBAPixels.h"
#include "platform/ui/Image.h"
#include "tests/app/shell/DemoScriptFixture.h"

namespace shelltest {
namespace {

using platform::images::RGBAPixels;
using Pixel = std::array<std::uint8_t, 4>;

// A fresh phone signed in, home's hints passed, on the feedback form of Settings.
constexpr const char* kFeedbackForm =
    "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
    "tap coachMarkHint\ntap coachMarkHint\ntap Settings\nrow Feedback\n";

// Where the demo marks the screenshot, in the points of the form's annotation area (390 × 780 on
// this phone, the 390 × 844 screenshot fitted into it): the sketch's middle line, the arrow's line,
// and the pixellation box,
// 195 points square, moved to be centred on (100, 250).
constexpr double kAreaWidth = 390;
constexpr double kAreaHeight = 780;
constexpr double kArrowY = 600;
constexpr double kSketchY = 430;
constexpr double kBoxLeft = 2.5;
constexpr double kBoxTop = 152.5;
constexpr double kBoxSide = 195;
// The pixellation's blocks, in the screenshot's points, with an edge on its filter's centre (150, 150).
constexpr double kBlock = 25;

bool near(const Pixel& seen, const Pixel& expected, int tolerance) {
  for (int channel = 0; channel < 3; ++channel) {
    if (std::abs(seen[channel] - expected[channel]) > tolerance) return false;
  }
  return true;
}

// The average of the screenshot's pixels over the block whose top-left corner is `(x, y)` points.
Pixel blockAverage(const RGBAPixels& shot, double scale, double x, double y) {
  std::array<std::uint64_t, 4> sums{};
  const auto side = static_cast<std::uint32_t>(kBlock * scale);
  const auto left = static_cast<std::uint32_t>(x * scale);
  const auto top = static_cast<std::uint32_t>(y * scale);
  for (std::uint32_t row = top; row < top + side; ++row) {
    for (std::uint32_t column = left; column < left + side; ++column) {
      const auto pixel = shot.pixel(column, row);
      for (int channel = 0; channel < 4; ++channel) sums[channel] += pixel[channel];
    }
  }
  Pixel average{};
  for (int channel = 0; channel < 4; ++channel)
    average[channel] = static_cast<std::uint8_t>(sums[channel] / (static_cast<std::uint64_t>(side) * side));
  return average;
}

class FeedbackDemoTest : public DemoScriptTest {
 protected:
  FeedbackDemoTest() {
    deviceshell::ShellServers::prepareForSignIn(server());
    bindAnalyticsSDK();
  }

  ~FeedbackDemoTest() override { kanalytics::KALog::getInstance().setDirLogsPath(std::nullopt); }

  localkelo::FeedbackService& feedbackServer() { return kelo.analyticsService().feedback(); }

  // The app keeps three logs in a folder of its own, which it gives the SDK.
  void writeAppLogs() {
    const auto folder = device.path() / "AppLogs";
    std::filesystem::create_directories(folder);
    for (int index = 1; index <= 3; ++index)
      std::ofstream(folder / ("app " + std::to_string(index) + ".log")) << "line " << index << "\n";
    kanalytics::KALog::getInstance().setDirLogsPath(folder);
  }
};

TEST_F(FeedbackDemoTest, AShakenBugReportReachesTheServerWithItsMarkedScreenshotThenTheLogs) {
  writeAppLogs();
  const auto run = runScript("demo-feedback.keyvant");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // The sheet, the form over the screenshot, and after Send the thanks over home.
  EXPECT_NE(between(run.output, "shake", "alert").find("Report a bug"), std::string::npos) << run.output;
  EXPECT_NE(between(run.output, "alert \"Report a bug\"", "drag").find("NavigationBar \"Mark up\""),
            std::string::npos)
      << run.output;
  const auto sent = between(run.output, "tap Send", "alert OK");
  EXPECT_NE(sent.find("Thank you, your feedback was sent."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Not sent"), std::string::npos) << sent;
  EXPECT_EQ(between(run.output, "alert OK").find("Thank you"), std::string::npos) << run.output;

  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  const auto& report = reports.front();
  EXPECT_EQ(report.mam, "asha@kelo.test");
  EXPECT_FALSE(report.guestmam);
  const auto info = nlohmann::json::parse(report.feedinfo)["feedinfo"];
  EXPECT_EQ(info["type"], 0);
  EXPECT_EQ(info["attachmentcount"], 1);
  EXPECT_EQ(info["screenname"], "PVAuthHomeViewController");

  // The screenshot goes with the first log at once, the other logs 5 and 10 seconds on.
  ASSERT_EQ(report.attachments.size(), 1u);
  const auto start = report.attachments[0].receivedAt;
  ASSERT_EQ(report.logs.size(), 3u);
  for (std::size_t index = 0; index < 3; ++index) {
    EXPECT_EQ(report.logs[index].receivedAt - start, static_cast<std::int64_t>(index) * 5000) << index;
    EXPECT_EQ(report.logs[index].text, "line " + std::to_string(index + 1) + "\n");
  }
  // Each file left the phone as the server took it; the emptied log folder waits for the next pass.
  const auto folder = kanalytics::KABugNetworkManager::feedbackFolder(std::to_string(report.id));
  std::vector<std::string> remaining;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(folder))
    remaining.push_back(std::filesystem::relative(entry.path(), folder).string());
  EXPECT_EQ(remaining, std::vector<std::string>{"Logfiles"});

  // The picture is the screenshot fitted to the area's height, with the marks flattened in.
  const auto shot = kanalytics::KBugSquashKit::listener().screenshot();
  ASSERT_TRUE(shot);
  const auto shotPixels = RGBAPixels::of(*shot);
  const auto sentPixels = RGBAPixels::decode(platform::dataFromString(report.attachments[0].jpeg));
  ASSERT_TRUE(shotPixels && sentPixels);
  const double scale = shot->scale();
  const double perPoint = sentPixels->height / kAreaHeight;
  const double left = (kAreaWidth - sentPixels->width / perPoint) / 2;
  const auto sentAt = [&](double x, double y) {
    return sentPixels->pixel(static_cast<std::uint32_t>((x - left) * perPoint),
                             static_cast<std::uint32_t>(y * perPoint));
  };
  const Pixel white{255, 255, 255, 255};
  EXPECT_TRUE(near(sentAt(180, kArrowY), {250, 15, 89, 255}, 40));
  EXPECT_TRUE(near(sentAt(180, kArrowY + 60), white, 20));
  // The sketch's zigzag passes through the middles of its steps, in black.
  for (const double x : {100.0, 140.0}) {
    int darkest = 255;
    for (double y = kSketchY - 1; y <= kSketchY + 1; y += 0.5)
      darkest = std::min<int>(darkest, sentAt(x, y)[0]);
    EXPECT_LT(darkest, 80) << x;
  }
  EXPECT_TRUE(near(sentAt(120, kSketchY + 40), white, 20));

  // The box shows the screenshot in 25-point block averages: it stretches the part of the whole
  // pixellated screenshot that its frame is of the area, so a screenshot point (x, y) shows at
  // (x, y × 780 / 844) here.
  const double shotHeight = shot->size().height;
  int mixedBlocks = 0;
  for (double x = kBlock; x + kBlock <= kBoxLeft + kBoxSide; x += kBlock) {
    for (double y = 7 * kBlock; (y + kBlock) * kAreaHeight / shotHeight <= kBoxTop + kBoxSide; y += kBlock) {
      if (y * kAreaHeight / shotHeight < kBoxTop) continue;
      const auto average = blockAverage(*shotPixels, scale, x, y);
      const double centreX = x + kBlock / 2;
      const double centreY = (y + kBlock / 2) * kAreaHeight / shotHeight;
      EXPECT_TRUE(near(sentAt(centreX, centreY), average, 24)) << x << "," << y;
      if (!near(average, white, 40) &&
          !near(average,
                shotPixels->pixel(static_cast<std::uint32_t>((x + kBlock / 2) * scale),
                                  static_cast<std::uint32_t>((y + kBlock / 2) * scale)),
                40)) {
        ++mixedBlocks;
      }
    }
  }
  // Some blocks straddle the edge of the account's picture: their average is in neither colour.
  EXPECT_GT(mixedBlocks, 0);
}

// Settings > Feedback: "Add photos" and the attach button of the bar open the photo picker on the phone's library,
// the chosen photo joins the form's list, and Send takes it to the server with the typed text.
TEST_F(FeedbackDemoTest, APhotoAttachedFromTheBarGoesWithTheFeedbackFromSettings) {
  const auto script = device.path() / "feedback-photo.keyvant";
  std::ofstream(script) << kFeedbackForm
                        << "tap addAttachment\ntap Close\ntap attachButton\nitem 0.1\ntap Done\n"
                           "type feedbackTextView \"The photo shows it\"\ntap Send\nalert OK\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  // "Add photos" beside the heading and the bar's attach button both open the picker.
  for (const auto* opener : {"tap addAttachment", "tap attachButton"}) {
    EXPECT_NE(between(run.output, opener, "t").find("NavigationBar \"Choose photos\""), std::string::npos)
        << opener << "\n" << run.output;
  }
  const auto chosen = between(run.output, "type feedbackTextView", "tap Send");
  for (const auto* shown : {"Label \"Attachments (1)\"", "Label \"IMG_0002.PNG\"",
                            "TextView \"The photo shows it\" (editing)"}) {
    EXPECT_NE(chosen.find(shown), std::string::npos) << shown << "\n" << chosen;
  }
  EXPECT_NE(between(run.output, "tap Send", "alert OK").find("Thank you, your feedback was sent."),
            std::string::npos)
      << run.output;

  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  const auto& report = reports.front();
  const auto info = nlohmann::json::parse(report.feedinfo)["feedinfo"];
  EXPECT_EQ(info["type"], 1);
  EXPECT_EQ(info["attachmentcount"], 1);
  EXPECT_NE(report.report.find("The photo shows it"), std::string::npos) << report.report;
  // The library's second photo, 300 × 400 in (220, 90, 60) with lighter stripes, away from a stripe.
  ASSERT_EQ(report.attachments.size(), 1u);
  const auto sent = RGBAPixels::decode(platform::dataFromString(report.attachments[0].jpeg));
  ASSERT_TRUE(sent);
  EXPECT_NEAR(static_cast<double>(sent->width) / sent->height, 0.75, 0.01);
  EXPECT_TRUE(near(sent->pixel(sent->width / 2, sent->height / 2), {220, 90, 60, 255}, 30));
}

// Typed text goes whatever its bytes: those that are not UTF-8 reach the server as U+FFFD, and
// the report is sent at the first try.
TEST_F(FeedbackDemoTest, ATypedReportWithBytesThatAreNotUTF8IsSentWithThemReplaced) {
  const auto script = device.path() / "feedback-bytes.keyvant";
  std::ofstream(script) << kFeedbackForm
                        << "type feedbackTextView \"bad \xff\xfe here\"\ntap Send\nwait\nscreen\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto sent = between(run.output, "tap Send");
  EXPECT_NE(sent.find("Thank you, your feedback was sent."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Not sent"), std::string::npos) << sent;
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  EXPECT_EQ(reports.front().report, "bad \xEF\xBF\xBD\xEF\xBF\xBD here");
}

// Settings > Feedback with the account's address: the sender line's drop-down makes the report
// anonymous, the attached photo's "x" takes it out again, and the keyboard bar above the message
// opens the log list and keeps the logs off the report.
TEST_F(FeedbackDemoTest, TheSenderLineRemoveButtonAndKeyboardBarShapeTheReport) {
  writeAppLogs();
  const auto script = device.path() / "feedback-choices.keyvant";
  std::ofstream(script) << kFeedbackForm
                        << "tap drop_down_light\nalert Anonymous\n"
                           "tap addAttachment\nitem 0.1\ntap Done\ntap x\n"
                           "type feedbackTextView \"Sent without my name\"\ntap View\nback\n"
                           "type feedbackTextView \".\"\ntap attachLogSwitch\ntap Send\nalert OK\nwait\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  EXPECT_NE(between(run.output, "row Feedback", "tap drop_down_light").find("TextField \"asha@kelo.test\""),
            std::string::npos)
      << run.output;
  EXPECT_NE(between(run.output, "tap drop_down_light", "alert").find("Anonymous"), std::string::npos)
      << run.output;
  const auto anonymous = between(run.output, "alert Anonymous", "tap addAttachment");
  EXPECT_NE(anonymous.find("Label \"Anonymous\""), std::string::npos) << anonymous;
  EXPECT_EQ(anonymous.find("TextField \"asha@kelo.test\""), std::string::npos) << anonymous;
  const auto removed = between(run.output, "tap x", "type");
  EXPECT_NE(removed.find("Label \"Attachments (0)\""), std::string::npos) << removed;
  EXPECT_EQ(removed.find("IMG_0002.PNG"), std::string::npos) << removed;
  EXPECT_NE(between(run.output, "tap View", "back").find("NavigationBar \"System logs\""), std::string::npos)
      << run.output;
  EXPECT_NE(between(run.output, "tap attachLogSwitch", "tap Send").find("Switch \"attachLogSwitch\" off"),
            std::string::npos)
      << run.output;

  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  const auto& report = reports.front();
  EXPECT_EQ(report.report, "Sent without my name.");
  EXPECT_FALSE(report.mam);
  EXPECT_FALSE(report.guestmam);
  EXPECT_EQ(nlohmann::json::parse(report.feedinfo)["feedinfo"]["attachmentcount"], 0);
  EXPECT_TRUE(report.attachments.empty());
  EXPECT_TRUE(report.logs.empty());
}

// The app keeps no SDK log and gives no diagnostics: on a fresh phone the keyboard bar has no rows,
// and its log switch is out of reach.
TEST_F(FeedbackDemoTest, OnAFreshPhoneTheKeyboardBarOffersNoLogs) {
  const auto script = device.path().parent_path() / (device.path().filename().string() + "-logs.keyvant");
  std::ofstream(script) << kFeedbackForm << "type feedbackTextView \"Without logs\"\ntap attachLogSwitch\n";
  const auto run = runScriptFile(script);
  std::filesystem::remove(script);

  EXPECT_EQ(run.status, deviceshell::DeviceShell::kStepFailed);
  EXPECT_NE(run.errors.find("tap attachLogSwitch: "), std::string::npos) << run.errors;
  const auto typed = between(run.output, "type feedbackTextView", "t");
  EXPECT_EQ(typed.find("System logs"), std::string::npos) << typed;
}

// A request's card that comes while the report is on its way stays when the sent form closes, and
// is answered there.
TEST_F(FeedbackDemoTest, ARequestsCardThatCameDuringTheSendStaysWhenTheFormCloses) {
  const auto run = runRoad(std::string(kFeedbackForm) +
                           "type feedbackTextView \"Sent under a card\"\nanalytics-server feedback hold\n"
                           "tap Send\nattempt 1001 push --token over-feedback\n"
                           "analytics-server feedback release\nwait\nalert OK\ntap Deny\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto over = between(run.output, "attempt", "analytics-server feedback release");
  EXPECT_NE(over.find("PVPushVerifyViewController (presented)"), std::string::npos) << over;
  const auto sent = between(run.output, "analytics-server feedback release", "tap Deny");
  EXPECT_NE(sent.find("PVPushVerifyViewController (presented)"), std::string::npos) << sent;
  EXPECT_NE(sent.find("Thank you, your feedback was sent."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("Sent under a card"), std::string::npos) << "the form has closed\n" << sent;
  const auto answered = between(run.output, "tap Deny");
  EXPECT_EQ(answered.find("PVPushVerifyViewController"), std::string::npos) << answered;
  ASSERT_EQ(feedbackServer().reports().size(), 1u) << run.output;
}

// A phone kept from one run to the next, as `--device DIR` keeps it: the first run signs Asha in,
// whose analytics log-in empties the SDK's log folder; a log put there afterwards is what the next
// run's keyboard bar offers. That run starts on the shell's update offer, put off for later.
class KeptPhoneFeedbackTest : public FeedbackDemoTest {
 protected:
  KeptPhoneFeedbackTest() { deviceshell::ShellServers::prepareAnalytics(kelo.analyticsService()); }

  std::filesystem::path logFolder() const {
    return device.path() / "App" / "Library" / "Caches" / "KAnalytics" / "Analytics" / "Keyvant" / "Logs";
  }

  Run runKept(const std::string& name, const std::string& commands) {
    const auto script = device.path().parent_path() / (device.path().filename().string() + "-" + name);
    std::ofstream(script) << commands;
    auto run = runScriptFile(script);
    std::filesystem::remove(script);
    return run;
  }

  // The first run, then the log put in and the app started again as a new process.
  void keepAPhoneThatRanOnceWithALog() {
    const auto first = runKept("first.keyvant",
                               "tap \"Sign in\"\nwait\ntap \"Share with my identity\"\nwait\n"
                               "tap coachMarkHint\ntap coachMarkHint\n");
    ASSERT_EQ(first.status, deviceshell::DeviceShell::kSucceeded) << first.errors << first.output;
    std::filesystem::create_directories(logFolder());
    std::ofstream(logFolder() / kLogName) << kLogText;
    installedApp().reinstall();
  }

  static constexpr const char* kLogName = "Keyvant last run.log";
  static constexpr const char* kLogText = "sync finished\n";
};

struct KeptLogCase {
  const char* name;
  // What the keyboard bar's switch is told before Send.
  const char* switchTaps;
  bool logSent;
};

class KeptPhoneLogSwitchTest : public KeptPhoneFeedbackTest,
                               public ::testing::WithParamInterface<KeptLogCase> {};

TEST_P(KeptPhoneLogSwitchTest, TheKeyboardBarOffersTheKeptLogAndItsSwitchDecidesWhetherItGoes) {
  const auto& road = GetParam();
  ASSERT_NO_FATAL_FAILURE(keepAPhoneThatRanOnceWithALog());
  const auto next =
      runKept("next.keyvant", std::string("wait\nalert \"Remind me later\"\ntap Settings\nrow Feedback\n"
                                          "type feedbackTextView \"After the last run\"\ntap View\n"
                                          "back\ntype feedbackTextView \".\"\n") +
                                  road.switchTaps + "tap Send\nalert OK\nwait\n");
  ASSERT_EQ(next.status, deviceshell::DeviceShell::kSucceeded) << next.errors << next.output;

  const auto typed = between(next.output, "type feedbackTextView", "tap View");
  for (const auto* shown : {"Label \"System logs\"", "Button \"View\"", "Switch \"attachLogSwitch\" on"})
    EXPECT_NE(typed.find(shown), std::string::npos) << shown << "\n" << typed;
  const auto list = between(next.output, "tap View", "back");
  for (const auto* shown : {"NavigationBar \"System logs\"", "Label \"Keyvant last run.log\""})
    EXPECT_NE(list.find(shown), std::string::npos) << shown << "\n" << list;
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << next.output;
  const auto& report = reports.front();
  EXPECT_EQ(report.report, "After the last run.");
  if (road.logSent) {
    ASSERT_EQ(report.logs.size(), 1u);
    EXPECT_EQ(report.logs.front().text, kLogText);
    EXPECT_FALSE(std::filesystem::exists(logFolder() / kLogName))
        << "it left the phone as the server took it";
  } else {
    EXPECT_TRUE(report.logs.empty());
    EXPECT_TRUE(std::filesystem::exists(logFolder() / kLogName)) << "it stays on the phone";
  }
}

INSTANTIATE_TEST_SUITE_P(KeptPhone, KeptPhoneLogSwitchTest,
                         ::testing::Values(KeptLogCase{"SwitchedOff", "tap attachLogSwitch\n", false},
                                           KeptLogCase{"LeftOn", "", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Photos handed over with Edit show on the form as tiles; a tap on one opens it for marking up.
TEST_F(FeedbackDemoTest, AnEditedPhotoOpensForMarkingUpWhenTapped) {
  const auto script = device.path() / "feedback-edit.keyvant";
  std::ofstream(script) << kFeedbackForm << "tap attachButton\nitem 0.1\ntap Edit\ntap IMG_0002.PNG\n";
  const auto run = runScriptFile(script);
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto tiles = between(run.output, "tap Edit", "tap IMG_0002.PNG");
  EXPECT_NE(tiles.find("NavigationBar \"Tap to edit\""), std::string::npos) << tiles;
  EXPECT_NE(tiles.find("Button \"IMG_0002.PNG\""), std::string::npos) << tiles;
  const auto editor = between(run.output, "tap IMG_0002.PNG");
  EXPECT_NE(editor.find("NavigationBar \"Mark up\""), std::string::npos) << editor;
  EXPECT_NE(editor.find("Button [arrowButton]"), std::string::npos) << editor;
}

}  // namespace
}  // namespace shelltest

namespace shelltest {
namespace {

constexpr const char* kAttachmentUploadPath = "/api/kanalytic/v3/attachment";

// Roads of the feedback kit from Asha on home: the phone made once for the suite, each road on a
// copy of it.
class FeedbackRoadTest : public FeedbackDemoTest {
 protected:
  static void SetUpTestSuite() { preparePhone<FeedbackDemoTest>(kAshaOnHomeCommands); }
  static void TearDownTestSuite() { forgetPreparedPhone(); }

  // The answers the analytics server gave to picture and log uploads, in order.
  std::vector<int> attachmentAnswers() {
    std::vector<int> statuses;
    for (const auto& answer : kelo.analytics().answers())
      if (answer.path == kAttachmentUploadPath) statuses.push_back(answer.status);
    return statuses;
  }
};

// The marked screenshot's upload fails once, the report itself taken: the form says so as it
// closes, and the file stays on the phone until the pass 2 s after the app's next return to the
// front sends it; the server takes it and the phone lets it go, and no later pass sends it again.
TEST_F(FeedbackRoadTest, AScreenshotWhoseUploadFailedIsSaidPendingAndSentOnceByTheNextPass) {
  std::map<std::string, std::size_t> triesAfter;
  alsoAfterEachStep([&](const std::string& step) { triesAfter[step] = attachmentAnswers().size(); });
  const auto run = runRoad(
      "analytics-server attachment fail\nshake\nalert \"Report a bug\"\ntap Done\n"
      "tap Send\nalert OK\nbackground\nforeground\nclock +2\nrelaunch\nclock +2\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto sent = between(run.output, "tap Send", "alert OK");
  EXPECT_NE(sent.find("Thank you, your report was sent. Not sent yet, and sent again the next time you open the "
                      "app: 1 picture."),
            std::string::npos)
      << sent;
  EXPECT_EQ(sent.find("Thank you, your feedback was sent."), std::string::npos) << sent;
  EXPECT_EQ(sent.find("NewBugViewController"), std::string::npos) << "the form has closed\n" << sent;

  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  const auto folder = kanalytics::KABugNetworkManager::feedbackFolder(std::to_string(reports.front().id));
  EXPECT_EQ(triesAfter["tap Send"], 1u);
  EXPECT_EQ(triesAfter["foreground"], 1u) << "the pass waits 2 s";
  EXPECT_EQ(triesAfter["clock +2"], 2u);
  EXPECT_EQ(attachmentAnswers(), (std::vector<int>{500, 200})) << "sent again once, not at the next start";
  ASSERT_EQ(reports.front().attachments.size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(folder)) << "it left the phone as the server took it";
}

// Feedback in words only from Settings, on a phone that keeps a log of the app's, whose upload the
// server fails: the thanks say the log is not sent yet, and the log waits on the phone.
TEST_F(FeedbackRoadTest, ALogWhoseUploadFailedIsSaidNotSentYet) {
  const auto logs = device.path() / "AppLogs";
  std::filesystem::create_directories(logs);
  std::ofstream(logs / "app.log") << "line\n";
  kanalytics::KALog::getInstance().setDirLogsPath(logs);
  const auto run = runRoad("analytics-server attachment fail\ntap Settings\nrow Feedback\n"
                           "type feedbackTextView \"Words only\"\ntap Send\nalert OK\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;

  const auto sent = between(run.output, "tap Send", "alert OK");
  EXPECT_NE(sent.find("Thank you, your report was sent. Not sent yet, and sent again the next time you open the "
                      "app: 1 log."),
            std::string::npos)
      << sent;
  EXPECT_EQ(sent.find("Thank you, your feedback was sent."), std::string::npos) << sent;
  EXPECT_EQ(attachmentAnswers(), std::vector<int>{500});
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u) << run.output;
  EXPECT_TRUE(std::filesystem::exists(kanalytics::KABugNetworkManager::feedbackFolder(std::to_string(reports.front().id)) /
                                      "Logfiles" / "app.log"));
}

// A report whose screenshot waits on the phone has its kept list given a name that leads up out of
// its folder to the keychain: the next pass sends the screenshot and leaves the keychain, and the
// next start still finds Asha signed in.
TEST_F(FeedbackRoadTest, AKeptNameLeadingOutOfItsReportDeletesNothingOutside) {
  const auto keychain = device.path() / "Keychain" / "keychain.sqlite";
  std::optional<std::string> screenshot;
  alsoAfterEachStep([&](const std::string& step) {
    if (step != "alert OK") return;
    const auto reports = feedbackServer().reports();
    if (reports.size() != 1) return;
    const auto id = std::to_string(reports.front().id);
    auto info = kanalytics::KAFileManager::unarchiveFeedback(id);
    if (!info) return;
    screenshot = *info->at("images").arrayValue()->front().stringValue();
    const auto up = std::filesystem::relative(keychain, kanalytics::KABugNetworkManager::feedbackFolder(id)).string();
    (*info)["images"] = platform::PropertyValue(platform::PropertyValue::Array{up, *screenshot});
    kanalytics::KAFileManager::archiveFeedback(*info);
  });
  const auto run = runRoad(
      "analytics-server attachment fail\nshake\nalert \"Report a bug\"\ntap Done\ntap Send\nalert OK\n"
      "background\nforeground\nclock +2\nwait\nclock +5\nwait\nrelaunch\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  ASSERT_TRUE(screenshot) << run.output;

  EXPECT_TRUE(std::filesystem::exists(keychain));
  const auto started = lastStep(run.output, "relaunch");
  EXPECT_EQ(started.find("Welcome to Keyvant"), std::string::npos) << started;
  EXPECT_TRUE(keyvant::PVUserHandler::shared()->getUser("1001"));
  const auto report = feedbackServer().reports().front();
  ASSERT_EQ(report.attachments.size(), 1u) << run.output;
  EXPECT_EQ(report.attachments.front().filename, *screenshot);
  EXPECT_EQ(attachmentAnswers(), (std::vector<int>{500, 200}));
}

// The feedback form's photo picker shows which photos are ticked: each ticked photo its tick and
// the "(selected)" mark, an unticked one neither, whichever photo was tapped last.
TEST_F(FeedbackRoadTest, ThePhotoPickerShowsEachTickedPhotoTickedAndNoOther) {
  const auto run = runRoad("tap Settings\nrow Feedback\ntap attachButton\nitem 0.0\nitem 0.1\nitem 0.0\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  // The lines the grid prints for one photo.
  const auto photo = [](const std::string& screen, const std::string& place) {
    const auto at = screen.find("Item " + place);
    if (at == std::string::npos) return std::string();
    return screen.substr(at, screen.find("Item ", at + 1) - at);
  };
  const auto expectTicked = [&](const std::string& screen, const std::string& place, bool ticked) {
    const auto shown = photo(screen, place);
    ASSERT_FALSE(shown.empty()) << place << "\n" << screen;
    EXPECT_EQ(shown.find("Item " + place + " (selected)") != std::string::npos, ticked) << shown;
    EXPECT_EQ(shown.find("Image picker_tick") != std::string::npos, ticked) << shown;
  };
  const auto both = between(run.output, "item 0.1", "item 0.0");
  EXPECT_NE(both.find("NavigationBar \"2 photos selected\""), std::string::npos) << both;
  expectTicked(both, "0.0", true);
  expectTicked(both, "0.1", true);
  expectTicked(both, "0.2", false);
  const auto unticked = lastStep(run.output, "item 0.0");
  EXPECT_NE(unticked.find("NavigationBar \"1 photo selected\""), std::string::npos) << unticked;
  expectTicked(unticked, "0.0", false);
  expectTicked(unticked, "0.1", true);
  expectTicked(unticked, "0.2", false);
}

// A phone kept from the version whose analytics server numbered reports afresh at each start: the
// server's saved state holds no numbering, and the phone still keeps the log of its report 7001.
// A new report is numbered past it, so that the two reports' files never meet under one number.
TEST_F(FeedbackRoadTest, ANewReportIsNumberedPastOneThePhoneKeepsFromTheLastVersion) {
  const auto stateFile =
      device.path() / deviceshell::ShellServers::kStateFolder / localkelo::KeptServerState::kAnalyticsFile;
  const auto readState = [&] {
    const auto text = platform::AtomicFile::read(stateFile, platform::AtomicFile::kDocumentBytes);
    return text ? nlohmann::json::parse(*text, nullptr, false) : nlohmann::json();
  };
  auto previous = readState();
  ASSERT_TRUE(previous.is_object());
  previous.erase("feedback");
  ASSERT_TRUE(platform::AtomicFile::write(stateFile, previous.dump()));
  const auto leftLogs = kanalytics::KABugNetworkManager::feedbackFolder("7001") / "Logfiles";
  std::filesystem::create_directories(leftLogs);
  std::ofstream(leftLogs / "earlier.log") << "from the last version\n";

  const auto run = runOnKeptPhone(device.path(),
                                  "alert \"Remind me later\"\nshake\nalert \"Report a bug\"\n"
                                  "tap Done\ntap Send\nalert OK\nwait\n");
  ASSERT_EQ(run.status, deviceshell::DeviceShell::kSucceeded) << run.errors << run.output;
  const auto kept = readState();
  ASSERT_TRUE(kept.contains("feedback")) << kept.dump(2);
  const auto& reports = kept["feedback"]["reports"];
  ASSERT_EQ(reports.size(), 1u) << kept.dump(2);
  EXPECT_EQ(reports[0]["id"], 7002);
  EXPECT_EQ(kept["feedback"]["nextId"], 7003);
  EXPECT_TRUE(std::filesystem::exists(leftLogs / "earlier.log")) << "its log waits for its own report";
}

}  // namespace
}  // namespace shelltest
