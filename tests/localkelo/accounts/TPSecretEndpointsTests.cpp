/*
 * Covers the tpsecret endpoint, where POST uploads an account's list of secrets, GET reads it back
 * and PUT sets a sync flag, each under its own scope. Requests go out signed through the fixture,
 * and the outcome is checked in the server's store as well as in the reply, so a refused request
 * that still changed something would be noticed. The scopes are granted in the fixture's
 * constructor, before a test body sends its first request.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/localkelo/accounts/AccountsServerFixture.h"

namespace localkelo::testing {
namespace {

const std::string kPath = std::string(AccountsServerFixture::kSelfUserPath) + "/tpsecret";
const std::vector<std::string> kAllScopes = {"idpserver.tpsecret.READ", "idpserver.tpsecret.CREATE",
                                             "idpserver.tpsecret.UPDATE", "idpserver.tpsecret.DELETE"};

class TPSecretEndpointsTest : public AccountsServerFixture {
 protected:
  // Runs before SetUp(), so it relies on the base class having its service and clock ready once
  // constructed.
  TPSecretEndpointsTest() { grant(kAccessToken, kAllScopes); }

  // The token expires 3,600,000 ms, one hour, after the clock's present time. An empty scope list
  // is allowed and makes a token that is valid but may do nothing here.
  void grant(const std::string& token, std::vector<std::string> scopes) {
    service().tokens().addAccessToken(
        {kKuid, token, clock->nowMilliseconds() + 3'600'000, std::move(scopes)});
  }
};

TEST_F(TPSecretEndpointsTest, AnUploadedListIsKeptAsSentAndReadBack) {
  // Before the first upload there is no list, and reading gives an error rather than an empty
  // list.
  EXPECT_EQ(sendSigned("GET", kPath).json["errors"][0]["message"], "Requested data not exists");
  // The two literals join into one body with three records. The first and third share a secret and
  // both must be kept, in the order sent.
  const auto upload = sendSigned(
      "POST", kPath,
      R"({"tpsecret_all":[{"app_name":"Bank","app_secret":"MZXW6===","label":"me"},{"app_secret":"MZXW6YQ="},)"
      R"({"app_secret":"MZXW6===","period":60,"digits":8,"algorithm":"SHA256"}]})");
  ASSERT_EQ(upload.status, 200);
  const std::vector<TPSecretRecord> expected = {{"MZXW6===", "Bank", "me"},
                                                {"MZXW6YQ=", std::nullopt, std::nullopt},
                                                {"MZXW6===", std::nullopt, std::nullopt, 60, 8, "SHA256"}};
  EXPECT_EQ(service().tpSecrets().list(kKuid), expected);
  const auto fetched = sendSigned("GET", kPath);
  ASSERT_EQ(fetched.status, 200);
  // Fields that were not sent stay absent when read back: the second record returns its secret and
  // nothing else.
  EXPECT_EQ(fetched.json["tpsecret"],
            nlohmann::json::parse(R"([{"app_name":"Bank","app_secret":"MZXW6===","label":"me"},{"app_secret":"MZXW6YQ="},)"
                                  R"({"app_secret":"MZXW6===","period":60,"digits":8,"algorithm":"SHA256"}])"));
}

TEST_F(TPSecretEndpointsTest, AnUploadWithARecordItCannotKeepChangesNothing) {
  // Stored beforehand so that the last check can tell an untouched list from one that was emptied
  // or replaced.
  service().tpSecrets().replaceList(kKuid, {{"MZXW6===", "Kept", std::nullopt}});
  // Secrets must be upper-case Base32, so a space or "mzxw6===" is refused. Optional fields may be
  // left out but not sent as null or in another type: digits as "8" and a period of 1.5 both fail.
  for (const char* body :
       {R"({"tpsecret_all":[{"app_secret":"JBSWY3DPEHPK3PXP plain"}]})",
        R"({"tpsecret_all":[{"app_secret":"mzxw6==="}]})",
        R"({"tpsecret_all":[{"app_secret":"MZXW6===","app_name":5}]})",
        R"({"tpsecret_all":[{"app_secret":"MZXW6===","label":null}]})",
        R"({"tpsecret_all":[{"app_secret":"MZXW6===","digits":"8"}]})",
        R"({"tpsecret_all":[{"app_secret":"MZXW6===","period":1.5}]})",
        R"({"tpsecret_all":[{"app_secret":"MZXW6===","algorithm":1}]})",
        R"({"tpsecret_all":[{"app_name":"No secret"}]})", R"({"tpsecret_all":{}})", "not json"}) {
    EXPECT_EQ(sendSigned("POST", kPath, body).status, 400) << body;
  }
  EXPECT_EQ(service().tpSecrets().list(kKuid)->front().appName, "Kept");
}

TEST_F(TPSecretEndpointsTest, TheSyncFlagTakesOnlyTexts) {
  // The flag travels as the text "true"; a JSON boolean, another word, or a flag outside the
  // "tpsecret" object gives 400.
  ASSERT_EQ(sendSigned("PUT", kPath, R"({"tpsecret":{"sync_tpsecret":"true"}})").status, 200);
  EXPECT_EQ(service().tpSecrets().syncEnabled(kKuid), true);
  for (const char* body : {R"({"tpsecret":{"sync_tpsecret":false}})",
                           R"({"tpsecret":{"sync_tpsecret":"no"}})", R"({"sync_tpsecret":"false"})"}) {
    EXPECT_EQ(sendSigned("PUT", kPath, body).status, 400) << body;
  }
  // Two of the refused bodies asked for false, so a value applied before the refusal would show
  // here.
  EXPECT_EQ(service().tpSecrets().syncEnabled(kKuid), true);
}

TEST_F(TPSecretEndpointsTest, EachMethodNeedsItsScope) {
  grant("at-read-only", {"idpserver.tpsecret.READ"});
  // Gives the read below something to find, so its status depends on the scope alone.
  service().tpSecrets().replaceList(kKuid, {{"MZXW6===", std::nullopt, std::nullopt}});
  EXPECT_EQ(sendSigned("GET", kPath, std::nullopt, "at-read-only").status, 200);
  EXPECT_EQ(sendSigned("POST", kPath, R"({"tpsecret_all":[]})", "at-read-only").status, 403);
  EXPECT_EQ(sendSigned("PUT", kPath, R"({"tpsecret":{"sync_tpsecret":"true"}})", "at-read-only").status, 403);
  grant("at-none", {});
  EXPECT_EQ(sendSigned("GET", kPath, std::nullopt, "at-none").status, 403);
  // The refused POST carried an empty list, so the surviving record shows that it was not applied.
  EXPECT_EQ(service().tpSecrets().list(kKuid)->size(), 1u);
}

}  // namespace
}  // namespace localkelo::testing
