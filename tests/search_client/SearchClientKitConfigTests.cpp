/*
 * Checks which service keys, scopes and defaults the client's configuration gives to a host. The
 * enabled services are static state: a test sets them, and getRequiredOAuthScopes() then joins the
 * search scopes with those of the enabled services, leaving some out according to the device's
 * language or region. Refused lists and services without scopes show up as console lines, which
 * the tests read through the fixture. Required scopes are compared as sets, so their order is not
 * checked, while the enabled services are compared in order.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/foundation/Locale.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Config/SearchClientKitConfig.h"
#include "search_client/Config/ServicesScopesConstants.h"
#include "search_client/KeloSearchClientKit.h"
#include "tests/search_client/SearchClientFixture.h"

namespace searchclienttest {
namespace {

using searchclient::KSClientServiceNameConstants;
using searchclient::SearchClientKitConfig;
using searchclient::ServicesScopesConstants;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

using ScopeSet = std::set<std::string>;

// A scope that occurs in several of the lists ends up in the set once.
ScopeSet setOf(std::initializer_list<const ServicesScopesConstants::ScopeList*> lists) {
  ScopeSet scopes;
  for (const auto* list : lists) scopes.insert(list->begin(), list->end());
  return scopes;
}

ScopeSet requiredScopes() {
  const auto scopes = SearchClientKitConfig::getRequiredOAuthScopes();
  // The set would hide a repeated scope, so its size is compared with the returned list's first: a
  // list of 5 with one repeat gives 4 and fails.
  EXPECT_EQ(ScopeSet(scopes.begin(), scopes.end()).size(), scopes.size()) << "a scope is listed twice";
  return {scopes.begin(), scopes.end()};
}

class SearchClientKitConfigTest : public SearchClientFixture {};

TEST_F(SearchClientKitConfigTest, ServiceKeysAreTheServersSpellings) {
  EXPECT_STREQ(KSClientServiceNameConstants::Quillo, "quillos");
  EXPECT_STREQ(KSClientServiceNameConstants::Rolla, "personalContacts");
  EXPECT_STREQ(KSClientServiceNameConstants::HelpPages, "website");
  EXPECT_STREQ(KSClientServiceNameConstants::Documents, "documents");
  EXPECT_STREQ(KSClientServiceNameConstants::All, "all");
}

TEST_F(SearchClientKitConfigTest, ScopeListsHoldTheirScopesInOrder) {
  EXPECT_THAT(ServicesScopesConstants::SEARCH_SCOPES(),
              ElementsAre("kelosearch.searchapi.READ", "kelosearch.widgetapi.READ",
                          "kelosearch.calloutapi.READ", "kelosearch.securesearch.READ"));
  const auto& salix = ServicesScopesConstants::SALIX_SCOPES();
  // Stops the test here if the list is shorter, since index 21 below needs 22 entries.
  ASSERT_EQ(salix.size(), 22U);
  EXPECT_EQ(salix[0], "kelosalix.settings.modules.READ");
  EXPECT_EQ(salix[2], "kelosalix.modules.leads.READ");
  EXPECT_EQ(salix[21], "kelosalix.modules.custom.READ");
  EXPECT_THAT(ServicesScopesConstants::BUILDR_SCOPES(), ::testing::Contains("kelocirclo.customapps.ALL"));
  EXPECT_THAT(ServicesScopesConstants::VAULTO_SCOPES(), ::testing::Contains("IdpServer.profile.READ"));
}

// One row of the table below. The name becomes the test's suffix, so GoogleTest needs it to be
// unique and free of blanks and punctuation.
struct ScopeCase {
  std::string name;
  std::vector<std::string> enabled;
  std::vector<std::string> preferredLanguages;
  ScopeSet expected;
};

class RequiredScopes : public SearchClientFixture, public ::testing::WithParamInterface<ScopeCase> {};

TEST_P(RequiredScopes, JoinTheSearchScopesWithThoseOfEveryEnabledService) {
  platform::Locale::setPreferredLanguages(GetParam().preferredLanguages);
  SearchClientKitConfig::setEnabledServices(GetParam().enabled);
  EXPECT_EQ(requiredScopes(), GetParam().expected);
}

using S = ServicesScopesConstants;
// The first preferred language decides about the accounting services: with en-GB before
// zh-Hans-CN, ledgr and billr bring their scopes; with zh-Hans-CN alone they bring none, while
// lorra still does. The region after the zh code plays no part, as zh-Hans-IN and plain zh show.
// The keys documents, website and all add nothing, and neither does a key in another spelling,
// such as quillo or Salix.
INSTANTIATE_TEST_SUITE_P(
    SearchClientKitConfig, RequiredScopes,
    ::testing::Values(
        ScopeCase{"DocumentsNeedNoScopeOfTheirOwn", {"documents"}, {"en-US"}, setOf({&S::SEARCH_SCOPES()})},
        ScopeCase{
            "EveryKeyedService",
            {"quillos", "jabbro", "personalContacts", "staffa", "tribo", "salix", "helpa", "lorra", "buildr",
             "chartr", "ledgr", "billr", "blastr", "rereverov", "vaulto", "website", "all"},
            {"en-US"},
            setOf({&S::SEARCH_SCOPES(), &S::QUILLO_SCOPES(), &S::JABBRO_SCOPES(), &S::ROLLA_SCOPES(),
                   &S::STAFFA_SCOPES(), &S::TRIBO_SCOPES(), &S::SALIX_SCOPES(), &S::HELPA_SCOPES(),
                   &S::LORRA_SCOPES(), &S::BUILDR_SCOPES(), &S::CHARTR_SCOPES(), &S::LEDGR_SCOPES(),
                   &S::BILLR_SCOPES(), &S::BLASTR_SCOPES(), &S::REREVEROV_SCOPES(), &S::VAULTO_SCOPES()})},
        ScopeCase{"SharedScopeCountsOnce",
                  {"buildr", "tribo"},
                  {"en-US"},
                  setOf({&S::SEARCH_SCOPES(), &S::BUILDR_SCOPES(), &S::TRIBO_SCOPES()})},
        ScopeCase{"KeysAreExact", {"quillo", "Salix"}, {"en-US"}, setOf({&S::SEARCH_SCOPES()})},
        ScopeCase{"AccountingInEnglish",
                  {"ledgr", "billr"},
                  {"en-GB", "zh-Hans-CN"},
                  setOf({&S::SEARCH_SCOPES(), &S::LEDGR_SCOPES(), &S::BILLR_SCOPES()})},
        ScopeCase{"NoAccountingInChineseDataCentre",
                  {"ledgr", "billr", "lorra"},
                  {"zh-Hans-CN"},
                  setOf({&S::SEARCH_SCOPES(), &S::LORRA_SCOPES()})},
        ScopeCase{"ChineseLanguageCodeOfAnyRegion", {"ledgr"}, {"zh-Hans-IN"}, setOf({&S::SEARCH_SCOPES()})},
        ScopeCase{"PlainChinese", {"billr"}, {"zh"}, setOf({&S::SEARCH_SCOPES()})}),
    [](const auto& info) { return info.param.name; });

TEST_F(SearchClientKitConfigTest, WithoutPreferredLanguagesTheRegionDecidesTheDataCentre) {
  SearchClientKitConfig::setEnabledServices({"ledgr"});
  platform::Locale::setPreferredLanguages({});
  // With no language to go by, the identifier is used: zh_CN drops ledgr's scopes, and en, which
  // names no region, keeps them.
  platform::Locale::setCurrentIdentifier("zh_CN");
  EXPECT_EQ(requiredScopes(), setOf({&S::SEARCH_SCOPES()}));
  platform::Locale::setCurrentIdentifier("en");
  EXPECT_EQ(requiredScopes(), setOf({&S::SEARCH_SCOPES(), &S::LEDGR_SCOPES()}));
}

TEST_F(SearchClientKitConfigTest, AServiceWithoutScopesWritesADebugLine) {
  // Debug lines are printed only in debug mode, so the client is started with the debug build
  // type; it needs no adapter here.
  startClient(nullptr, searchclient::KSClientBuildType::debug);
  SearchClientKitConfig::setEnabledServices({"documents"});
  requiredScopes();
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_THAT(lines[0],
              HasSubstr("getRequiredOAuthScopes() ::: MESSAGE ::: No such service configured, or no scope "
                        "needed for the service: documents"));
}

TEST_F(SearchClientKitConfigTest, EnabledServicesKeepTheHostsOrder) {
  SearchClientKitConfig::setEnabledServices({"tribo", "quillos", "all"});
  EXPECT_THAT(SearchClientKitConfig::getEnabledServices(), ElementsAre("tribo", "quillos", "all"));
  // A second call replaces the list rather than adding to it.
  SearchClientKitConfig::setEnabledServices({"lorra"});
  EXPECT_THAT(SearchClientKitConfig::getEnabledServices(), ElementsAre("lorra"));
}

struct RefusedList {
  std::string name;
  std::vector<std::string> services;
  std::string message;
};

class RefusedServiceList : public SearchClientFixture, public ::testing::WithParamInterface<RefusedList> {};

// The host process keeps running: the list is refused and the previous one stays.
TEST_P(RefusedServiceList, IsLoggedAndKeepsThePreviousList) {
  // A valid list goes in first, so that a refusal can be told from a list that was cleared. It
  // writes no line itself, which is why one line is expected below.
  SearchClientKitConfig::setEnabledServices({"helpa", "lorra"});
  SearchClientKitConfig::setEnabledServices(GetParam().services);
  EXPECT_THAT(SearchClientKitConfig::getEnabledServices(), ElementsAre("helpa", "lorra"));
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_THAT(lines[0], HasSubstr("[\U0001F525]"));
  EXPECT_THAT(lines[0], HasSubstr(" ::: MESSAGE ::: " + GetParam().message));
}

// The second row keeps the equal keys apart, so comparing neighbours would not be enough to find
// them.
INSTANTIATE_TEST_SUITE_P(
    SearchClientKitConfig, RefusedServiceList,
    ::testing::Values(RefusedList{"Duplicate",
                                  {"quillos", "quillos"},
                                  "Duplicate service found while setting enabled services"},
                      RefusedList{"DuplicateAmongOthers",
                                  {"tribo", "lorra", "tribo"},
                                  "Duplicate service found while setting enabled services"},
                      RefusedList{"Empty", {}, "There must be atleast one service configured"}),
    [](const auto& info) { return info.param.name; });

TEST_F(SearchClientKitConfigTest, ScopesWithoutAnEnabledServiceAreTheSearchScopesAndASevereLine) {
  // No service has been enabled yet in this test; the fixture gives it fresh client state, so
  // lists set by other tests do not reach it.
  EXPECT_EQ(requiredScopes(), setOf({&S::SEARCH_SCOPES()}));
  const auto lines = consoleLines();
  ASSERT_EQ(lines.size(), 1U);
  EXPECT_THAT(lines[0], HasSubstr("There must be atleast one service configured"));
}

TEST_F(SearchClientKitConfigTest, StartsWithTheDefaultHostAndTheHostsInformationList) {
  // Made without startClient(): the host is the one in the fixture's property list, and no adapter
  // is set.
  const SearchClientKitConfig config;
  EXPECT_EQ(config.searchServerHost(), "search.kelo.test");
  EXPECT_EQ(config.ksClientConfigPListFile(), "Info.plist");
  EXPECT_EQ(config.authAdapter(), nullptr);
}

}  // namespace
}  // namespace searchclienttest
