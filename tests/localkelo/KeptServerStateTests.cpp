/*
 * Runs servers on a folder, ends that run and starts fresh servers on the same folder, to show
 * what survives and what becomes of files that cannot be used. A KeptServerState reads its files
 * when constructed, writes before a changing request is answered and writes again when destroyed,
 * so its scope marks one run and must end before the next opens the folder. Only the fixture's
 * servers are seeded with accounts; the others know just what the files or later requests gave
 * them.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "localkelo/KeptServerState.h"
#include "localkelo/LocalKelo.h"
#include "localkelo/StateRoom.h"
#include "localkelo/accounts/AccountsService.h"
#include "localkelo/accounts/AccountsStateFile.h"
#include "localkelo/accounts/SampleAccounts.h"
#include "localkelo/analytics/AnalyticsService.h"
#include "localkelo/analytics/FeedbackService.h"
#include "platform/foundation/AtomicFile.h"
#include "platform/foundation/Data.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetworkRouting.h"
#include "platform/net/URLRequest.h"
#include "platform/net/URLSession.h"
#include "tests/support/ChildTestProcess.h"
#include "tests/support/ExhaustedDescriptors.h"
#include "tests/support/FeedbackReportInfo.h"
#include "tests/support/FailingReads.h"
#include "tests/support/LocalKeloFixture.h"

namespace localkelo {
namespace {

// Starts with the question mark, so it directly follows a path, and further parameters are joined
// with "&", as the batch does with its deviceid.
constexpr const char* kKeptAnalyticsQuery = "?mode=1&identifier=com.kelo.inhouse.keyvant";
// Used both in the multipart body and in its Content-Type header; the server can split the body
// only if the two agree.
constexpr const char* kReportBoundary = "kept-report";
// Set for a second process started from this test binary, which runs out of descriptors.
constexpr const char* kFloodedVariable = "KEYVANT_TEST_FLOODED_SERVER_STATE";

struct AnsweredExchange {
  // Stays 0 when no response came, which no check for 200 or 413 accepts.
  int status = 0;
  nlohmann::json body;
  // What the kept files held when the answer reached the client.
  std::optional<std::string> accountsFile;
  std::optional<std::string> analyticsFile;
};

// The servers of one run, keeping what they learn in the test's folder.
class KeptServerStateTest : public testsupport::LocalKeloFixture {
 protected:
  // Runs before any test attaches a KeptServerState, so accounts such as "1001" and "1002" are
  // there to be saved and to be given a phone.
  KeptServerStateTest() { SampleAccounts::seed(kelo.accountsService()); }

  // Sends one request and waits for its answer. The handler is delivered on the main queue, so the
  // wait pumps instead of blocking the thread.
  AnsweredExchange post(Server& server, const std::string& target, const std::string& body,
                const std::vector<std::pair<std::string, std::string>>& headers = {}) {
    platform::net::URLRequest request(urlFor(server, target));
    request.setHTTPMethod("POST");
    request.setValue("application/json", "Content-Type");
    request.setValue(AnalyticsService::kApiKey, "kak");
    // Set after the defaults so that a caller can give its own Content-Type, as the multipart
    // requests do.
    for (const auto& [name, value] : headers) request.setValue(value, name);
    request.setHTTPBody(platform::dataFromString(body));
    // Shared with the handler, so an answer that comes after the wait was given up does not write
    // into a local of a call that has returned.
    auto exchange = std::make_shared<std::optional<AnsweredExchange>>();
    session
        ->dataTask(request,
                   [this, exchange](auto data, auto response, auto) {
                     AnsweredExchange received;
                     if (response) received.status = response->statusCode();
                     // Exceptions are off: a body that is not JSON becomes a discarded value
                     // instead of throwing inside the handler.
                     if (data) received.body = nlohmann::json::parse(platform::stringFromData(*data), nullptr, false);
                     // Read here and not after the wait, so that a write following the answer
                     // cannot pass for one made before it.
                     received.accountsFile = platform::AtomicFile::read(
                         folder / KeptServerState::kAccountsFile, platform::AtomicFile::kDocumentBytes);
                     received.analyticsFile = platform::AtomicFile::read(
                         folder / KeptServerState::kAnalyticsFile, platform::AtomicFile::kDocumentBytes);
                     *exchange = std::move(received);
                   })
        ->resume();
    pumpUntil([&] { return exchange->has_value(); });
    // Without an answer the caller gets status 0, a null body and no file contents.
    return exchange->value_or(AnsweredExchange{});
  }

  // Returns the id the server gave, or 0 when the answer's object has no "data"; callers assert
  // that it is above 0 where a failed registration would make later checks meaningless.
  std::int64_t registerAnalyticsDevice(Server& server) {
    return post(server, std::string("/api/kanalytic/v3/regdevice") + kKeptAnalyticsQuery, R"({"model":"phone"})",
                {{"uuid", "UUID-1"}})
        .body.value("data", std::int64_t{0});
  }

  // Builds a body of a single part: the opening boundary, one header, an empty line, the data, and
  // the boundary again with two more dashes to close. The data must not contain the boundary
  // itself.
  static std::string multipart(const std::string& disposition, const std::string& data) {
    return std::string("--") + kReportBoundary + "\r\nContent-Disposition: form-data; " + disposition +
           "\r\n\r\n" + data + "\r\n--" + kReportBoundary + "--\r\n";
  }

  // A feedback report of `mam` as the phone sends it, its text `report`.
  AnsweredExchange postReport(Server& server, const std::string& mam, const std::string& report) {
    const auto info = keyvanttest::feedbackReportInfo(report, 1);
    return post(server, std::string("/api/kanalytic/v3/addfeedback") + kKeptAnalyticsQuery,
                multipart(R"(name="feedinfo")", info.dump()),
                {{"uuid", "UUID-1"},
                 {"mam", mam},
                 {"Content-Type", std::string("multipart/form-data; boundary=") + kReportBoundary}});
  }

  // The clients reach `servers` from now on, in place of the fixture's.
  static void routeTo(LocalKelo& servers) {
    // The routing is one object for the whole process, so the fixture's entries are cleared first;
    // clearing later would undo the ports and the authority set below.
    auto& routing = platform::net::NetworkRouting::shared();
    routing.reset();
    for (const auto& [host, server] : servers.hostRoutes()) {
      // A failed ASSERT leaves only this function; the test that called it goes on, already marked
      // as failed.
      ASSERT_TRUE(routing.mapHost(host, "127.0.0.1", server->port()));
    }
    ASSERT_TRUE(routing.trustCertificateAuthority(servers.certificateAuthorityPEM()));
  }

  const std::filesystem::path folder = device.path() / "KeloServers";
  std::shared_ptr<platform::net::URLSession> session =
      platform::net::URLSession::sessionWithConfiguration({}, nullptr, platform::DispatchQueue::main());
};

TEST_F(KeptServerStateTest, WhatAnAnswerChangedIsWrittenBeforeTheClientHasTheAnswer) {
  // Attached before the first request, since a change made without it would have nothing to write
  // it down.
  const KeptServerState kept(kelo, folder);

  const auto phone = post(kelo.accounts(), "/phones/elsewhere", R"({"kuid":"1002"})");
  const auto registration = post(kelo.analytics(), std::string("/api/kanalytic/v3/regdevice") + kKeptAnalyticsQuery,
                                 R"({"model":"phone"})", {{"uuid", "UUID-1"}});

  ASSERT_EQ(phone.status, 200) << phone.body;
  const auto deviceToken = phone.body.value("device_token", std::string());
  ASSERT_FALSE(deviceToken.empty());
  ASSERT_TRUE(phone.accountsFile);
  // The token is looked for in the raw text, so this test does not depend on the layout of the
  // accounts file.
  EXPECT_NE(phone.accountsFile->find(deviceToken), std::string::npos);
  ASSERT_EQ(registration.status, 200) << registration.body;
  ASSERT_TRUE(registration.analyticsFile);
  const auto written = nlohmann::json::parse(*registration.analyticsFile);
  ASSERT_EQ(written.at("devices").size(), 1U);
  // The id the client was told has to be the one on disk, or the phone's later batches would name
  // a device the next run does not know.
  EXPECT_EQ(written.at("devices")[0].at("id"), registration.body.at("data"));
  EXPECT_EQ(written.at("devices")[0].at("uuid"), "UUID-1");
}

TEST_F(KeptServerStateTest, TheNextRunsServersKnowThePhoneAndAcceptItsBatches) {
  std::string deviceToken;
  std::int64_t deviceId = 0;
  {
    // Ends with the block, which closes the first run's hold on the folder. The fixture's servers
    // live on but no longer write there.
    const KeptServerState kept(kelo, folder);
    deviceToken = post(kelo.accounts(), "/phones/elsewhere", R"({"kuid":"1002"})").body.value("device_token", "");
    deviceId = registerAnalyticsDevice(kelo.analytics());
  }
  ASSERT_GT(deviceId, 0);
  LocalKelo next;
  routeTo(next);
  // Declared after the servers it keeps, and so destroyed before them: its last write still needs
  // their state.
  const KeptServerState kept(next, folder);

  const auto devices = next.accountsService().devices().devicesOf("1002");
  ASSERT_EQ(devices.size(), 1U);
  EXPECT_EQ(devices.front().deviceToken, deviceToken);
  // The batch names the device by the id from the first run, so it is accepted only if that
  // registration was read back.
  const auto batch = post(next.analytics(),
                          std::string("/api/kanalytic/v3/addevents") + kKeptAnalyticsQuery +
                              "&deviceid=" + std::to_string(deviceId),
                          R"({"events":[{"starttime":1,"endtime":2,"eventgroup":"g","event":"e","screenname":"S"}]})");
  EXPECT_EQ(batch.status, 200) << batch.body;
  EXPECT_EQ(batch.body.value("status", 0), AnalyticsService::kSuccess) << batch.body;
  EXPECT_EQ(next.analyticsService().records(deviceId, "events").size(), 1U);
  // The uuid is the same as before, yet the id must be higher: the numbering goes on from the kept
  // state instead of starting over and giving one id twice.
  EXPECT_GT(registerAnalyticsDevice(next.analytics()), deviceId) << "a new phone gets an id of its own";
}

// A report's number names it across starts: a later report never takes it, and a file the phone
// still holds for it is taken.
TEST_F(KeptServerStateTest, TheNextRunsAnalyticsServerNumbersReportsOnAndTakesFilesOfEarlierOnes) {
  const auto sendReport = [&](Server& server, const std::string& mam) {
    return postReport(server, mam, "Hello").body.value("data", std::int64_t{0});
  };
  std::int64_t first = 0;
  {
    const KeptServerState kept(kelo, folder);
    first = sendReport(kelo.analytics(), "asha@kelo.test");
  }
  ASSERT_GT(first, 0);
  LocalKelo next;
  routeTo(next);
  const KeptServerState kept(next, folder);

  // If numbering began again with the new run, this report could take the first one's number, and
  // the attachment below would land on the wrong report.
  EXPECT_GT(sendReport(next.analytics(), "ravi@kelo.test"), first)
      << "another account's report takes a new number";
  // Sent to the new run for a report only the old run received, so the report has to be known from
  // the file.
  const auto log = post(next.analytics(), "/api/kanalytic/v3/attachment?feedid=" + std::to_string(first),
                        multipart(R"(name="log"; filename="console.log")", "started"),
                        {{"uuid", "UUID-1"},
                         {"Content-Type", std::string("multipart/form-data; boundary=") + kReportBoundary}});
  EXPECT_EQ(log.body.value("status", 0), AnalyticsService::kSuccess) << log.body;
  const auto reports = next.analyticsService().feedback().reports();
  ASSERT_EQ(reports.size(), 2U);
  // Reports come back oldest first, with the one read from the file ahead of the one just sent.
  EXPECT_EQ(reports[0].id, first);
  EXPECT_EQ(reports[0].mam, "asha@kelo.test");
  ASSERT_EQ(reports[0].logs.size(), 1U);
  EXPECT_EQ(reports[0].logs[0].text, "started");
}

// A report the server would keep past what its next run reads is refused in words; the reports it
// keeps are read back by the next run. Its text is kept twice, percent-encoded in its details and
// by itself, escaped: a control character takes 3 bytes and 6.
TEST_F(KeptServerStateTest, AReportPastWhatTheNextRunReadsIsRefusedAndTheOthersAreKept) {
  std::string controls;
  // A million control characters take 3,000,000 bytes percent-encoded and 6,000,000 escaped,
  // together 9,000,000, which is past 8 MiB (8,388,608). The request itself carries only the
  // percent-encoded form.
  for (int each = 0; each < 1'000'000; ++each) controls += "%01";
  {
    const KeptServerState kept(kelo, folder);
    const auto refused = postReport(kelo.analytics(), "asha@kelo.test", controls);
    EXPECT_EQ(refused.status, 413);
    EXPECT_EQ(refused.body.value("message", ""),
              "the report takes more than the 8 MiB the server keeps of reports")
        << refused.body;
    // A refusal must not block what follows: a small report sent right after it is still taken.
    EXPECT_EQ(postReport(kelo.analytics(), "asha@kelo.test", "Hello").status, 200);
  }
  LocalKelo next;
  // No routing is needed, as this run is only asked what it read and gets no requests.
  const KeptServerState kept(next, folder);
  // The message after << is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(kept.unreadable().empty()) << kept.unreadable().front();
  const auto reports = next.analyticsService().feedback().reports();
  ASSERT_EQ(reports.size(), 1u);
  EXPECT_EQ(reports[0].report, "Hello");
}

// A state an earlier version grew past the room a server writes in (it kept every token it gave)
// is read and written smaller at once, its accounts known; one past what a server reads is still
// set aside, and said.
TEST_F(KeptServerStateTest, AStateGrownPastTheRoomIsReadAndWrittenSmaller) {
  constexpr std::size_t kRoom = 256 * 1024;
  const auto file = folder / KeptServerState::kAccountsFile;
  // Saved directly, without a KeptServerState, to get a genuine file that the cases below can
  // enlarge.
  ASSERT_TRUE(AccountsStateFile(file, kRoom).save(kelo.accountsService()));
  const auto saved = nlohmann::json::parse(
      platform::AtomicFile::read(file, platform::AtomicFile::kDocumentBytes).value_or("{}"));
  // The accounts alone fit the room, so any excess in the cases comes from the added tokens and
  // can be shed again.
  ASSERT_LT(saved.dump().size(), kRoom);
  const struct Case {
    const char* name;
    std::size_t size;
    bool read;
  } cases[] = {
      {"twice the room", 2 * kRoom, true},
      {"past what a server reads", StateRoom::readBound(kRoom) + 1024, false},
  };
  for (const auto& each : cases) {
    auto grown = saved;
    auto& tokens = grown.at("accounts").at(0).at("accessTokens");
    const nlohmann::json scopes(std::vector<std::string>(40, "KeloAccounts.userinfo.READ"));
    // Adds 100 tokens between measurements, because each measurement serialises the whole
    // document. With 40 scopes a token takes about 1.2 KB, so a round adds some 120 KB and the
    // target size may be overshot by that much.
    for (int made = 0; grown.dump().size() <= each.size; made += 100) {
      for (int token = made; token < made + 100; ++token) {
        // The expiry lies far in the past, so dropping these tokens loses nothing an account still
        // uses.
        tokens.push_back({{"token", "expired-" + std::to_string(token)}, {"expiresAt", 1000}, {"scopes", scopes}});
      }
    }
    // Clears what an earlier case may have set aside, so the check below speaks for this case
    // alone; removing a file that is not there is no error.
    std::filesystem::remove(file.string() + ".unreadable");
    ASSERT_TRUE(platform::AtomicFile::write(file, grown.dump()));

    LocalKelo next;
    const KeptServerState kept(next, folder, kRoom);

    EXPECT_EQ(kept.unreadable().empty(), each.read) << each.name;
    EXPECT_EQ(next.accountsService().accounts().account("1001").has_value(), each.read) << each.name;
    EXPECT_EQ(std::filesystem::exists(file.string() + ".unreadable"), !each.read) << each.name;
    if (each.read) {
      // Measured while kept is still alive, so it is the write at the start that shrank the file,
      // not the one at the end.
      EXPECT_LE(std::filesystem::file_size(file), kRoom) << each.name << ": written smaller";
    } else {
      // Stops here when nothing was reported, since front() on an empty list is undefined.
      ASSERT_FALSE(kept.unreadable().empty());
      EXPECT_NE(kept.unreadable().front().find("a server reads"), std::string::npos) << kept.unreadable().front();
    }
  }
}

TEST_F(KeptServerStateTest, FilesThatCannotBeReadForNowAreNeitherSetAsideNorWrittenOver) {
  // Running out of descriptors affects a whole process, sockets and logs included, so it happens
  // in a child started with the variable set.
  EXPECT_TRUE(keyvanttest::childTestProcessPasses("KeptServerStateTest.DISABLED_*",
                                                  {std::string(kFloodedVariable) + "=1"},
                                                  [this](auto condition) { return pumpUntil(condition); }));
}

// The process of the test above; skipped when run on its own.
TEST_F(KeptServerStateTest, DISABLED_KeepsBothFilesAsTheyAreWhileOutOfDescriptors) {
  if (std::getenv(kFloodedVariable) == nullptr) GTEST_SKIP() << "runs only as the flooded process";
  {
    const KeptServerState kept(kelo, folder);
    ASSERT_GT(registerAnalyticsDevice(kelo.analytics()), 0);
  }
  const auto accounts = platform::AtomicFile::read(folder / KeptServerState::kAccountsFile,
                                                   platform::AtomicFile::kDocumentBytes);
  const auto analytics = platform::AtomicFile::read(folder / KeptServerState::kAnalyticsFile,
                                                    platform::AtomicFile::kDocumentBytes);
  // Two reads that both failed would compare equal at the end and prove nothing.
  ASSERT_TRUE(accounts && analytics);
  // The sanitizers check a type they meet for the first time through a pipe of their own, which the
  // flood leaves no descriptor for: another folder goes the same road first.
  { const KeptServerState warm(kelo, device.path() / "Elsewhere"); }

  LocalKelo next;
  // Optional so that it can be constructed inside the flood and destroyed after it; a plain local
  // in that block would have to do its last write without descriptors.
  auto kept = std::optional<KeptServerState>();
  {
    // Released at the end of the block, so descriptors are free again when kept writes. The files
    // then stay as they are because the run declines to replace them, not because it could not
    // open them.
    const keyvanttest::ExhaustedDescriptors flood;
    kept.emplace(next, folder);
  }
  kept.reset();  // writes what this run knows, unless that would replace what it could not read

  EXPECT_EQ(platform::AtomicFile::read(folder / KeptServerState::kAccountsFile,
                                       platform::AtomicFile::kDocumentBytes),
            accounts);
  EXPECT_EQ(platform::AtomicFile::read(folder / KeptServerState::kAnalyticsFile,
                                       platform::AtomicFile::kDocumentBytes),
            analytics);
  EXPECT_FALSE(
      std::filesystem::exists(folder / (std::string(KeptServerState::kAccountsFile) + ".unreadable")));
}

// Both files as a failing disk leaves them: they open, and their reads fail. The next run's servers
// start without them and write nothing over them; the run after the disk recovers knows the phone.
TEST_F(KeptServerStateTest, FilesWhoseReadsFailAreNeitherSetAsideNorWrittenOverAndAreReadOnTheNextRun) {
  {
    const KeptServerState kept(kelo, folder);
    ASSERT_EQ(post(kelo.accounts(), "/phones/elsewhere", R"({"kuid":"1002"})").status, 200);
    ASSERT_GT(registerAnalyticsDevice(kelo.analytics()), 0);
  }
  const auto accountsFile = folder / KeptServerState::kAccountsFile;
  const auto analyticsFile = folder / KeptServerState::kAnalyticsFile;
  const auto accounts = platform::AtomicFile::read(accountsFile, platform::AtomicFile::kDocumentBytes);
  const auto analytics = platform::AtomicFile::read(analyticsFile, platform::AtomicFile::kDocumentBytes);
  ASSERT_TRUE(accounts && analytics);
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(accountsFile));
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(analyticsFile));

  {
    LocalKelo failing;
    routeTo(failing);
    // This run registers a device and ends with the block, so both chances to write over the files
    // have passed when they are checked.
    const KeptServerState kept(failing, folder);
    EXPECT_TRUE(failing.accountsService().devices().devicesOf("1002").empty());
    ASSERT_GT(registerAnalyticsDevice(failing.analytics()), 0) << "the servers answer meanwhile";
  }

  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(accountsFile));
  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(analyticsFile));
  EXPECT_FALSE(std::filesystem::exists(accountsFile.string() + ".unreadable"));
  EXPECT_FALSE(std::filesystem::exists(analyticsFile.string() + ".unreadable"));
  ASSERT_TRUE(platform::AtomicFile::write(accountsFile, *accounts));
  ASSERT_TRUE(platform::AtomicFile::write(analyticsFile, *analytics));
  LocalKelo recovered;
  const KeptServerState kept(recovered, folder);
  EXPECT_EQ(recovered.accountsService().devices().devicesOf("1002").size(), 1U);
  // The one device is the first run's; the registration taken while reads failed lived only in
  // memory.
  EXPECT_EQ(recovered.analyticsService().devices().size(), 1U);
}

// A request to the analytics server that it keeps: where it goes, what it carries.
struct KeptRequest {
  // The last part of the request's path, such as "regdevice".
  std::string operation;
  // Sent byte for byte, and need not be JSON at all.
  std::string body;
  std::string uuid;
};

// A kept request whose text is not UTF-8, on a phone registered before it or not.
struct ForeignBytesCase {
  // Also the suffix of the test's name, so only letters, digits and underscores will do.
  const char* name;
  std::vector<KeptRequest> requests;
  std::size_t devices;  // kept once a well-formed registration follows
};

// GoogleTest prints the parameter of a failed test with this; without it the message would show
// the object's raw bytes.
std::ostream& operator<<(std::ostream& stream, const ForeignBytesCase& each) { return stream << each.name; }

class KeptServerStateForeignBytes : public KeptServerStateTest,
                                    public testing::WithParamInterface<ForeignBytesCase> {
 protected:
  AnsweredExchange send(const KeptRequest& request) {
    return post(kelo.analytics(), "/api/kanalytic/v3/" + request.operation + kKeptAnalyticsQuery,
                request.body, {{"uuid", request.uuid}});
  }
};

TEST_P(KeptServerStateForeignBytes, AreKeptReplacedAndTheRequestsAfterAreKeptToo) {
  // Held by pointer so that the run can be ended in the middle of the test.
  auto kept = std::make_unique<KeptServerState>(kelo, folder);
  for (const auto& request : GetParam().requests) EXPECT_EQ(send(request).status, 200) << request.operation;

  // By default nlohmann::json throws when it serialises text that is not UTF-8, so one bad string
  // kept as it came could stop later writes too. This registration shows that they still happen.
  const auto after = send({"regdevice", R"({"model":"tablet"})", "UUID-after"});

  ASSERT_EQ(after.status, 200) << after.body;
  ASSERT_TRUE(after.analyticsFile);
  const auto written = nlohmann::json::parse(*after.analyticsFile, nullptr, false);
  ASSERT_TRUE(written.is_object()) << *after.analyticsFile;
  ASSERT_EQ(written.at("devices").size(), GetParam().devices) << written;
  // These three bytes are U+FFFD in UTF-8, the replacement character.
  EXPECT_NE(written.dump().find("\xef\xbf\xbd"), std::string::npos)
      << "the foreign byte, replaced: " << written;
  EXPECT_EQ(written.at("devices").back().at("uuid"), "UUID-after");

  kept.reset();  // writes once more as the run ends
  // The last write must equal the earlier one byte for byte, so replacing the foreign text once
  // gives a state that no longer changes.
  EXPECT_EQ(platform::AtomicFile::read(folder / KeptServerState::kAnalyticsFile,
                                       platform::AtomicFile::kDocumentBytes),
            after.analyticsFile);
}

// The update case sends two requests but registers one phone, so with the registration that
// follows it also ends at 2 devices. Its body is an ordinary string literal because a raw one
// would keep \xff as four characters instead of one byte.
INSTANTIATE_TEST_SUITE_P(
    Registrations, KeptServerStateForeignBytes,
    testing::Values(ForeignBytesCase{"DeviceUuid", {{"regdevice", R"({"model":"phone"})", "\xff"}}, 2},
                    ForeignBytesCase{"DeviceDetails", {{"regdevice", "\xff", "UUID-1"}}, 2},
                    ForeignBytesCase{"DeviceUpdate",
                                     {{"regdevice", R"({"model":"phone"})", "UUID-1"},
                                      {"updatedevice", "{\"model\":\"\xff\"}", "UUID-1"}},
                                     2}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace localkelo
