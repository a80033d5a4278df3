/*
 * Follows feedback uploads from the bytes of the multipart body to the files a report leaves on
 * the phone. The report goes first, and the id in its answer names the folder where images, logs
 * and an info archive listing the images wait. A pass of uploadAttachmentsForFeedback() sends one
 * image and one log at once and the next ones five seconds apart. Files leave when the server
 * confirms them or when they can never be sent; otherwise they wait for a later pass. Time is
 * simulated: advance() makes a delay due, and the test must then pump or wait before looking at
 * the effect.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <regex>

#include "KAnalytics/BugSquashKit/KABugNetworkManager.h"
#include "KAnalytics/BugSquashKit/KAMultipartBody.h"
#include "KAnalytics/BugSquashKit/KBugSquashKit.h"
#include "KAnalytics/common/KAFileManager.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/KeyedArchive.h"
#include "platform/foundation/PropertyValue.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "platform/ui/Application.h"
#include "tests/kanalytics/FeedbackUploadFixture.h"
#include "tests/support/HeldFile.h"

using namespace std::chrono_literals;

namespace {

namespace fs = std::filesystem;
using kanalytics::KABugNetworkManager;
using kanalytics::KAMultipartBody;
using kanalytics::KBugSquashKit;
using localkelo::FeedbackService;

// Bodies are compared byte for byte, including the blank before some line ends. Content-Length
// counts the content alone: 21 for the diagnostics text, without the line break that follows it.
TEST(KAMultipartBodyTest, PartsKeepTheirBlanksAndInnerLengths) {
  // The first of the four equals signs belongs to the parameter; the boundary itself starts with
  // three. In the body each delimiter puts two dashes before it.
  EXPECT_EQ(KAMultipartBody::contentType(), "multipart/form-data; boundary====1231231123123123===");
  EXPECT_EQ(KAMultipartBody::dyninfoPart(R"({"diagnosticinfo":[]})"),
            "\r\n--===1231231123123123===\r\n"
            "Content-Disposition: form-data; name=\"dyninfo\";filename=\"dyninfo.txt\" \r\n"
            "Content-Type: text/plain;charset=UTF-8 \r\n"
            "Content-Length: 21\r\n\r\n"
            "{\"diagnosticinfo\":[]}\r\n");
  // This part carries no Content-Length and brings the closing delimiter along, so nothing may be
  // appended after it.
  EXPECT_EQ(KAMultipartBody::feedinfoPartAndClosing("{}"),
            "\r\n--===1231231123123123===\r\n"
            "Content-Disposition: form-data; name=\"feedinfo\" \r\n"
            "Content-Type: text/plain;charset=UTF-8\r\n\r\n"
            "{}"
            "\r\n--===1231231123123123===--\r\n");
  // A file part ends with a line break and the closing starts with one, which leaves an empty line
  // between them.
  EXPECT_EQ(KAMultipartBody::filePart("attachment", "A-B", "JPEG") + KAMultipartBody::closing(),
            "\r\n--===1231231123123123===\r\n"
            "Content-Disposition: form-data; name=\"attachment\"; filename=\"A-B\"\r\n"
            "Content-Length: 4\r\n\r\n"
            "JPEG\r\n"
            "\r\n--===1231231123123123===--\r\n");
  EXPECT_EQ(KAMultipartBody::filePart("log", "app 1.log", "line\n"),
            "\r\n--===1231231123123123===\r\n"
            "Content-Disposition: form-data; name=\"log\"; filename=\"app 1.log\"\r\n"
            "Content-Length: 5\r\n\r\n"
            "line\n\r\n");
}

TEST(KABugNetworkManagerTest, EncodesWithTheHostSetAndReadsAcceptedIds) {
  // The characters &, =, + and ! stay as they are, while the blank, the line break and é are
  // encoded, é as its two UTF-8 bytes. Text encoded this way is therefore not fit to be a single
  // query value.
  EXPECT_EQ(KABugNetworkManager::encodeURLParams("a b\n&=+!é"), "a%20b%0A&=+!%C3%A9");
  // Only status 2000 yields the id. Anything else gives 0, including an answer that is not an
  // object, so 0 stands for not accepted.
  EXPECT_EQ(KABugNetworkManager::parseData({{"status", 2000}, {"data", 77}}), 77);
  EXPECT_EQ(KABugNetworkManager::parseData({{"status", 2001}, {"data", 77}}), 0);
  EXPECT_EQ(KABugNetworkManager::parseData(nlohmann::json::array()), 0);
  // The pattern is a random UUID in capitals: the third group starts with version 4 and the fourth
  // with 8, 9, A or B.
  EXPECT_TRUE(std::regex_match(KABugNetworkManager::newImageName(),
                               std::regex("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}")));
}

class FeedbackUploadTest : public kanalyticstest::FeedbackUploadFixture {};

TEST_F(FeedbackUploadTest, AReportArrivesWithItsDiagnosticsAndEncodedText) {
  // One row, named as such: a list braced around one list is a copy to some compilers.
  const platform::PropertyValue row(platform::PropertyValue::Dictionary{
      {"key", platform::PropertyValue("k")}, {"value", platform::PropertyValue("v")}});
  // The rows are kept in the kit; the last argument of send() decides whether they go along.
  KBugSquashKit::listener().setDiagnoInfo(platform::PropertyValue::Array{row});
  KBugSquashKit::listener().setSessionStartTime(1234);
  KBugSquashKit::listener().setReachable(true);
  ASSERT_TRUE(send("It broke & = then?\n", {}, false, std::nullopt, std::nullopt, true));
  // The answer's callback ends send(), but the notification is counted separately and may come
  // later.
  ASSERT_TRUE(pumpUntil([&] { return *successes == 1; }));
  const auto reports = feedbackServer().reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].report, "It broke & = then?\n");
  EXPECT_EQ(nlohmann::json::parse(*reports[0].dyninfo),
            nlohmann::json::parse(R"({"diagnosticinfo":[{"key":"k","value":"v"}]})"));
  const auto info = nlohmann::json::parse(reports[0].feedinfo)["feedinfo"];
  // The feedinfo keeps the encoded form, with & and = left alone and ? turned into %3F, while the
  // server's report field above holds the plain text.
  EXPECT_EQ(info["report"], "It%20broke%20&%20=%20then%3F%0A");
  EXPECT_EQ(info["screenname"], "HomeViewController");
  EXPECT_EQ(info["sessionstarttime"], 1234);
  // The wifi status is text and the counts below are numbers; the JSON comparison tells the two
  // apart.
  EXPECT_EQ(info["wifistatus"], "1");
  EXPECT_EQ(info["attachmentcount"], 0);
  EXPECT_EQ(info["type"], 1);
  EXPECT_EQ(info["source"], 0);
  // Without diagnostics the flag sends the report alone; an empty text goes as "N/A".
  KBugSquashKit::listener().setDiagnoInfo(std::nullopt);
  ASSERT_TRUE(send("", {}, false, std::nullopt, std::nullopt, true));
  EXPECT_FALSE(feedbackServer().reports().back().dyninfo);
  EXPECT_EQ(feedbackServer().reports().back().report, "N/A");
}

TEST_F(FeedbackUploadTest, TheAddressHeaderFollowsTheKitsAddress) {
  // A row sets at most one of the two headers. A real kit address wins over the form's, except
  // that an empty form address suppresses it. An empty kit address or the word default counts as
  // none, and the form's address then goes as the guest's.
  struct Case {
    const char* kitAddress;
    std::optional<std::string> formAddress;
    std::optional<std::string> mam;
    std::optional<std::string> guestmam;
  };
  const Case cases[] = {
      {"asha@kelo.test", "other@kelo.test", "asha@kelo.test", std::nullopt},
      // The form sent anonymously by a signed-in user; the kit's own reports pass no address.
      {"asha@kelo.test", "", std::nullopt, std::nullopt},
      {"asha@kelo.test", std::nullopt, "asha@kelo.test", std::nullopt},
      {"default", "guest@kelo.test", std::nullopt, "guest@kelo.test"},
      {"", "guest@kelo.test", std::nullopt, "guest@kelo.test"},
      {"", "", std::nullopt, std::nullopt},
      {"default", std::nullopt, std::nullopt, std::nullopt},
  };
  for (const auto& row : cases) {
    KBugSquashKit::listener().setEmailAddress(row.kitAddress);
    ASSERT_TRUE(send("r", {}, false, row.formAddress)) << row.kitAddress;
    const auto report = feedbackServer().reports().back();
    EXPECT_EQ(report.mam, row.mam) << row.kitAddress;
    EXPECT_EQ(report.guestmam, row.guestmam) << row.kitAddress;
  }
}

TEST_F(FeedbackUploadTest, ATagStaysOneQueryValue) {
  // Sent raw, this tag would end at the & and add a second mode to the query. Here &, = and + are
  // all encoded, unlike in encodeURLParams().
  ASSERT_TRUE(send("r", {}, false, std::nullopt, std::string("a&mode=2+b")));
  EXPECT_EQ(feedbackServer().reports().back().tag, "a&mode=2+b");
  EXPECT_EQ(lastQueryTo("addfeedback"), "mode=1&identifier=com.kelo.inhouse.keyvant&tag=a%26mode%3D2%2Bb");
}

TEST_F(FeedbackUploadTest, ARefusedReportFailsAndIsAnnouncedAsAFailure) {
  struct Case {
    FeedbackService::Answer answer;
    const char* name;
  };
  // A refusal can come in the body of an answer or as an HTTP error; both must end in the failure
  // callback and one failure notification.
  for (const auto& row : {Case{FeedbackService::Answer::refuseWithStatus, "status 4000"},
                          Case{FeedbackService::Answer::failWithServerError, "HTTP 500"}}) {
    feedbackServer().setFeedbackAnswer(row.answer);
    // Taken before sending, so the wait below sees this round's notification and not the previous
    // one's.
    const int before = *failures;
    EXPECT_FALSE(send("r", {image(4, 4)})) << row.name;
    ASSERT_TRUE(pumpUntil([&] { return *failures == before + 1; })) << row.name;
    EXPECT_EQ(*successes, 0) << row.name;
  }
  // The reports had an image, yet nothing is stored: without an accepted id there is no report to
  // attach it to.
  EXPECT_TRUE(entriesOf(kanalytics::KAFileManager::dirPathForFeedback()).empty());
}

TEST_F(FeedbackUploadTest, AnAnswerNestedBeyondTheBoundIsAFailure) {
  // Status and id alone would be accepted, so the 8000 nested lists are the sole reason for the
  // failure.
  const auto deep = std::string(8000, '[') + std::string(8000, ']');
  kelo.analytics().handle("POST", "/api/kanalytic/v3/addfeedback", [deep](const localkelo::RecordedRequest&) {
    localkelo::Response response;
    response.body = R"({"status": 2000, "data": 5, "more": )" + deep + "}";
    return response;
  });
  EXPECT_FALSE(send("r"));
  ASSERT_TRUE(pumpUntil([&] { return *failures == 1; }));
  EXPECT_EQ(*successes, 0);
}

// A status given as text is read as the analytics client reads it.
TEST_F(FeedbackUploadTest, AStatusGivenAsTextIsReadAsItsNumber) {
  // The id may be text too. In the last row 17 is read as a number, is not 2000, and refuses the
  // report even though an id is given.
  struct Case {
    const char* answer;
    bool accepted;
  };
  for (const auto& row : {Case{R"({"status": "2000", "data": 5})", true},
                          Case{R"({"status": "2000", "data": "6"})", true},
                          Case{R"({"status": "17", "data": 7})", false}}) {
    kelo.analytics().handle("POST", "/api/kanalytic/v3/addfeedback", [answer = std::string(row.answer)](
                                                                          const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body = answer;
      return response;
    });
    EXPECT_EQ(send("r"), row.accepted) << row.answer;
  }
}

TEST_F(FeedbackUploadTest, StoredFilesGoAtZeroFiveAndTenSecondsAndLeaveAsConfirmed) {
  const auto hostLogs = writeLogs(2);
  // The second is a photo as the camera gives it, a JPEG.
  const auto photo = platform::ui::Image::fromData(*platform::ui::jpegData(*image(30, 40, 20), 1.0));
  ASSERT_TRUE(send("r", {image(10, 20, 10), photo, image(50, 60, 30)}, true));
  // No time has passed: the first image and the first log go at once, the others wait for their
  // turn.
  ASSERT_TRUE(pumpUntil([&] {
    const auto reports = feedbackServer().reports();
    return reports.size() == 1 && reports[0].attachments.size() == 1 && reports[0].logs.size() == 1;
  }));
  // On disk: three images named by UUIDs, the info archive and the moved logs.
  const auto folder = storedFolder();
  const auto info = kanalytics::KAFileManager::unarchiveFeedback(folder.filename().string());
  ASSERT_TRUE(info);
  EXPECT_EQ(*info->at("feedbackId").stringValue(), folder.filename().string());
  const auto& names = *info->at("images").arrayValue();
  ASSERT_EQ(names.size(), 3u);
  // Kept losslessly until sent.
  std::string signature(8, '\0');
  // This is the entry for the JPEG photo, so a PNG signature shows that it was encoded anew when
  // stored.
  std::ifstream(folder / *names[1].stringValue(), std::ios::binary).read(signature.data(), 8);
  EXPECT_EQ(signature, "\x89PNG\r\n\x1a\n");
  // The logs are moved: once they are in the report's folder, the host's folder is gone.
  EXPECT_FALSE(fs::exists(hostLogs));
  // The first log goes once its upload is confirmed.
  EXPECT_TRUE(pumpUntil([&] { return entriesOf(folder / "Logfiles") == std::vector<std::string>{"app 2.log"}; }));
  EXPECT_EQ(feedbackServer().reports()[0].attachments[0].filename, *names[0].stringValue());
  EXPECT_EQ(feedbackServer().reports()[0].attachments[0].width, 10);
  // The server records a file before the phone has handled the answer, so its deletion has to be
  // waited for.
  EXPECT_TRUE(pumpUntil([&] { return !fs::exists(folder / *names[0].stringValue()); }));

  ASSERT_TRUE(waitUntilIdle());
  // 4999 ms and then 1 ms more pin the delay at 5000: nothing new may arrive before the last
  // millisecond.
  advance(4999ms);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(feedbackServer().reports()[0].attachments.size(), 1u);
  advance(1ms);
  ASSERT_TRUE(pumpUntil([&] {
    const auto report = feedbackServer().reports()[0];
    return report.attachments.size() == 2 && report.logs.size() == 2;
  }));
  // Ten seconds in all. Both logs went in the first two turns, so just the third image is left.
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return feedbackServer().reports()[0].attachments.size() == 3; }));
  ASSERT_TRUE(waitUntilIdle());
  const auto report = feedbackServer().reports()[0];
  EXPECT_EQ(report.attachments[2].width, 50);
  EXPECT_EQ(report.attachments[2].height, 60);
  EXPECT_EQ(report.logs[0].text, "line 1\n");
  EXPECT_EQ(report.logs[1].filename, "app 2.log");
  EXPECT_EQ(nlohmann::json::parse(report.feedinfo)["feedinfo"]["attachmentcount"], 3);
  // The next pass clears the emptied log folder and the folder goes with it.
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(folder.filename().string());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_EQ(feedbackServer().reports()[0].attachments.size(), 3u);
}

// Uploads refused, then the app goes to the background and comes back.
class RetriedFeedbackTest : public kanalyticstest::FeedbackUploadFixture {
 protected:
  // Going to the background and back changes the shared application, which the next test must find
  // as new.
  ~RetriedFeedbackTest() override { platform::ui::Application::shared().reset(); }
};

TEST_F(RetriedFeedbackTest, RefusedFilesAreSentAgainTwoSecondsAfterTheNextActivation) {
  writeLogs(2);
  feedbackServer().setAttachmentAnswer(FeedbackService::Answer::failWithServerError);
  ASSERT_TRUE(send("r", {image(10, 20, 10), image(30, 40, 20)}, true));
  // The files are stored and scheduled on the main queue after the report's answer.
  drainMain();
  // The first image and log are tried at once and the second pair after five seconds, which makes
  // the four requests waited for below.
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("attachment") >= 4; }));
  ASSERT_TRUE(waitUntilIdle());
  // Refused, everything waits on the phone.
  const auto folder = storedFolder();
  EXPECT_EQ(entriesOf(folder).size(), 4u);  // two images, the info archive and the log folder
  EXPECT_EQ(entriesOf(folder / "Logfiles").size(), 2u);

  feedbackServer().setAttachmentAnswer(FeedbackService::Answer::accept);
  // Images and logs go in pairs, so both counts must reach the same number.
  const auto taken = [&](std::size_t count) {
    const auto report = feedbackServer().reports()[0];
    return report.attachments.size() == count && report.logs.size() == count;
  };
  auto& application = platform::ui::Application::shared();
  application.enterBackground();
  application.enterForeground();
  // 1999 ms and then 1 ms more pin the wait after activation at two seconds; before that nothing
  // may have arrived.
  advance(1999ms);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_TRUE(taken(0));
  advance(1ms);
  ASSERT_TRUE(pumpUntil([&] { return taken(1); }));
  // The retry keeps the five seconds between files, as the arrival times below confirm on the
  // simulated clock.
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return taken(2); }));
  ASSERT_TRUE(waitUntilIdle());
  const auto report = feedbackServer().reports()[0];
  EXPECT_EQ(report.attachments[0].width, 10);
  EXPECT_EQ(report.attachments[1].width, 30);
  EXPECT_EQ(report.attachments[1].receivedAt - report.attachments[0].receivedAt, 5000);
  EXPECT_EQ(report.logs[0].text, "line 1\n");
  EXPECT_EQ(report.logs[1].text, "line 2\n");
  // Each went as the server took it; the next activation's pass finds nothing left and clears the folder.
  EXPECT_EQ(entriesOf(folder), (std::vector<std::string>{"Logfiles", "feedbackInfo.plist"}));
  EXPECT_TRUE(entriesOf(folder / "Logfiles").empty());
  application.enterBackground();
  application.enterForeground();
  advance(2s);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(fs::exists(folder));
  EXPECT_TRUE(taken(2));
}

// Stores reports by hand, so a test can make the list of names and the files on disk disagree.
class StoredFeedbackTest : public kanalyticstest::FeedbackUploadFixture {
 protected:
  // A report the server knows, with images stored under its id as `files` says (name → bytes;
  // the listed names come first, in order).
  std::string storeFeedback(const std::vector<std::string>& listed, const std::map<std::string, std::string>& files) {
    // A real report goes first so that the server knows the id and takes attachments for it. The
    // folder must exist before the archive and the files are written into it.
    EXPECT_TRUE(send("r"));
    const auto id = std::to_string(feedbackServer().reports().back().id);
    kanalytics::KAFileManager::createFeedbackDir(id);
    platform::PropertyValue::Array names;
    for (const auto& name : listed) names.emplace_back(name);
    kanalytics::KAFileManager::archiveFeedback(
        {{"feedbackId", platform::PropertyValue(id)}, {"images", platform::PropertyValue(names)}});
    for (const auto& [name, bytes] : files) std::ofstream(KABugNetworkManager::feedbackFolder(id) / name) << bytes;
    return id;
  }
  static std::string png(std::uint32_t side) {
    const auto png = image(side, side);
    return {png->data().begin(), png->data().end()};
  }
  // Counts by position in the server's list, where the first report sent is 0.
  std::size_t attachmentsOf(std::size_t report) { return feedbackServer().reports()[report].attachments.size(); }
};

TEST_F(StoredFeedbackTest, AMissingImageIsSkippedAndAFolderWithNoneLeftGoes) {
  const auto id = storeFeedback({"GONE", "KEPT"}, {{"KEPT", png(8)}});
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
  // Enough for KEPT to go even if the missing image took up the first turn.
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return attachmentsOf(0) == 1; }));
  EXPECT_EQ(feedbackServer().reports()[0].attachments[0].filename, "KEPT");
  ASSERT_TRUE(pumpUntil([&] { return !fs::exists(KABugNetworkManager::feedbackFolder(id)); }));

  const auto empty = storeFeedback({"GONE"}, {});
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(empty);
  // Checked without pumping: with no image and no log left, the folder is removed during the call
  // itself.
  EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(empty)));
}

// A report's list given a name that leads out of its folder, up or from the root, or a link in a
// picture's place: the picture outside is neither sent nor deleted, the name leaves the list, and
// the report's own picture goes as before.
TEST_F(StoredFeedbackTest, AStoredNameIsOnlyANameOfTheReportsFolder) {
  const auto outside = device.path() / "Keychain" / "keychain.sqlite";
  fs::create_directories(outside.parent_path());
  // A valid picture, so that its content gives no reason to hold it back and the name alone must.
  ASSERT_TRUE(platform::AtomicFile::write(outside, png(6)));
  struct Case {
    const char* what;
    std::string name;
    bool link;
  };
  // The real ids are not known yet. Any id serves for working out the path, as the reports'
  // folders lie side by side.
  const auto up = fs::relative(outside, KABugNetworkManager::feedbackFolder("7001")).string();
  ASSERT_TRUE(up.starts_with("../"));
  const Case cases[] = {{"a path up", up, false}, {"a path from the root", outside.string(), false},
                        {"a link", "LINK", true}};
  for (std::size_t report = 0; report < std::size(cases); ++report) {
    const auto& row = cases[report];
    SCOPED_TRACE(row.what);
    const auto id = storeFeedback({row.name, "KEPT"}, {{"KEPT", png(8)}});
    const auto folder = KABugNetworkManager::feedbackFolder(id);
    // The link can be made only now, because storeFeedback() creates the folder.
    if (row.link) fs::create_symlink(outside, folder / row.name);
    KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
    advance(5s);
    // storeFeedback() sends one report for each case, so the case's index is also the report's.
    ASSERT_TRUE(pumpUntil([&] { return attachmentsOf(report) == 1; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(feedbackServer().reports()[report].attachments[0].filename, "KEPT");
    EXPECT_EQ(platform::AtomicFile::read(outside, platform::AtomicFile::kDocumentBytes), png(6));
    const auto info = kanalytics::KAFileManager::unarchiveFeedback(id);
    // Once KEPT has gone the folder may already have been cleared, so the list is compared only if
    // it is still there.
    if (info) {
      EXPECT_EQ(info->at("images"), platform::PropertyValue(platform::PropertyValue::Array{"KEPT"}));
    }
  }
  // Three cases with one request each: a try at the outside picture would raise the count even if
  // the server refused it.
  EXPECT_EQ(requestsTo("attachment"), std::size(cases));
}

// A report's info file whose own id was changed to a path out of the feedback folder, or to another
// report's id: when a name leaves its list, the list is written back in that report's folder alone,
// neither beside the keychain nor over the other report's.
TEST_F(StoredFeedbackTest, AReportsListIsWrittenBackInItsOwnFolderWhateverIdItHolds) {
  const auto keychain = device.path() / "Keychain";
  fs::create_directories(keychain);
  const auto other = storeFeedback({"OTHER"}, {{"OTHER", png(8)}});
  // The raw bytes are kept, so any rewriting of the other report's archive shows, whatever it
  // contains.
  const auto otherInfo = platform::AtomicFile::read(kanalytics::KAFileManager::filePathForFeedback(other),
                                                    platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(otherInfo);
  const auto up = fs::relative(keychain, kanalytics::KAFileManager::dirPathForFeedback()).string();
  for (const auto& storedId : {up, other}) {
    SCOPED_TRACE(storedId);
    const auto id = storeFeedback({}, {{"KEPT", png(8)}});
    // Written straight to this report's path, because archiveFeedback() is given only the
    // dictionary and no folder, and the id in it is wrong on purpose. The name leading out of the
    // folder forces the list to be written back.
    const auto info = platform::KeyedArchiver::archivedData(platform::PropertyValue::Dictionary{
        {"feedbackId", platform::PropertyValue(storedId)},
        {"images", platform::PropertyValue(platform::PropertyValue::Array{"../SOMEWHERE", "KEPT"})}});
    ASSERT_TRUE(info);
    ASSERT_TRUE(platform::AtomicFile::write(kanalytics::KAFileManager::filePathForFeedback(id),
                                            platform::stringFromData(*info)));

    KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
    // The clock stands still, so KEPT is still waiting for its turn and the rewritten list can be
    // read below.
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_FALSE(fs::exists(keychain / "feedbackInfo.plist"));
    EXPECT_EQ(platform::AtomicFile::read(kanalytics::KAFileManager::filePathForFeedback(other),
                                         platform::AtomicFile::kDocumentBytes),
              otherInfo);
    const auto kept = kanalytics::KAFileManager::unarchiveFeedback(id);
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->at("images"), platform::PropertyValue(platform::PropertyValue::Array{"KEPT"}));
    // Writing back also puts the folder's own id in place of the one the archive held.
    EXPECT_EQ(kept->at("feedbackId"), platform::PropertyValue(id));
  }
}

TEST_F(StoredFeedbackTest, AnUnreadableImageIsDroppedInsteadOfSentEmpty) {
  const auto id = storeFeedback({"BAD", "GOOD"}, {{"BAD", "not an image"}, {"GOOD", png(8)}});
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
  // Without moving the clock only the first turn is worked: BAD is dropped from disk and list, and
  // GOOD is still waiting.
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(id) / "BAD"));
  const auto info = kanalytics::KAFileManager::unarchiveFeedback(id);
  ASSERT_TRUE(info);
  EXPECT_EQ(info->at("images").arrayValue()->size(), 1u);
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return attachmentsOf(0) == 1; }));
  ASSERT_TRUE(waitUntilIdle());
  // One request in all, so BAD was never offered to the server, not even with an empty body.
  EXPECT_EQ(requestsTo("attachment"), 1u);
  EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(id)));
}

// An image and a log that are there but cannot be read now, as another holder keeps them: neither is
// sent nor dropped; the next pass, once they can be read, sends both.
TEST_F(StoredFeedbackTest, FilesWhoseReadsFailAreKeptAndSentOnTheNextPass) {
  // The list names IMAGE but no file is written here; the held files below put the image and the
  // log in place.
  const auto id = storeFeedback({"IMAGE"}, {});
  const auto image = KABugNetworkManager::feedbackFolder(id) / "IMAGE";
  const auto log = KABugNetworkManager::feedbackFolder(id) / "Logfiles" / "app.log";
  keyvanttest::HeldFile heldImage(image, png(8));
  keyvanttest::HeldFile heldLog(log, "line\n");
  ASSERT_TRUE(heldImage.held() && heldLog.held());
  auto& manager = KABugNetworkManager::sharedManager();

  manager.uploadAttachmentsForFeedback(id);
  // Both tries must be over before the files are released, or a late read would succeed and send
  // them in the first pass.
  ASSERT_TRUE(pumpUntil([&] { return manager.pendingUploads() == 0; }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("attachment"), 0u);
  heldImage.release();
  heldLog.release();
  EXPECT_EQ(platform::AtomicFile::read(image, platform::AtomicFile::kDocumentBytes), png(8));
  EXPECT_EQ(platform::AtomicFile::read(log, platform::AtomicFile::kDocumentBytes), "line\n");
  const auto info = kanalytics::KAFileManager::unarchiveFeedback(id);
  ASSERT_TRUE(info);
  // A failed read must not count as a missing or broken image, so the name stays in the list.
  EXPECT_EQ(info->at("images"), platform::PropertyValue(platform::PropertyValue::Array{"IMAGE"}));

  manager.uploadAttachmentsForFeedback(id);
  // The new pass starts over with its first turn, so image and log both go without moving the
  // clock.
  ASSERT_TRUE(pumpUntil([&] {
    return attachmentsOf(0) == 1 && feedbackServer().reports()[0].logs.size() == 1;
  }));
  EXPECT_EQ(feedbackServer().reports()[0].attachments[0].filename, "IMAGE");
  EXPECT_EQ(feedbackServer().reports()[0].logs[0].filename, "app.log");
}

// A stored picture the server will never take (its report is unknown to it), and one past what a
// kept file may hold: each goes at its first try instead of coming back at every pass.
TEST_F(StoredFeedbackTest, AFileRefusedForGoodOrPastTheBoundIsDroppedAtItsFirstTry) {
  const std::string unknown = "999999";
  // Built by hand, since storeFeedback() would make the id known to the server.
  kanalytics::KAFileManager::createFeedbackDir(unknown);
  kanalytics::KAFileManager::archiveFeedback(
      {{"feedbackId", platform::PropertyValue(unknown)}, {"images", platform::PropertyValue(platform::PropertyValue::Array{"LOST"})}});
  ASSERT_TRUE(platform::AtomicFile::write(KABugNetworkManager::feedbackFolder(unknown) / "LOST", png(8)));
  // One byte past the limit for a kept file, so the size alone is enough to rule it out.
  const auto big = storeFeedback({"BIG"}, {{"BIG", std::string(platform::AtomicFile::kDocumentBytes + 1, 'x')}});
  auto& manager = KABugNetworkManager::sharedManager();

  // The second pass runs on folders that are already gone and must neither send anything nor bring
  // them back.
  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass);
    manager.uploadAttachmentsForFeedback(unknown);
    manager.uploadAttachmentsForFeedback(big);
    ASSERT_TRUE(pumpUntil([&] { return manager.pendingUploads() == 0; }));
    ASSERT_TRUE(waitUntilIdle());
    EXPECT_EQ(requestsTo("attachment"), 1u) << "the unknown report's picture is refused once";
    EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(unknown)));
    EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(big)));
  }
  EXPECT_TRUE(feedbackServer().reports()[0].attachments.empty());
}

TEST_F(StoredFeedbackTest, FilesOnTheirWayAreNotScheduledAgain) {
  const auto id = storeFeedback({"A", "B"}, {{"A", png(4)}, {"B", png(5)}});
  auto& manager = KABugNetworkManager::sharedManager();
  // Refused files stay on disk, so a second schedule for the same file would show up as an extra
  // request.
  feedbackServer().setAttachmentAnswer(FeedbackService::Answer::failWithServerError);
  manager.uploadAttachmentsForFeedback(id);
  manager.uploadAttachmentsForFeedback(id);
  // Two files and two passes give two uploads, not four: the second pass leaves out what is
  // already pending.
  EXPECT_EQ(manager.pendingUploads(), 2u);
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("attachment") == 1; }));
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return requestsTo("attachment") == 2; }));
  ASSERT_TRUE(waitUntilIdle());
  // Time enough for further turns; the request count must stay at two.
  advance(10s);
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("attachment"), 2u);
  // A refused upload also leaves the pending set, otherwise later passes would skip its file for
  // good.
  EXPECT_EQ(manager.pendingUploads(), 0u);
  // Refused uploads leave their files for the next pass.
  EXPECT_EQ(entriesOf(KABugNetworkManager::feedbackFolder(id)),
            (std::vector<std::string>{"A", "B", "feedbackInfo.plist"}));
}

TEST_F(StoredFeedbackTest, LogsStillWaitingKeepTheirFolder) {
  // No listed image exists, so the image side is finished from the start and the log alone keeps
  // the folder.
  const auto id = storeFeedback({"GONE"}, {});
  const auto logs = KABugNetworkManager::feedbackFolder(id) / "Logfiles";
  fs::create_directories(logs);
  std::ofstream(logs / "app.log") << "waiting\n";
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
  EXPECT_TRUE(fs::exists(logs / "app.log"));
  // The info archive only serves the images and goes with the last of them, while the folder stays
  // for the log.
  EXPECT_FALSE(fs::exists(KABugNetworkManager::feedbackFolder(id) / "feedbackInfo.plist"));
  ASSERT_TRUE(pumpUntil([&] { return feedbackServer().reports()[0].logs.size() == 1; }));
  ASSERT_TRUE(pumpUntil([&] { return !fs::exists(logs / "app.log"); }));
}

TEST_F(StoredFeedbackTest, AnUndecodableLogIsDroppedInsteadOfSentEmpty) {
  const auto id = storeFeedback({"GONE"}, {});
  const auto logs = KABugNetworkManager::feedbackFolder(id) / "Logfiles";
  fs::create_directories(logs);
  std::ofstream(logs / "a.log") << "fine\n";
  // The byte 0xFF does not occur in UTF-8, so this log cannot be read as text.
  std::ofstream(logs / "b.log") << "\xff\xfe not text";
  KABugNetworkManager::sharedManager().uploadAttachmentsForFeedback(id);
  ASSERT_TRUE(pumpUntil([&] { return !fs::exists(logs / "a.log"); }));
  // Logs take turns as images do: b.log is looked at five seconds after a.log, and dropped then.
  advance(5s);
  ASSERT_TRUE(pumpUntil([&] { return !fs::exists(logs / "b.log"); }));
  ASSERT_TRUE(waitUntilIdle());
  EXPECT_EQ(requestsTo("attachment"), 1u);
  ASSERT_EQ(feedbackServer().reports()[0].logs.size(), 1u);
  EXPECT_EQ(feedbackServer().reports()[0].logs[0].filename, "a.log");
}

TEST_F(StoredFeedbackTest, HostLogsStayWhenTheirCopyFails) {
  const auto hostLogs = writeLogs(1);
  // Sent without logs, so that the copy is made by the direct call below and nowhere else.
  ASSERT_TRUE(send("r"));
  const auto folder = KABugNetworkManager::feedbackFolder(std::to_string(feedbackServer().reports().back().id));
  // A file where the log folder should go: the copy cannot be made.
  fs::create_directories(folder);
  std::ofstream(folder / "Logfiles") << "in the way";
  KABugNetworkManager::sharedManager().uploadCustomLogs(folder.filename().string(), hostLogs);
  // The host's files may be deleted only after their copy has been made; here there is none, so
  // they must still be there.
  EXPECT_TRUE(fs::exists(hostLogs / "app 1.log"));
  ASSERT_TRUE(waitUntilIdle());
  // With no copy in the report's folder there is nothing to upload either.
  EXPECT_TRUE(feedbackServer().reports().back().logs.empty());
}

}  // namespace
