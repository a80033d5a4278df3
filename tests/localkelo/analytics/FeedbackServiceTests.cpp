/*
 * Tests the feedback side of the local analytics server: reports, their attachments and logs, and
 * the multipart parser that reads them. multipart() turns a list of parts into a request body,
 * post() sends it and returns the HTTP status, and service() shows what was kept. Uploads need a
 * report to belong to, so those tests first call sendReport() and put its id into
 * attachmentTarget(). The last test calls the parser directly, without a server.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "localkelo/LocalKelo.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "localkelo/analytics/MultipartBody.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/images/RGBAPixels.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "tests/support/FeedbackReportInfo.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo {
namespace {

// Starts with "=" itself, so the Content-Type header reads "boundary====123..." with four of them:
// the first separates name from value and the other three belong to the boundary.
constexpr const char* kBoundary = "===1231231123123123===";
constexpr const char* kFeedbackTarget = "/api/kanalytic/v3/addfeedback?mode=1&identifier=com.kelo.inhouse.keyvant";

using Headers = std::vector<std::pair<std::string, std::string>>;

struct Part {
  std::string disposition;
  std::string data;
};

// Each part's data is followed by one line break of its own and by another that opens the next
// delimiter. Content-Length gives the exact size of the data: the log test gets "line" back from
// this layout, while the parser test, whose parts carry no length, keeps the extra break as
// "{}\r\n".
std::string multipart(const std::vector<Part>& parts) {
  std::string body;
  for (const auto& part : parts) {
    body += std::string("\r\n--") + kBoundary + "\r\nContent-Disposition: " + part.disposition + "\r\nContent-Length: " +
            std::to_string(part.data.size()) + "\r\n\r\n" + part.data + "\r\n";
  }
  return body + "\r\n--" + kBoundary + "--\r\n";
}

// The report text is passed percent-encoded, as it stands in a request. The tests compare the
// stored text with its decoded form.
nlohmann::json feedinfo(const std::string& report = "Hello%20there") {
  return keyvanttest::feedbackReportInfo(report, 0);
}

Part feedinfoPart(const nlohmann::json& info = feedinfo()) {
  return {R"(form-data; name="feedinfo" )", info.dump()};
}

// Makes a real JPEG of the given size, since the server refuses data it cannot decode. The raw
// pixels, four bytes each, pass through PNG because the image is created from encoded data. The
// result is a string so that it can serve as a part's data.
std::string jpegOf(std::uint32_t width, std::uint32_t height) {
  platform::images::RGBAPixels pixels{width, height, std::vector<std::uint8_t>(width * height * 4, 200)};
  const auto image = platform::ui::Image::fromData(pixels.encodePNG());
  const auto jpeg = platform::ui::jpegData(*image, 0.25);
  return {jpeg->begin(), jpeg->end()};
}

class FeedbackServiceTest : public testsupport::LocalKeloFixture {
 protected:
  // One multipart POST with the API key and "uuid" unless the headers name others.
  int post(const std::string& target, const Headers& headers, const std::string& body,
           nlohmann::json* answer = nullptr) {
    platform::net::URLRequest request(urlFor(kelo.analytics(), target));
    request.setHTTPMethod("POST");
    request.setValue(AnalyticsService::kApiKey, "kak");
    request.setValue("UUID-1", "uuid");
    request.setValue(std::string("multipart/form-data; boundary=") + kBoundary, "Content-Type");
    // Set after the defaults so that a test can replace them, for example {"uuid", ""} to blank
    // the uuid.
    for (const auto& [name, value] : headers) request.setValue(value, name);
    request.setHTTPBody(platform::dataFromString(body));
    // The wait watches the status, so the handler must fill the reply first and the status last. A
    // missing response is stored as 0, which ends the wait all the same.
    auto status = std::make_shared<std::optional<int>>();
    auto reply = std::make_shared<nlohmann::json>();
    session
        ->dataTask(request,
                   [status, reply](auto data, auto response, auto) {
                     if (data) *reply = nlohmann::json::parse(platform::stringFromData(*data), nullptr, false);
                     *status = response ? response->statusCode() : 0;
                   })
        ->resume();
    pumpUntil([&] { return status->has_value(); });
    if (answer) *answer = *reply;
    return status->value_or(0);
  }

  // Sends a minimal report and returns its id, or 0 if the answer has no "data". A failed send is
  // recorded by EXPECT, but the test goes on with that 0.
  std::int64_t sendReport(const Headers& headers = {{"mam", "asha@kelo.test"}}) {
    nlohmann::json answer;
    EXPECT_EQ(post(kFeedbackTarget, headers, multipart({feedinfoPart()}), &answer), 200);
    return answer.value("data", std::int64_t{0});
  }

  std::string attachmentTarget(std::int64_t id) const {
    return "/api/kanalytic/v3/attachment?feedid=" + std::to_string(id);
  }

  FeedbackService& service() { return kelo.analyticsService().feedback(); }

  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

// Follows one report from request to storage. The text "a%26b%3Dc%20d" must come out as "a&b=c d"
// and the tag "t%261" as "t&1". The diagnostics part stands before feedinfo, so the order of the
// parts must not matter.
TEST_F(FeedbackServiceTest, KeepsAReportWithItsAddressDiagnosticsAndDecodedText) {
  nlohmann::json answer;
  const auto body = multipart({{R"(form-data; name="dyninfo";filename="dyninfo.txt" )", R"({"diagnosticinfo":[]})"},
                               feedinfoPart(feedinfo("a%26b%3Dc%20d"))});
  ASSERT_EQ(post(std::string(kFeedbackTarget) + "&tag=t%261", {{"guestmam", "guest@kelo.test"}}, body, &answer), 200);
  EXPECT_EQ(answer["status"], 2000);
  ASSERT_EQ(service().reports().size(), 1u);
  const auto report = service().reports()[0];
  EXPECT_EQ(answer["data"], report.id);
  EXPECT_GT(report.id, 0);
  EXPECT_EQ(report.report, "a&b=c d");
  EXPECT_EQ(report.guestmam, "guest@kelo.test");
  EXPECT_FALSE(report.mam);
  EXPECT_EQ(report.tag, "t&1");
  EXPECT_EQ(report.dyninfo, R"({"diagnosticinfo":[]})");
}

TEST_F(FeedbackServiceTest, RefusesAReportItCannotTrust) {
  auto missingKey = feedinfo();
  missingKey["feedinfo"].erase("source");
  auto extraKey = feedinfo();
  extraKey["feedinfo"]["extra"] = 1;
  struct Case {
    const char* name;
    Headers headers;
    std::string body;
    int status;
  };
  // Only the wrong key gives 401; every other row is a 400. The last two rows are written by hand
  // because multipart() always closes the body and states the true length, while one row here has
  // no closing delimiter and the other claims 9 bytes for a longer part.
  const Case cases[] = {
      {"wrong key", {{"kak", "wrong"}}, multipart({feedinfoPart()}), 401},
      {"no uuid", {{"uuid", ""}}, multipart({feedinfoPart()}), 400},
      {"both addresses", {{"mam", "a@kelo.test"}, {"guestmam", "b@kelo.test"}}, multipart({feedinfoPart()}), 400},
      {"not multipart", {{"Content-Type", "application/json"}}, feedinfo().dump(), 400},
      {"no feedinfo", {}, multipart({{R"(form-data; name="dyninfo")", R"({"diagnosticinfo":[]})"}}), 400},
      {"unknown part", {}, multipart({feedinfoPart(), {R"(form-data; name="other")", "x"}}), 400},
      // The refusal names the part: its bytes are no UTF-8, and the answer still goes out.
      {"part name not UTF-8", {}, multipart({feedinfoPart(), {"form-data; name=\"\xff\xfe\"", "x"}}), 400},
      {"missing key", {}, multipart({feedinfoPart(missingKey)}), 400},
      {"extra key", {}, multipart({feedinfoPart(extraKey)}), 400},
      {"no closing delimiter", {}, "\r\n--===1231231123123123===\r\nContent-Disposition: form-data; name=\"feedinfo\"\r\n\r\n{}", 400},
      {"wrong inner length", {}, std::string("\r\n--") + kBoundary + "\r\nContent-Disposition: form-data; name=\"feedinfo\"\r\nContent-Length: 9\r\n\r\n" + feedinfo().dump() + "\r\n--" + kBoundary + "--\r\n", 400},
  };
  for (const auto& row : cases) {
    EXPECT_EQ(post(kFeedbackTarget, row.headers, row.body), row.status) << row.name;
  }
  // Holds also for rows such as "unknown part", whose feedinfo is complete: a body is taken as a
  // whole or not at all.
  EXPECT_TRUE(service().reports().empty());
}

TEST_F(FeedbackServiceTest, KeepsADecodedJpegAndALogOfAKnownReport) {
  const auto id = sendReport();
  const auto jpeg = jpegOf(30, 20);
  EXPECT_EQ(post(attachmentTarget(id), {}, multipart({{R"(form-data; name="attachment"; filename="A-1")", jpeg}})), 200);
  EXPECT_EQ(post(attachmentTarget(id), {}, multipart({{R"(form-data; name="log"; filename="app 1.log")", "line"}})), 200);
  ASSERT_EQ(service().reports().size(), 1u);
  const auto report = service().reports()[0];
  ASSERT_EQ(report.attachments.size(), 1u);
  EXPECT_EQ(report.attachments[0].filename, "A-1");
  // Neither the request nor the part states a size, so 30 by 20 can come only from decoding the
  // JPEG. The bytes themselves are kept unchanged.
  EXPECT_EQ(report.attachments[0].width, 30);
  EXPECT_EQ(report.attachments[0].height, 20);
  EXPECT_EQ(report.attachments[0].jpeg, jpeg);
  ASSERT_EQ(report.logs.size(), 1u);
  EXPECT_EQ(report.logs[0].filename, "app 1.log");
  EXPECT_EQ(report.logs[0].text, "line");

  struct Case {
    const char* name;
    std::string target;
    Headers headers;
    std::string body;
    int status;
  };
  // Only one report exists, so id + 1 names none. An address header is welcome with a report but
  // refused with an upload. The last row is a body that closes without having held a part.
  const Case refused[] = {
      {"unknown feedback", attachmentTarget(id + 1), {}, multipart({{R"(form-data; name="log"; filename="a")", "x"}}), 400},
      {"no JPEG", attachmentTarget(id), {}, multipart({{R"(form-data; name="attachment"; filename="a")", "png?"}}), 400},
      {"address header", attachmentTarget(id), {{"mam", "a@kelo.test"}}, multipart({{R"(form-data; name="log"; filename="a")", "x"}}), 400},
      {"no file name", attachmentTarget(id), {}, multipart({{R"(form-data; name="log")", "x"}}), 400},
      {"closing line only", attachmentTarget(id), {}, std::string("\r\n--") + kBoundary + "--\r\n", 400},
  };
  for (const auto& row : refused) EXPECT_EQ(post(row.target, row.headers, row.body), row.status) << row.name;
  EXPECT_EQ(service().reports()[0].logs.size(), 1u);
}

// Logs of megabytes sent again and again do not pile up: the newest are kept within the bytes the
// server keeps of them.
TEST_F(FeedbackServiceTest, KeepsTheNewestLogsWithinItsBytes) {
  const auto id = sendReport();
  // Two fit in the bytes kept, three do not.
  const std::string large(3 * 1024 * 1024, 'l');
  // Each log is 3 MiB. From the third on, a new one would bring the total to 9 MiB, so the oldest
  // goes each time: 0, 1 and 2 are dropped in turn and 3 and 4 remain.
  for (const char* name : {"0.log", "1.log", "2.log", "3.log", "4.log"}) {
    const auto disposition = std::string(R"(form-data; name="log"; filename=")") + name + "\"";
    ASSERT_EQ(post(attachmentTarget(id), {}, multipart({{disposition, large}})), 200);
  }

  const auto reports = service().reports();
  ASSERT_EQ(reports.size(), 1u);
  std::vector<std::string> kept;
  for (const auto& log : reports[0].logs) kept.push_back(log.filename);
  EXPECT_EQ(kept, (std::vector<std::string>{"3.log", "4.log"}));
}

// The two refusals differ in the HTTP status, 500 against 200, while the body says 4000 in both. A
// client that looked only at the HTTP status would take the second for a success. Each endpoint
// has its own setting, which stays until it is replaced.
TEST_F(FeedbackServiceTest, TestsCanMakeEitherEndpointRefuse) {
  const auto id = sendReport();
  const auto log = multipart({{R"(form-data; name="log"; filename="a")", "x"}});
  nlohmann::json answer;
  service().setAttachmentAnswer(FeedbackService::Answer::failWithServerError);
  EXPECT_EQ(post(attachmentTarget(id), {}, log, &answer), 500);
  EXPECT_EQ(answer["status"], 4000);
  service().setAttachmentAnswer(FeedbackService::Answer::refuseWithStatus);
  EXPECT_EQ(post(attachmentTarget(id), {}, log, &answer), 200);
  EXPECT_EQ(answer["status"], 4000);
  EXPECT_TRUE(service().reports()[0].logs.empty());
  service().setFeedbackAnswer(FeedbackService::Answer::refuseWithStatus);
  EXPECT_EQ(post(kFeedbackTarget, {}, multipart({feedinfoPart()}), &answer), 200);
  EXPECT_EQ(answer["status"], 4000);
  // The one report is the one sent before the answers were changed.
  EXPECT_EQ(service().reports().size(), 1u);
}

// The shell's control: the next upload alone fails, and keeps nothing; the one after is taken.
TEST_F(FeedbackServiceTest, OnlyTheNextUploadFailsWhenAskedTo) {
  const auto id = sendReport();
  const auto log = multipart({{R"(form-data; name="log"; filename="a")", "x"}});
  // Unlike setAttachmentAnswer this is used up once, and only by an upload that would otherwise be
  // accepted: the unknown id gets its usual 400, the next valid upload gets 500, and the same body
  // is then taken.
  service().failNextAttachment();
  EXPECT_EQ(post(attachmentTarget(id + 1), {}, log), 400)
      << "a refused upload leaves the failure for the next";
  EXPECT_EQ(post(attachmentTarget(id), {}, log), 500);
  EXPECT_TRUE(service().reports()[0].logs.empty());
  EXPECT_EQ(post(attachmentTarget(id), {}, log), 200);
  EXPECT_EQ(service().reports()[0].logs.size(), 1u);
}

// A number a client still keeps a report under is never given again; one beyond what the server
// counts to changes nothing.
TEST_F(FeedbackServiceTest, NumbersOnPastAReportAClientStillKeeps) {
  const auto first = sendReport();
  // If the first report is number N, this moves the count to N + 100 and the next report is N +
  // 101. The lower number N given afterwards does not move it back, so N + 102 follows.
  service().numberAfter(first + 100);
  EXPECT_EQ(sendReport(), first + 101);
  service().numberAfter(first);
  EXPECT_EQ(sendReport(), first + 102) << "never back";
  // Neither a number far above the range nor a negative one may move the count, so the next report
  // is N + 103. Had the first been taken, the numbering would have jumped past 2 to the power of
  // 60.
  service().numberAfter(std::int64_t{1} << 60);
  service().numberAfter(-1);
  EXPECT_EQ(sendReport(), first + 103);
}

TEST(MultipartBodyTest, ReadsPartsAfterAPreambleAndRefusesBrokenBodies) {
  // Only the line break directly before a delimiter belongs to it, so "{}\r\n\r\n--B" leaves
  // "{}\r\n" as data and "a\r\n--B--" leaves "a". The header is found by its lower-case name, and
  // the blank after "text/plain" is cut off.
  const auto parsed = MultipartBody::parse(
      "\r\n--B\r\nContent-Disposition: form-data; name=\"dyninfo\";filename=\"dyninfo.txt\" \r\n"
      "Content-Type: text/plain \r\n\r\n{}\r\n\r\n--B\r\nContent-Disposition: form-data; name=\"f\" \r\n\r\n"
      "a\r\n--B--\r\n",
      "B");
  ASSERT_FALSE(parsed.fault);
  ASSERT_EQ(parsed.parts.size(), 2u);
  EXPECT_EQ(parsed.parts[0].name, "dyninfo");
  EXPECT_EQ(parsed.parts[0].filename, "dyninfo.txt");
  EXPECT_EQ(parsed.parts[0].data, "{}\r\n");
  EXPECT_EQ(parsed.parts[0].header("content-type"), "text/plain");
  EXPECT_EQ(parsed.parts[1].name, "f");
  EXPECT_FALSE(parsed.parts[1].filename);
  EXPECT_EQ(parsed.parts[1].data, "a");
  EXPECT_TRUE(MultipartBody::parse("\r\n--B--\r\n", "B").parts.empty());
  // In order: an empty body, no delimiter, no closing delimiter, a disposition other than
  // form-data, form-data without a name, and a part without headers.
  for (const char* broken : {"", "no delimiter", "--B\r\nX: y\r\n\r\ndata", "--B\r\nContent-Disposition: attachment\r\n\r\nx\r\n--B--",
                             "--B\r\nContent-Disposition: form-data\r\n\r\nx\r\n--B--", "--B\r\n\r\n\r\n--B--"}) {
    EXPECT_TRUE(MultipartBody::parse(broken, "B").fault) << broken;
  }
  // Only the first "=" separates, so four in the header leave three in the boundary. The media
  // type is matched without regard to case, other parameters are passed over and quotes are
  // removed. Another media type, or no boundary parameter, gives no value.
  EXPECT_EQ(MultipartBody::boundaryOf("multipart/form-data; boundary====1231231123123123==="), "===1231231123123123===");
  EXPECT_EQ(MultipartBody::boundaryOf("Multipart/Form-Data; charset=x; boundary=\"a b\""), "a b");
  EXPECT_FALSE(MultipartBody::boundaryOf("text/plain; boundary=x"));
  EXPECT_FALSE(MultipartBody::boundaryOf("multipart/form-data"));
}

}  // namespace
}  // namespace localkelo
