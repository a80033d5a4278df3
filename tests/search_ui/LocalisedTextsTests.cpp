/*
 * Checks the texts the search kit shows: defaults when no string table can be read, the table of
 * the preferred language when there is one, and the names and messages built for a service key.
 * The fixture swaps the framework bundle for an empty folder on the test device, and `writeTable`
 * adds tables to it. Texts that were read from a table are kept for the process, so a test has to
 * set its tables and languages before it asks for the first text. The last test leaves the fixture
 * out and reads the shipped table.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/Locale.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Constants/SearchKitConstants.h"
#include "search_ui/Constants/SearchKitUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "tests/support/FailingReads.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

using searchkit::I18NUtil;
using searchkit::KeloSearchKit;
using searchkit::SearchKitUtil;
using Services = searchclient::KSClientServiceNameConstants;

// The framework reads its texts from a bundle of the test's own: no table unless a test writes one.
class LocalisedTextsTest : public testsupport::PlatformFixture {
 protected:
  // The folder has to exist and be set as the bundle before the reset, so that the next text asked
  // for is looked up here and not taken from what an earlier test had read.
  LocalisedTextsTest() : bundleDirectory(device.path() / "KeloSearchKit.framework") {
    std::filesystem::create_directories(bundleDirectory);
    KeloSearchKit::setFrameworkBundle(platform::Bundle(bundleDirectory));
    I18NUtil::reset();
  }
  // Undoes the three process-wide changes a test may have made: the bundle, the texts already read
  // and the preferred languages.
  ~LocalisedTextsTest() override {
    KeloSearchKit::setFrameworkBundle(std::nullopt);
    I18NUtil::reset();
    platform::Locale::reset();
  }

  void writeTable(const std::string& language, const std::string& entries) {
    const auto folder = bundleDirectory / (language + ".lproj");
    std::filesystem::create_directories(folder);
    // The temporary stream closes at the end of the statement, so the table can be read as soon as
    // this returns.
    std::ofstream(folder / "KeloSearchKit.strings") << entries;
  }

  std::filesystem::path bundleDirectory;
};

// The leading blanks in two of the defaults belong to the text and must not be trimmed.
TEST_F(LocalisedTextsTest, WithoutATableEveryTextIsItsDefaultBlanksIncluded) {
  struct Case {
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {I18NUtil::ServicesDisplayNames::All(), "All"},
      {I18NUtil::ServicesDisplayNames::Rereverov(), "K Rostr"},
      {I18NUtil::ServicesDisplayNames::HelpPages(), "HelpPages"},
      {I18NUtil::ErrorMessages::RequestFailedTryAgainLater(), "Unable to process request. Please try again later."},
      {I18NUtil::SuggestionVC::SearchBoxHintForAllService(), " Search across Kelo..."},
      {I18NUtil::SuggestionVC::SavedSearches(), " Saved Searches"},
      {I18NUtil::SuggestionVC::RecentSearches(), "Recent Searches"},
      {I18NUtil::ResultVC::TableViewMessages::PullToRefresh(), "Pull to refresh"},
      {I18NUtil::ResultVC::SettingOptions::Dismiss(), "CANCEL"},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
  // The default handed to `localised` comes back unchanged, even though it looks like a key
  // itself.
  EXPECT_EQ(I18NUtil::localised("searchsdk_filter_vaulto_locations_0", "searchsdk_filter_vaulto_locations_alllocations"),
            "searchsdk_filter_vaulto_locations_alllocations");
}

// The table as a failing disk leaves it: it opens, and its reads fail. The texts are their defaults
// meanwhile, and the table's texts once it can be read: a default is not kept for the process.
TEST_F(LocalisedTextsTest, ATableWhoseReadFailsGivesTheDefaultsUntilItCanBeRead) {
  const auto table = bundleDirectory / "en.lproj" / "KeloSearchKit.strings";
  ASSERT_TRUE(keyvanttest::FailingReads::putAt(table));
  platform::Locale::setPreferredLanguages({"en"});

  EXPECT_EQ(I18NUtil::ServicesDisplayNames::All(), "All");
  // Makes sure the failing file was still in place during the lookup, so the default above was
  // given because of it and not because the file was gone.
  EXPECT_TRUE(keyvanttest::FailingReads::stillAt(table));

  // Takes the failing entry away so that `writeTable` creates an ordinary file in its place. There
  // is no reset in between, which is what shows that the earlier default was not kept.
  std::filesystem::remove(table);
  writeTable("en", "\"searchsdk_service_name_all\" = \"Everything\";\n");
  EXPECT_EQ(I18NUtil::ServicesDisplayNames::All(), "Everything");
}

TEST_F(LocalisedTextsTest, TableOfThePreferredLanguageOverridesAKeyOnceForTheProcess) {
  writeTable("en", "\"searchsdk_service_name_all\" = \"Everything\";\n");
  writeTable("fr", "\"searchsdk_service_name_all\" = \"Tout\";\n\"searchsdk_saved_search_cancel_button\" = \"ANNULER\";\n");
  // "fr-FR" has no folder of its own here and is served by "fr.lproj".
  platform::Locale::setPreferredLanguages({"fr-FR", "en"});

  EXPECT_EQ(I18NUtil::ServicesDisplayNames::All(), "Tout");
  EXPECT_EQ(I18NUtil::ServicesDisplayNames::Quillo(), "Quillo") << "a key the table lacks";
  // Both functions give the text of the one key "searchsdk_saved_search_cancel_button", so a
  // single entry in the table changes both.
  EXPECT_EQ(I18NUtil::ResultVC::SettingOptions::Dismiss(), I18NUtil::SaveSearchDialog::CancelButtonName());
  EXPECT_EQ(I18NUtil::ResultVC::SettingOptions::Dismiss(), "ANNULER");

  // No reset follows the change of language, so the French text already read is expected to stay.
  platform::Locale::setPreferredLanguages({"en"});
  EXPECT_EQ(I18NUtil::ServicesDisplayNames::All(), "Tout") << "the language of the first read stays";
}

// Keys and names are not the same thing: Documents is shown as "Scribo" and Rereverov as "K
// Rostr". A key that is not known, such as "newservice", or "JABBRO" in the wrong case, is shown
// as it is.
TEST_F(LocalisedTextsTest, ServiceKeysGiveTheirDisplayNames) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {Services::All, "All"},         {Services::Quillo, "Quillo"},       {Services::Jabbro, "Jabbro"},
      {Services::Rolla, "Rolla"},     {Services::Staffa, "Staffa"},       {Services::Tribo, "Tribo"},
      {Services::Documents, "Scribo"}, {Services::Salix, "Salix"},        {Services::Helpa, "Helpa"},
      {Services::Lorra, "Lorra"},     {Services::Chartr, "Chartr"},       {Services::HelpPages, "HelpPages"},
      {Services::Buildr, "Buildr"},   {Services::Rereverov, "K Rostr"},   {Services::Blastr, "Blastr"},
      {Services::Ledgr, "Ledgr"},     {Services::Billr, "Billr"},         {Services::Vaulto, "Vaulto"},
      {"JABBRO", "JABBRO"},           {"", ""},                           {"newservice", "newservice"},
  };
  for (const auto& [key, name] : cases) EXPECT_EQ(SearchKitUtil::getServiceDisplayName(key), name) << key;
}

// The message names the service twice, and for Documents it uses the display name Scribo. Help
// Pages differ in both name and ending: the text says "Help Pages" with a blank, and a tap shows
// the preview instead of opening an app.
TEST_F(LocalisedTextsTest, IPadMessageForServicesWithoutQuickPreview) {
  using searchkit::SearchKitConstants;
  EXPECT_EQ(SearchKitConstants::iPadConstants::NoCalloutSupportMsg(Services::Chartr),
            "Quick preview for Kelo Chartr search results is not supported. Tap on any search result to open it in "
            "Kelo Chartr app.");
  EXPECT_EQ(SearchKitConstants::iPadConstants::NoCalloutSupportMsg(Services::Documents),
            "Quick preview for Kelo Scribo search results is not supported. Tap on any search result to open it in "
            "Kelo Scribo app.");
  EXPECT_EQ(SearchKitConstants::iPadConstants::NoCalloutSupportMsg(Services::HelpPages),
            "Quick preview for Kelo Help Pages search results is not supported. Tap on any search result to see the "
            "preview.");
  EXPECT_EQ(SearchKitConstants::iPadConstants::NoCalloutSupportMsg(Services::Quillo), "");
}

// The shipped table holds the English texts, so the framework reads the same with or without it.
TEST(ShippedStringTableTest, EnglishTableMatchesTheDefaults) {
  // A plain `TEST` has no fixture to clear what earlier tests read, so this one does it before and
  // after itself.
  I18NUtil::reset();
  platform::Locale::setPreferredLanguages({"en"});
  EXPECT_EQ(I18NUtil::SuggestionVC::SearchBoxHintForAllService(), " Search across Kelo...");
  // The check above would pass from the default alone. Here the fallback is "-", so getting the
  // real text proves that the shipped table holds the key.
  EXPECT_EQ(KeloSearchKit::frameworkBundle().localizedString("searchsdk_suggestions_search_box_hint_all", "-",
                                                             "KeloSearchKit"),
            " Search across Kelo...");
  I18NUtil::reset();
  platform::Locale::reset();
}

}  // namespace
}  // namespace searchkittest
