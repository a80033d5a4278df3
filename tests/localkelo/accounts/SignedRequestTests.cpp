#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

constexpr const char* kProfilePath = "/api/v1/account/self/user/self/profile";

// How a case changes the query and headers of a properly signed request.
struct SignedRequest {
  std::string query;
  std::map<std::string, std::string> headers;
};

struct CredentialCase {
  const char* name;
  std::function<void(SignedRequest&)> change;
  int status;
  const char* code;  // null for success
};

class SignedRequestTest : public AccountsServerFixture,
                          public ::testing::WithParamInterface<CredentialCase> {};

std::string signatureOver(const std::string& pushToken, const platform::security::RsaKeyPair& key) {
  return AccountsServerFixture::sign("dt-1001", pushToken, *key.privateKey).header;
}

TEST_P(SignedRequestTest, ChecksTokenThenDeviceSignature) {
  const auto signature = sign(kDeviceToken, kPushToken, *deviceKey().privateKey);
  SignedRequest request{
      signature.query, {{"K-Authorization", signature.header}, {"Authorization", "Kelo-oauthtoken at-1001"}}};
  GetParam().change(request);

  const auto reply = send("GET", std::string(kProfilePath) + "?" + request.query, request.headers);
  EXPECT_EQ(reply.status, GetParam().status);
  if (GetParam().code) {
    EXPECT_EQ(reply.json["status_code"], GetParam().status);
    EXPECT_EQ(reply.json["errors"][0]["code"], GetParam().code);
  } else {
    EXPECT_EQ(reply.json["profile"][0]["firstName"], "Asha");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Credentials, SignedRequestTest,
    ::testing::Values(
        CredentialCase{"Valid", [](auto&) {}, 200, nullptr},
        CredentialCase{"NoSignature", [](auto& r) { r.headers.erase("K-Authorization"); }, 403, "Z113"},
        CredentialCase{"OtherKey",
                       [](auto& r) {
                         r.headers["K-Authorization"] =
                             signatureOver("push-1001", SignedRequestTest::otherKey());
                       },
                       403, "Z113"},
        CredentialCase{"OtherPushToken",
                       [](auto& r) {
                         r.headers["K-Authorization"] =
                             signatureOver("push-9", SignedRequestTest::deviceKey());
                       },
                       403, "Z113"},
        CredentialCase{"OtherNonce", [](auto& r) { r.query = "device_token=dt-1001&nonce=1700000000001"; },
                       403, "Z113"},
        CredentialCase{"NonceNotDecimal", [](auto& r) { r.query = "device_token=dt-1001&nonce=17x"; }, 403,
                       "Z111"},
        CredentialCase{"NoDeviceToken", [](auto& r) { r.query = "nonce=1700000000000"; }, 403, "Z111"},
        CredentialCase{"UnknownDevice", [](auto& r) { r.query = "device_token=dt-9&nonce=1700000000000"; },
                       403, "Z112"},
        CredentialCase{"NoAccessToken", [](auto& r) { r.headers.erase("Authorization"); }, 401, "Z221"},
        CredentialCase{"UnknownAccessToken",
                       [](auto& r) { r.headers["Authorization"] = "Kelo-oauthtoken at-9"; }, 401, "Z221"},
        CredentialCase{"OtherScheme", [](auto& r) { r.headers["Authorization"] = "Bearer at-1001"; }, 401,
                       "Z221"},
        // A dead token reads as one even when the signature is bad too.
        CredentialCase{"BothBad",
                       [](auto& r) {
                         r.headers.erase("K-Authorization");
                         r.headers["Authorization"] = "Kelo-oauthtoken at-9";
                       },
                       401, "Z221"}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace localkelo::testing
