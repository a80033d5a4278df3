/*
 * Checks three sign-in helpers: percent-encoding of query values, the choice of accounts server
 * for a configuration, and the text of a grant. The first two run from tables of named cases, each
 * pairing an input with its exact result. The server choice reads a shared environment, so tests
 * that touch it reset it when they finish.
 */
#include <gtest/gtest.h>

#include <string>

#include "app/PVConfiguration.h"
#include "app/PVEnvironment.h"
#include "app/SignInGrantText.h"
#include "app/SignInPercentEncoding.h"

namespace signintest {
namespace {

using keyvant::PVConfiguration;

// The name becomes part of the test's name, so it must be unique in its table and hold only
// letters, digits or underscores.
struct EncodingCase {
  const char* name;
  std::string text;
  std::string encoded;
};

class SignInPercentEncodingTest : public ::testing::TestWithParam<EncodingCase> {};

TEST_P(SignInPercentEncodingTest, EscapesWhatAQueryValueMayNotHold) {
  EXPECT_EQ(keyvant::SignInPercentEncoding::encode(GetParam().text), GetParam().encoded);
}

// Letters, digits and - . _ ~ stay as they are, and every other byte becomes % and two hex digits.
// Escaping works on UTF-8 bytes, not characters: ë is the bytes C3 AB and gives %C3%AB. A Base64
// key needs it because a bare + in a query is often read as a space.
INSTANTIATE_TEST_SUITE_P(
    Texts, SignInPercentEncodingTest,
    ::testing::Values(EncodingCase{"ApostropheAndSpace", "Ann's Phone", "Ann%27s%20Phone"},
                      EncodingCase{"OutsideASCII", "Zoë", "Zo%C3%AB"},
                      EncodingCase{"Unreserved", "a-b.c_d~9", "a-b.c_d~9"},
                      EncodingCase{"Base64Key", "MIIB+a/b=", "MIIB%2Ba%2Fb%3D"},
                      EncodingCase{"Reserved", "!*\"();:@&=+$,/?%#[]",
                                   "%21%2A%22%28%29%3B%3A%40%26%3D%2B%24%2C%2F%3F%25%23%5B%5D"},
                      EncodingCase{"NotForAQuery", "{a|b}\t<c>", "%7Ba%7Cb%7D%09%3Cc%3E"}),
    [](const auto& info) { return info.param.name; });

struct ServerCase {
  const char* name;
  PVConfiguration configuration;
  std::string baseURL;
  // The base URL the sign-in goes on with; absent when the server is refused.
  std::optional<std::string> used;
};

// The reset sits in the destructor so that it runs after each case, even one that failed.
class AccountsServerAllowListTest : public ::testing::TestWithParam<ServerCase> {
 protected:
  ~AccountsServerAllowListTest() override { keyvant::PVEnvironment::shared().reset(); }
};

TEST_P(AccountsServerAllowListTest, TrustsOnlyTheConfigurationsFamily) {
  EXPECT_EQ(keyvant::PVEnvironment::shared().accountsServer(GetParam().configuration, GetParam().baseURL),
            GetParam().used);
}

// An empty optional, which no URL string compares equal to.
const std::optional<std::string> kRefused;

// A server passes when scheme, host and port all fit the configuration. An explicit :443 equals
// the https default and is kept in the result, while a single trailing slash is dropped; a second
// slash, a path, a query or a user name refuses the URL. The developer machine is bound to 8443,
// so leaving the port out means 443 and fails. LookAlike starts with an accepted host, so
// comparing prefixes would let it through.
INSTANTIATE_TEST_SUITE_P(
    Servers, AccountsServerAllowListTest,
    ::testing::Values(
        ServerCase{"Production", PVConfiguration::LiveMDM, "https://accounts.kelo.test",
                   "https://accounts.kelo.test"},
        ServerCase{"ProductionDataCentre", PVConfiguration::Live, "https://accounts-eu.kelo.test",
                   "https://accounts-eu.kelo.test"},
        ServerCase{"DefaultPort", PVConfiguration::LiveMDM, "https://accounts.kelo.test:443",
                   "https://accounts.kelo.test:443"},
        ServerCase{"TrailingSlash", PVConfiguration::LiveMDM, "https://accounts.kelo.test/",
                   "https://accounts.kelo.test"},
        ServerCase{"OtherPort", PVConfiguration::LiveMDM, "https://accounts.kelo.test:8443", kRefused},
        ServerCase{"OtherFamily", PVConfiguration::LiveMDM, "https://accounts-pre.kelo.test", kRefused},
        ServerCase{"PreProduction", PVConfiguration::LocalMDM, "https://accounts-pre.kelo.test",
                   "https://accounts-pre.kelo.test"},
        ServerCase{"DeveloperMachine", PVConfiguration::LocalTestMachine2,
                   "https://devmachine2.kelo.test:8443", "https://devmachine2.kelo.test:8443"},
        ServerCase{"DeveloperMachineSlash", PVConfiguration::LocalTestMachine2,
                   "https://devmachine2.kelo.test:8443/", "https://devmachine2.kelo.test:8443"},
        ServerCase{"DeveloperMachineOtherPort", PVConfiguration::LocalTestMachine2,
                   "https://devmachine2.kelo.test:9443", kRefused},
        ServerCase{"DeveloperMachineDefaultPort", PVConfiguration::LocalTestMachine2,
                   "https://devmachine2.kelo.test", kRefused},
        ServerCase{"Foreign", PVConfiguration::LiveMDM, "https://evil.example", kRefused},
        ServerCase{"LookAlike", PVConfiguration::LiveMDM, "https://accounts.kelo.test.evil.example",
                   kRefused},
        ServerCase{"PlainHTTP", PVConfiguration::LiveMDM, "http://accounts.kelo.test", kRefused},
        ServerCase{"PlainHTTPOnTheHTTPSPort", PVConfiguration::LiveMDM, "http://accounts.kelo.test:443",
                   kRefused},
        ServerCase{"WithPath", PVConfiguration::LiveMDM, "https://accounts.kelo.test/x", kRefused},
        ServerCase{"TwoSlashes", PVConfiguration::LiveMDM, "https://accounts.kelo.test//", kRefused},
        ServerCase{"WithQuery", PVConfiguration::LiveMDM, "https://accounts.kelo.test?x", kRefused},
        ServerCase{"WithUser", PVConfiguration::LiveMDM, "https://u@accounts.kelo.test", kRefused},
        ServerCase{"NoURL", PVConfiguration::LiveMDM, "accounts.kelo.test", kRefused}),
    [](const auto& info) { return info.param.name; });

TEST(AccountsServerAllowList, FollowsTheServerTheConfigurationIsSetToWithItsPort) {
  auto& environment = keyvant::PVEnvironment::shared();
  // Refused until the next line sets this server, which shows that the later acceptance comes from
  // the setting.
  EXPECT_FALSE(environment.accountsServer(PVConfiguration::LocalAf, "https://localhost:9443"));
  environment.setAccountsBaseURL(PVConfiguration::LocalAf, "https://localhost:9443");
  EXPECT_EQ(environment.accountsServer(PVConfiguration::LocalAf, "https://localhost:9443"),
            "https://localhost:9443");
  EXPECT_FALSE(environment.accountsServer(PVConfiguration::LocalAf, "https://localhost:9444"));
  EXPECT_FALSE(environment.accountsServer(PVConfiguration::LocalAf, "https://localhost"));
  // There is no fixture here to reset the shared environment, and the setting would otherwise
  // carry over into later tests. Failed EXPECT checks do not return early, so this line is still
  // reached.
  environment.reset();
}

TEST(SignInGrantText, ThePagesTokenCannotAddItemsToTheGrant) {
  const auto text = keyvant::SignInGrantText::build(PVConfiguration::LiveMDM,
                                                    {"0a1b", "key", 1, "17.0", "n", "m"}, "at&token=evil #x");
  // In the token, & becomes %26, = becomes %3D, the space %20 and # %23. Matching from
  // &access_token= through &devname= shows that the whole token stays within one value.
  EXPECT_NE(text.find("&access_token=at%26token%3Devil%20%23x&devname="), std::string::npos) << text;
  EXPECT_EQ(text.find("&token=evil"), std::string::npos) << text;
}

}  // namespace
}  // namespace signintest
