/*
 * Drives the download and upload of an account's photo against the local accounts server. A test
 * signs accounts in, may then change an account's data-centre meta or the server's reply, and
 * calls fetch() or upload(), which pump until the probe is answered. It reads the outcome from the
 * probe, from the photo the server keeps and from the requests the server recorded. A download is
 * expected to answer off the main thread and an upload on it, so the two are awaited differently.
 * Two parameterised suites cover the answers of the token source and the hosts a token may travel
 * to.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/PVUtil.h"
#include "app/ProfilePhotoTransfer.h"
#include "app/Utils/KVKeyChainWrapper.h"
#include "platform/foundation/DispatchQueue.h"
#include "platform/net/NetworkRouting.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageJPEGEncoding.h"
#include "tests/app/support/AppUtility.h"
#include "tests/support/TestImages.h"
#include "tests/app/services/CompletionProbe.h"
#include "tests/app/services/ServicesFixture.h"

namespace servicestest {
namespace {

using PhotoProbe = CompletionProbe<std::optional<platform::Data>>;
using UploadProbe = CompletionProbe<std::optional<platform::Error>, std::string>;

// Put on the server directly, without an upload, and compared byte for byte with what a fetch
// brings back.
const platform::Data kJpeg = platform::dataFromString(testsupport::jpegImage());
// Uploads and downloads share this path, so requestsTo(kPhotoPath) lists both kinds together, in
// the order the server recorded them.
constexpr const char* kPhotoPath = "/api/v1/user/self/photo";

class ProfilePhotoTest : public ServicesFixture {
 protected:
  // Turns the asynchronous download into a blocking call that returns at the first completion. How
  // often it completed and on which thread is a separate check,
  // expectCompletedOnceInTheBackground.
  PhotoProbe fetch(const std::optional<std::string>& kuid) {
    PhotoProbe probe;
    keyvant::PVUtil::shared()->fetchImageOfUser(kuid, probe.callback());
    pumpUntil([&] { return probe.called(); });
    return probe;
  }

  // The photo of 1001 as a control sends it, under the account's change; the answer comes once, on
  // the main queue, naming the account.
  UploadProbe upload(const platform::Data& bytes) {
    UploadProbe probe;
    // The temporary holding the change dies with this statement, so afterwards the request alone
    // can keep the change running. A test that uploads twice relies on that: the key is the same
    // each time, and change() fails while an earlier change of it still runs.
    keyvant::PVUtil::shared()->uploadImageOfUser(*change(keyvant::ChangesUnderWay::profilePhoto("1001")),
                                                 platform::ui::Image::fromData(bytes), probe.callback());
    awaitOnMain(probe);
    EXPECT_EQ(probe.value<1>(), "1001");
    return probe;
  }

  // Exactly one completion, off the main thread.
  template <typename Probe>
  void expectCompletedOnceInTheBackground(const Probe& probe) {
    // Runs what is still queued on the main thread first, so that a second completion waiting
    // there would be counted.
    drainMain();
    EXPECT_EQ(probe.calls(), 1);
    EXPECT_FALSE(probe.onMainThread());
  }
};

// The picture goes up as its JPEG encoding at full quality, whatever it was picked as.
TEST_F(ProfilePhotoTest, UploadedPhotoComesBack) {
  signIn("1001");
  const auto picture = apptest::onePixelPNG();
  // The expected bytes come from the same decoding and encoding, at quality 1.0, that the upload
  // is meant to apply to the PNG.
  const auto sent = platform::ui::jpegData(*platform::ui::Image::fromData(picture), 1.0);
  ASSERT_TRUE(sent);
  // JPEG data starts with 0xFF and PNG data with 0x89, so the comparison below cannot pass with
  // the picture sent as it was picked.
  EXPECT_EQ(sent->at(0), 0xFF);
  const auto uploaded = upload(picture);
  EXPECT_FALSE(uploaded.value<0>());
  EXPECT_EQ(server().accounts().photo("1001"), sent);
  // The upload is request 0 on this path and the download request 1; at() throws if either was not
  // sent.
  const auto put = requestsTo(kPhotoPath).at(0);
  EXPECT_EQ(put.method, "PUT");
  EXPECT_EQ(put.header("Authorization"), "Kelo-oauthtoken at-1001");

  const auto fetched = fetch("1001");
  expectCompletedOnceInTheBackground(fetched);
  EXPECT_EQ(fetched.value<0>(), sent);
  EXPECT_EQ(requestsTo(kPhotoPath).at(1).query, "photo_size=original");
}

// The first upload needs a fixture without an account, so signIn must stay below it. The upload
// helper also checks that a failure, like a success, completes once on the main thread and names
// the account.
TEST_F(ProfilePhotoTest, UploadFailuresAreErrors) {
  // No account: no token.
  const auto withoutAccount = upload(apptest::onePixelPNG());
  ASSERT_TRUE(withoutAccount.value<0>());
  EXPECT_EQ(withoutAccount.value<0>()->localizedDescription(), "There is no Access Token");

  // The server refuses an empty photo: its error list is not a success.
  signIn("1001");
  const auto empty = upload({});
  ASSERT_TRUE(empty.value<0>());
  EXPECT_FALSE(server().accounts().photo("1001"));

  // Bytes that are no picture have no JPEG encoding: nothing is kept either.
  const auto undecodable = upload(platform::dataFromString("not a picture"));
  EXPECT_TRUE(undecodable.value<0>());
  EXPECT_FALSE(server().accounts().photo("1001"));
}

// Three replies that must end in an error: an object whose status_code is 200 rather than 201, an
// array that merely contains 201, and text that is not JSON.
TEST_F(ProfilePhotoTest, UploadReplyOtherThanCreatedIsAnError) {
  signIn("1001");
  for (const std::string body : {R"({"status_code":200})", "[201]", "not json"}) {
    // The body is captured by value because the server calls the handler later and may hold it
    // longer than this round's string lives.
    kelo.accounts().handle("PUT", kPhotoPath, [body](const localkelo::RecordedRequest&) {
      localkelo::Response response;
      response.body = body;
      return response;
    });
    const auto probe = upload(apptest::onePixelPNG());
    EXPECT_TRUE(probe.value<0>()) << body;
  }
}

// The download's completion carries no error, so a missing photo, an unknown account and an absent
// account id look the same to the caller: an empty optional.
TEST_F(ProfilePhotoTest, FailedDownloadGivesNoPhoto) {
  signIn("1001");
  EXPECT_FALSE(fetch("1001").value<0>());  // the account has no photo: 404
  EXPECT_FALSE(fetch("9999").value<0>());  // no token for an unknown account
  EXPECT_FALSE(fetch(std::nullopt).value<0>());
}

// What the single-sign-on framework answers for the account's token.
struct TokenAnswerCase {
  // Becomes part of the generated test's name, so it must be unique among the rows and free of
  // spaces and punctuation.
  const char* name;
  std::optional<std::string> token;
  // Hands over an error beside whatever `token` holds, which makes the mixed answer possible.
  bool withError;
  // Whether the photo is expected, and with it whether a request may be sent.
  bool photo;
};

// Adds WithParamInterface rather than deriving from TestWithParam, which would bring in a second
// ::testing::Test base beside the fixture's.
class PhotoTokenAnswerTest : public ProfilePhotoTest,
                             public ::testing::WithParamInterface<TokenAnswerCase> {};

TEST_P(PhotoTokenAnswerTest, OnlyATokenWithoutAnErrorFetchesThePhoto) {
  signIn("1001");
  // The server does hold a photo for the account, so an empty result can come only from the
  // token's answer.
  ASSERT_TRUE(server().accounts().setPhoto("1001", kJpeg));
  const auto answer = GetParam();
  PhotoProbe probe;
  // Answered on a queue of its own, as the framework answers.
  const auto tokens = platform::DispatchQueue::makeSerial("test.tokens");
  keyvant::ProfilePhotoTransfer::fetch(
      [tokens, answer](const std::optional<std::string>&,
                       keyvant::ProfilePhotoTransfer::TokenHandler handler) {
        // The answer is copied and the handler moved into the block, since the token source may
        // have returned before the block runs.
        tokens->async([answer, handler = std::move(handler)] {
          handler(answer.token, answer.withError ? std::optional(platform::Error("accounts.kelo.test", 500))
                                                 : std::nullopt);
        });
      },
      "1001", probe.callback());
  ASSERT_TRUE(pumpUntil([&] { return probe.called(); }));
  expectCompletedOnceInTheBackground(probe);
  EXPECT_EQ(probe.value<0>(), GetParam().photo ? std::optional(kJpeg) : std::nullopt);
  // Without a usable token nothing may be sent: a token that came with an error is not even tried.
  EXPECT_EQ(requestsTo(kPhotoPath).size(), GetParam().photo ? 1u : 0u);
}

// "at-1001" is the token signIn registers for 1001, so in TokenAndError the error alone is the
// reason for getting no photo.
INSTANTIATE_TEST_SUITE_P(Answers, PhotoTokenAnswerTest,
                         ::testing::Values(TokenAnswerCase{"Token", "at-1001", false, true},
                                           TokenAnswerCase{"TokenAndError", "at-1001", true, false},
                                           TokenAnswerCase{"Error", std::nullopt, true, false},
                                           TokenAnswerCase{"Nothing", std::nullopt, false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProfilePhotoTest, PhotoOfAnotherAccountComesFromItsDataCentre) {
  signIn("1001");
  signIn("2002", false);
  // Written after signIn, so that this meta is the one in the keychain whatever the sign-in stored
  // under the key.
  keyvant::KVKeyChainWrapper::setData(platform::dataFromString(locationMeta("accounts-eu.kelo.test")),
                                      "KeyvantSSO_2002_dcl_meta", kConfiguration.bundleService(),
                                      kConfiguration.appGroup());
  // The name leads to the local server, so the Host header is what shows where the request was
  // addressed.
  ASSERT_TRUE(platform::net::NetworkRouting::shared().mapHost("accounts-eu.kelo.test", "127.0.0.1",
                                                              kelo.accounts().port()));
  server().accounts().setPhoto("2002", kJpeg);

  EXPECT_EQ(fetch("2002").value<0>(), kJpeg);
  const auto request = requestsTo(kPhotoPath).at(0);
  EXPECT_EQ(request.header("Host"), "accounts-eu.kelo.test");
  // The token belongs to 2002, the account asked for, although 1001 is the current one.
  EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-2002");
}

// The sign-in's data-centre meta may rewrite the photo server only onto an accounts server of the
// configuration's family, over https on its own port: the request carries the account's token.
struct DataCentreHostCase {
  const char* name;
  // A host name, with ":port" behind it when the meta names a port.
  std::string mappedTo;
  // The port on which the host is redirected to the local server. It must agree with `mappedTo`:
  // 443 where that names none.
  int port;
  bool followed;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of the
// struct's bytes.
void PrintTo(const DataCentreHostCase& each, std::ostream* out) { *out << each.name; }

class PhotoDataCentreHostTest : public ProfilePhotoTest,
                                public ::testing::WithParamInterface<DataCentreHostCase> {};

TEST_P(PhotoDataCentreHostTest, TheTokenGoesOnlyToAServerOfTheFamily) {
  const auto& row = GetParam();
  signIn("1001");
  keyvant::KVKeyChainWrapper::setData(platform::dataFromString(locationMeta(row.mappedTo)),
                                      "KeyvantSSO_1001_dcl_meta", kConfiguration.bundleService(),
                                      kConfiguration.appGroup());
  // Cuts off the port: "accounts-eu.kelo.test:8443" gives "accounts-eu.kelo.test". Without a colon
  // find() returns npos and substr keeps the whole name.
  const auto host = row.mappedTo.substr(0, row.mappedTo.find(':'));
  // Were the rewrite followed, the request would reach the local server under that name.
  ASSERT_TRUE(
      platform::net::NetworkRouting::shared().mapHost(host, "127.0.0.1", kelo.accounts().port(), row.port));
  server().accounts().setPhoto("1001", kJpeg);

  // The fetch goes first, because the upload after it replaces kJpeg on the server. Both succeed
  // in each row; the Host header tells the rows apart.
  EXPECT_EQ(fetch("1001").value<0>(), kJpeg);
  EXPECT_FALSE(upload(apptest::onePixelPNG()).value<0>());
  const auto requests = requestsTo(kPhotoPath);
  // With an empty list the loop below would pass without checking anything.
  ASSERT_EQ(requests.size(), 2u);
  for (const auto& request : requests) {
    EXPECT_EQ(request.header("Host"), row.followed ? row.mappedTo : "accounts.kelo.test") << request.method;
    EXPECT_EQ(request.header("Authorization"), "Kelo-oauthtoken at-1001");
  }
}

// One row is followed and two are not: another name in the same domain, and the followed name
// itself on a different port.
INSTANTIATE_TEST_SUITE_P(Hosts, PhotoDataCentreHostTest,
                         ::testing::Values(DataCentreHostCase{"DataCentreOfTheFamily",
                                                              "accounts-eu.kelo.test", 443, true},
                                           DataCentreHostCase{"OtherHost", "collector.kelo.test", 443, false},
                                           DataCentreHostCase{"FamilyHostOnAnotherPort",
                                                              "accounts-eu.kelo.test:8443", 8443, false}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace servicestest
