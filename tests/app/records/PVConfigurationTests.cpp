/*
 * Pins down the constant tables behind each build configuration: bundle names, scopes, account
 * servers, client identifiers and raw values. Most checks loop over kAllConfigurations or a table
 * of cases, then count distinct results to prove which configurations share a value. The plain
 * tests need no setup, while those that change the environment or the registered utility state run
 * on AccountCoreFixture. Two small notification enums and the fallback configuration used before
 * registration are covered at the end.
 */
#include <gtest/gtest.h>

#include <cctype>
#include <map>
#include <set>
#include <string>
#include <unordered_set>

#include "app/PVConfiguration.h"
#include "app/PVEnvironment.h"
#include "app/PVMFAVerifyNotification.h"
#include "app/PVNotificationType.h"
#include "tests/app/records/AccountCoreFixture.h"

namespace {

using keyvant::PVConfiguration;

// The loops below cover just what is listed here. A new configuration must be added by hand, and
// the expected counts of hosts and client identifiers must then be worked out again.
constexpr PVConfiguration::Value kAllConfigurations[] = {
    PVConfiguration::Live,
    PVConfiguration::Local,
    PVConfiguration::LocalAf,
    PVConfiguration::LiveMDM,
    PVConfiguration::LocalMDM,
    PVConfiguration::LocalTestMachine,
    PVConfiguration::LocalTestMachine2,
    PVConfiguration::LocalTestMachine3,
    PVConfiguration::LocalTestMachine4,
};

TEST(RecordsPVConfiguration, ValuesFollowTheFamilyAndTheCase) {
  // The order is bundle service, app group, extension group, URL scheme; the loop reads the
  // entries by index.
  const std::string inHouse[] = {"com.kelo.inhouse.keyvant", "group.kelo.inhouse.iam",
                                 "group.kelo.inhouse.keyvantextn", "kkvmdm://"};
  const std::string store[] = {"com.kelo.iamlogin", "group.kelo.iamtest", "group.kelo.keyvant.extn",
                               "kkv://"};
  // The names depend on the family only, while build type and scopes vary per case: Local and
  // LocalAf share the store names and build type 0, yet have 26 and 24 scopes.
  const struct {
    PVConfiguration configuration;
    const std::string* names;
    std::int64_t ssoBuildType;
    std::size_t scopeCount;
  } cases[] = {
      {PVConfiguration::Live, store, 3, 26},
      {PVConfiguration::Local, store, 0, 26},
      {PVConfiguration::LocalAf, store, 0, 24},
      {PVConfiguration::LiveMDM, inHouse, 4, 26},
      {PVConfiguration::LocalMDM, inHouse, 1, 26},
      {PVConfiguration::LocalTestMachine, store, 5, 24},
      {PVConfiguration::LocalTestMachine2, store, 5, 24},
      {PVConfiguration::LocalTestMachine3, store, 5, 24},
      {PVConfiguration::LocalTestMachine4, store, 5, 24},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.configuration.rawValue());
    EXPECT_EQ(c.configuration.bundleService(), c.names[0]);
    EXPECT_EQ(c.configuration.appGroup(), c.names[1]);
    EXPECT_EQ(c.configuration.extnGroup(), c.names[2]);
    EXPECT_EQ(c.configuration.urlScheme(), c.names[3]);
    EXPECT_EQ(c.configuration.ssoBuildType(), c.ssoBuildType);
    EXPECT_EQ(c.configuration.scopes().size(), c.scopeCount);
    // The two photo scopes are the whole difference between 24 and 26, so hasPhotoScopes must
    // agree with the count.
    EXPECT_EQ(c.configuration.hasPhotoScopes(), c.scopeCount == 26);
  }
}

