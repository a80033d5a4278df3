/*
 * Checks how request URLs are put together: values become plain text, the query is escaped, the
 * host gets a scheme and may be rewritten by the auth adapter, then path and parameters are joined
 * on. Tests that depend on an adapter call startClient first, because host rewrites come from the
 * adapter given there. The rest covers app info parameters, path placeholders, the user agent and
 * a few constants.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "platform/foundation/PropertyValue.h"
#include "search_client/Networks/KSAPIClient.h"
#include "search_client/Networks/KSClientAuthAdapter.h"
#include "search_client/Networks/QueryItemEncoding.h"
#include "search_client/Networks/URLCache.h"
#include "search_client/Networks/UserAgentHelper.h"
#include "tests/search_client/ScriptedAuthAdapter.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using platform::PropertyValue;
using searchclient::KSAPIClient;
using searchclient::QueryItemEncoding;
using searchclient::URLCache;

struct TextFormCase {
  PropertyValue value;
  std::string text;
};

class QueryValueText : public ::testing::TestWithParam<TextFormCase> {};

TEST_P(QueryValueText, IsThePlainTextForm) {
  EXPECT_EQ(QueryItemEncoding::textForm(GetParam().value), GetParam().text);
}

// The double 2.0 keeps its fraction, and a null value gives the text <null>, not an empty one. An
// array becomes compact JSON with its strings quoted.
INSTANTIATE_TEST_SUITE_P(
    QueryItemEncoding, QueryValueText,
    ::testing::Values(TextFormCase{PropertyValue("a b"), "a b"}, TextFormCase{PropertyValue(-42), "-42"},
                      TextFormCase{PropertyValue(0.95), "0.95"}, TextFormCase{PropertyValue(2.0), "2.0"},
                      TextFormCase{PropertyValue(true), "true"}, TextFormCase{PropertyValue(), "<null>"},
                      TextFormCase{PropertyValue(PropertyValue::Array{1, "x"}), R"([1,"x"])"}));

TEST(QueryItemEncoding, EscapesEverythingButTheUnreservedCharacters) {
  // The keys come out sorted, n before query, although query is passed first. A space becomes %20
  // and a literal plus %2B, so the two stay distinct even for a server that reads + as a space.
  // The é is escaped as its two UTF-8 bytes, %C3%A9.
  EXPECT_EQ(QueryItemEncoding::encodedQuery({{"query", "c++ a+b@x/é&=#%~._-"}, {"n", 5}}),
            "n=5&query=c%2B%2B%20a%2Bb%40x%2F%C3%A9%26%3D%23%25~._-");
}

class RequestURLTest : public SearchClientFixture {};

struct SchemeCase {
  std::string host;
  std::string transformed;
};

// WithParamInterface adds only GetParam to the fixture; TestWithParam would bring in a second
// testing::Test base.
class TransformedURL : public SearchClientFixture, public ::testing::WithParamInterface<SchemeCase> {};

TEST_P(TransformedURL, GetsTheSecureSchemeUnlessItAlreadyHoldsIt) {
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  EXPECT_EQ(URLCache::getTransformedURL(GetParam().host), GetParam().transformed);
}

INSTANTIATE_TEST_SUITE_P(URLCache, TransformedURL,
                         ::testing::Values(SchemeCase{"search.kelo.test", "https://search.kelo.test"},
                                           SchemeCase{"https://search.kelo.test", "https://search.kelo.test"},
                                           SchemeCase{"http://search.kelo.test",
                                                      "https://http://search.kelo.test"},
                                           SchemeCase{"proxy/https://x", "proxy/https://x"}));

// Both spellings lead to a single question, so an answer is remembered under the text with its
// scheme already added.
TEST_F(RequestURLTest, TheAdapterIsAskedOncePerText) {
  auto adapter = std::make_shared<ScriptedAuthAdapter>();
  adapter->rewrites["https://search.example"] = "https://eu.search.example";
  startClient(adapter);
  EXPECT_EQ(URLCache::getTransformedURL("search.example"), "https://eu.search.example");
  EXPECT_EQ(URLCache::getTransformedURL("https://search.example"), "https://eu.search.example");
  EXPECT_EQ(adapter->rewriteQuestions, 1);
  // Changing the script after the first answer shows that the remembered one is used: the result
  // stays eu and does not become us.
  adapter->rewrites["https://search.example"] = "https://us.search.example";
  EXPECT_EQ(URLCache::getTransformedURL("search.example"), "https://eu.search.example");
}

TEST_F(RequestURLTest, ARewriteMissedForWantOfAnAdapterIsNotRemembered) {
  // Without an adapter the scheme is still added. Were this result remembered, the call after
  // startClient would never see the rewrite.
  EXPECT_EQ(URLCache::getTransformedURL("search.example"), "https://search.example");
  auto adapter = std::make_shared<ScriptedAuthAdapter>();
  adapter->rewrites["https://search.example"] = "https://eu.search.example";
  startClient(adapter);
  EXPECT_EQ(URLCache::getTransformedURL("search.example"), "https://eu.search.example");
}

TEST_F(RequestURLTest, URLReplacesTheHostsPathAndCarriesEveryParameter) {
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  // The host's /old is dropped, not prefixed to the API path, and the parameters are ordered by
  // key with the integer 1 written as text.
  EXPECT_EQ(KSAPIClient::searchAPIURLFromParameters({{"b", "2"}, {"a", 1}}, "search.kelo.test/old",
                                                    "/api/v1/search"),
            std::optional<std::string>("https://search.kelo.test/api/v1/search?a=1&b=2"));
}

class InvalidHost : public SearchClientFixture, public ::testing::WithParamInterface<std::string> {};

TEST_P(InvalidHost, MakesNoURL) {
  startClient(std::make_shared<searchclient::KSClientAuthAdapter>());
  EXPECT_EQ(KSAPIClient::searchAPIURLFromParameters({}, GetParam(), "/api/v1/search"), std::nullopt);
}

// An empty host, a space, a port above 65535 and a percent sign without two hex digits each give
// nullopt, so callers have to handle a missing URL.
INSTANTIATE_TEST_SUITE_P(KSAPIClient, InvalidHost,
                         ::testing::Values("", "search kelo", "search.kelo.test:99999", "%zz"));

TEST_F(RequestURLTest, AppInfoParametersReplaceTheCallersOwn) {
  EXPECT_EQ(
      KSAPIClient::withAppInfo({{"appPlatform", "Android"}, {"q", "x"}}),
      (PropertyValue::Dictionary{{"appPlatform", "iOS"}, {"appPackage", kHostBundleIdentifier}, {"q", "x"}}));
}

TEST_F(RequestURLTest, SubstitutesEveryPlaceholderOfTheKey) {
  EXPECT_EQ(KSAPIClient::substituteKeyInMethod("/a/{id}/b/{id}", "id", "7"),
            std::optional<std::string>("/a/7/b/7"));
  // A path without the placeholder gives nullopt, not the unchanged path.
  EXPECT_EQ(KSAPIClient::substituteKeyInMethod("/a/{other}", "id", "7"), std::nullopt);
}

TEST_F(RequestURLTest, UserAgentNamesAppSystemAndDevice) {
  EXPECT_EQ(searchclient::UserAgentHelper::userAgent(), "Keyvant/2.1(iOS 17.0;Phone)");
}

TEST_F(RequestURLTest, UserAgentOfAnAppWithoutNameStartsWithTheSlash) {
  // The name is an integer here, so it is read as absent and gives an empty text, while the
  // version still follows the slash.
  useHostBundle("Nameless.app", R"(<plist version="1.0"><dict>
    <key>CFBundleName</key><integer>3</integer>
    <key>CFBundleShortVersionString</key><string>5.0</string></dict></plist>)");
  EXPECT_EQ(searchclient::UserAgentHelper::appName(), "");
  EXPECT_EQ(searchclient::UserAgentHelper::userAgent(), "/5.0(iOS 17.0;Phone)");
}

TEST(KSAPIClientConstants, ContactImageValuesReadOnlyTheirExactTexts) {
  using Values = KSAPIClient::RollaPhotoAPIParamValues;
  EXPECT_EQ(Values::contactImageFileSizeFromRawValue("thumb"), Values::ContactImageFileSize::Thumb);
  // Matching is case-sensitive, so "Thumb" finds nothing.
  EXPECT_EQ(Values::contactImageFileSizeFromRawValue("Thumb"), std::nullopt);
  EXPECT_EQ(Values::contactImageTypeFromRawValue("org"), Values::ContactImageType::Org);
  EXPECT_EQ(Values::rawValue(Values::ContactImageType::Group), "group");
  // EXPECT_STREQ compares the characters; EXPECT_EQ on C strings would compare pointers.
  EXPECT_STREQ(KSAPIClient::SalixModulesNames::Potentials, "Deals");
}

}  // namespace
}  // namespace searchclienttest