TEST(RecordsPVConfiguration, ScopesKeepTheirOrderAndEndWithThePhotoScopes) {
  const auto withPhotos = PVConfiguration(PVConfiguration::LiveMDM).scopes();
  const auto without = PVConfiguration(PVConfiguration::LocalAf).scopes();

  EXPECT_EQ(without.front(), "idpserver.profile.READ");
  EXPECT_EQ(without[9], "idpserver.device.ALL");
  EXPECT_EQ(without.back(), "idpserver.mobilerecovery.DELETE");
  // A set drops repeats, so 24 distinct entries prove that no scope is listed twice.
  EXPECT_EQ(std::set<std::string>(without.begin(), without.end()).size(), 24u);
  // Must stay an ASSERT and come first: std::equal below reads as many elements from withPhotos as
  // without holds, and would run past the end of a shorter list.
  ASSERT_EQ(withPhotos.size(), 26u);
  EXPECT_TRUE(std::equal(without.begin(), without.end(), withPhotos.begin()));
  EXPECT_EQ(withPhotos[24], "profile.userphoto.UPDATE");
  EXPECT_EQ(withPhotos[25], "profile.userphoto.DELETE");
}

TEST(RecordsPVConfiguration, AccountsServersAreSharedAsTheFamiliesPairUp) {
  std::set<std::string> hosts;
  for (const auto value : kAllConfigurations) {
    const std::string url = PVConfiguration(value).accountsBaseURL();
    SCOPED_TRACE(url);
    // Searching backwards from position 0 can only match at the very start, so this is a prefix
    // test.
    EXPECT_EQ(url.rfind("https://", 0), 0u);
    EXPECT_NE(url.back(), '/');
    // Relies on the four test machines having the highest raw values. A configuration numbered
    // after them would be expected to use port 8443 too.
    EXPECT_EQ(url.ends_with(":8443"), value >= PVConfiguration::LocalTestMachine);
    hosts.insert(url);
  }
  // Nine configurations give seven hosts, because LiveMDM uses the server of Live and LocalMDM
  // that of Local.
  EXPECT_EQ(hosts.size(), 7u);
  EXPECT_EQ(PVConfiguration(PVConfiguration::LiveMDM).accountsBaseURL(),
            PVConfiguration(PVConfiguration::Live).accountsBaseURL());
  EXPECT_EQ(PVConfiguration(PVConfiguration::LocalMDM).accountsBaseURL(),
            PVConfiguration(PVConfiguration::Local).accountsBaseURL());
  EXPECT_EQ(PVConfiguration(PVConfiguration::LiveMDM).accountsBaseURL(), "https://accounts.kelo.test");
}

TEST(RecordsPVConfiguration, ClientIdentifiersHaveTheirFormAndSharing) {
  // Maps each identifier to the raw values of the configurations using it, which shows sharing as
  // well as the number of distinct identifiers.
  std::map<std::string, std::set<std::int64_t>> users;
  for (const auto value : kAllConfigurations) {
    const std::string id = PVConfiguration(value).oauthClientID();
    SCOPED_TRACE(id);
    // Five characters of prefix and 30 letters or digits make 35. The ASSERT protects the substr
    // and the iterator arithmetic below from a shorter string.
    ASSERT_EQ(id.size(), 35u);
    EXPECT_EQ(id.substr(0, 5), value == PVConfiguration::LocalTestMachine ? "1000." : "1002.");
    EXPECT_TRUE(std::all_of(id.begin() + 5, id.end(), [](char c) { return std::isalnum(c) != 0; }));
    users[id].insert(value);
  }
  // Local, LocalAf and LocalMDM share one identifier and the other six have their own, so 1 + 6 =
  // 7. Live and LiveMDM therefore differ here although they share a server.
  EXPECT_EQ(users.size(), 7u);
  EXPECT_EQ(
      users[PVConfiguration(PVConfiguration::Local).oauthClientID()],
      (std::set<std::int64_t>{PVConfiguration::Local, PVConfiguration::LocalAf, PVConfiguration::LocalMDM}));
}

class RecordsPVEnvironment : public recordstest::AccountCoreFixture {};

TEST_F(RecordsPVEnvironment, TestsCanPointAnAccountsServerElsewhere) {
  auto& environment = keyvant::PVEnvironment::shared();
  environment.setAccountsBaseURL(PVConfiguration::LiveMDM, "https://127.0.0.1:4443");
  EXPECT_EQ(PVConfiguration(PVConfiguration::LiveMDM).accountsBaseURL(), "https://127.0.0.1:4443");
  // The override belongs to a configuration, not to an address: Live has the same default server
  // as LiveMDM and is not redirected with it.
  EXPECT_EQ(PVConfiguration(PVConfiguration::Live).accountsBaseURL(), "https://accounts.kelo.test");

  environment.reset();
  EXPECT_EQ(PVConfiguration(PVConfiguration::LiveMDM).accountsBaseURL(), "https://accounts.kelo.test");
  // Unlike the accounts addresses, which must not end in a slash, this base does end in one.
  EXPECT_EQ(environment.profilePhotoBaseURL().back(), '/');
}

TEST(RecordsPVConfiguration, BuildsFromRawValuesZeroToEight) {
  // Runs two steps past each end, so both borders are tested: -1 and 9 must fail, 0 and 8 must
  // succeed.
  for (std::int64_t raw = -2; raw <= 10; ++raw) {
    SCOPED_TRACE(raw);
    const auto configuration = PVConfiguration::fromRawValue(raw);
    ASSERT_EQ(configuration.has_value(), raw >= 0 && raw <= 8);
    if (configuration) {
      EXPECT_EQ(configuration->rawValue(), raw);
    }
  }
  // Ties one number to its name. The round trip above would still pass if two configurations had
  // swapped their raw values.
  EXPECT_EQ(PVConfiguration::fromRawValue(3), PVConfiguration(PVConfiguration::LiveMDM));
}

TEST(RecordsPVConfiguration, HashesAndComparesByRawValue) {
  std::unordered_set<PVConfiguration> seen(std::begin(kAllConfigurations), std::end(kAllConfigurations));
  // A repeat of a value already in the set; the size stays at nine only if equal configurations
  // hash alike and compare equal.
  seen.insert(PVConfiguration::LiveMDM);
  EXPECT_EQ(seen.size(), 9u);
  EXPECT_NE(PVConfiguration(PVConfiguration::Live), PVConfiguration(PVConfiguration::LiveMDM));
}

TEST(RecordsNotificationKinds, BuildOnlyFromTheirRawValues) {
  using keyvant::PVMFAVerifyNotification;
  using keyvant::PVNotificationType;
  // The two enums end at different places: 2 is a valid verify kind but not a valid notification
  // type, and -1 and 3 are neither.
  for (std::int64_t raw = -1; raw <= 3; ++raw) {
    SCOPED_TRACE(raw);
    const auto verify = keyvant::PVMFAVerifyNotificationFromRawValue(raw);
    ASSERT_EQ(verify.has_value(), raw >= 0 && raw <= 2);
    if (verify) {
      EXPECT_EQ(rawValue(*verify), raw);
    }
    const auto type = keyvant::PVNotificationTypeFromRawValue(raw);
    ASSERT_EQ(type.has_value(), raw == 0 || raw == 1);
    if (type) {
      EXPECT_EQ(rawValue(*type), raw);
    }
  }
  EXPECT_EQ(keyvant::PVMFAVerifyNotificationFromRawValue(1), PVMFAVerifyNotification::scanqr);
  EXPECT_EQ(keyvant::PVNotificationTypeFromRawValue(1), PVNotificationType::AlertPush);
}

class RecordsUtilityState : public recordstest::AccountCoreFixture {};

TEST_F(RecordsUtilityState, LocalIsInForceUntilTheUtilityRegisters) {
  // Removes the registration so that the fallback shows: with nothing registered, the
  // configuration in force is Local. Registering the fixture's state then switches it to
  // recordstest::kConfiguration.
  keyvant::UtilityState::reset();
  EXPECT_EQ(keyvant::UtilityState::registered(), nullptr);
  EXPECT_EQ(keyvant::UtilityState::currentConfiguration(), PVConfiguration(PVConfiguration::Local));

  keyvant::UtilityState::registerState(utilityState);

  EXPECT_EQ(keyvant::UtilityState::currentConfiguration(), recordstest::kConfiguration);
}

}  // namespace
