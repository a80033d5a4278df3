/*
 * Runs one set of checks over the section view models of the search services, driven by a table
 * that pairs each class with its service key, its title key and a way to build it. Titles come
 * from a strings file that the fixture writes into a bundle directory of its own, so a test can
 * change the text while a section is alive. Failures carry the class name, since a loop hides
 * which entry broke. A last test, which needs no fixture, covers how field styles are stored and
 * looked up.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/foundation/Bundle.h"
#include "platform/foundation/StringsTableCache.h"
#include "search_client/Model/Search/MetaData/SearchResultsMetaData.h"
#include "search_ui/Config/ServiceResultUIConfig.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Models/ViewModel/BillrResultsViewModel.h"
#include "search_ui/Models/ViewModel/BlastrResultsViewModel.h"
#include "search_ui/Models/ViewModel/BuildrResultsViewModel.h"
#include "search_ui/Models/ViewModel/ChartrResultsViewModel.h"
#include "search_ui/Models/ViewModel/ChatResultsViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultsViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultsViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultsViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultsViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultsViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultsViewModel.h"
#include "search_ui/Models/ViewModel/ResultViewModel.h"
#include "search_ui/Models/ViewModel/RollaResultsViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultsViewModel.h"
#include "search_ui/Models/ViewModel/ScriboResultsViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultsViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultsViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultsViewModel.h"
#include "tests/support/PlatformFixture.h"

namespace searchkittest {
namespace {

using searchkit::I18NUtil;
using searchkit::KeloSearchKit;
using searchkit::ServiceResultViewModel;
using MetaData = std::shared_ptr<searchclient::SearchResultsMetaData>;
using ResultRows = ServiceResultViewModel::Rows;
using Make = std::function<std::unique_ptr<ServiceResultViewModel>(ResultRows, bool, MetaData)>;

// Wraps the constructor of one section class in a common signature, so that builders for different
// types fit in one vector. The query is always "query", the text the first test expects back from
// searchQuery().
template <typename Section>
Make make() {
  return [](ResultRows rows, bool hasMore, MetaData metaData) -> std::unique_ptr<ServiceResultViewModel> {
    return std::make_unique<Section>("query", std::move(rows), hasMore, std::move(metaData));
  };
}

// The service key and the title key are listed separately because one doesn't follow from the
// other: "jabbro" goes with "searchsdk_service_name_chat". className is used in failure messages
// and takes no part in a check.
struct Family {
  const char* className;
  const char* key;
  const char* titleKey;
  Make make;
};

const std::vector<Family>& family() {
  // Built once, on the first call, and kept for the rest of the run, so writeTitles() and the
  // tests walk the same entries.
  static const std::vector<Family> members = {
      {"ChatResultsViewModel", "jabbro", "searchsdk_service_name_chat", make<searchkit::ChatResultsViewModel>()},
      {"QuilloResultsViewModel", "quillos", "searchsdk_service_name_quillo", make<searchkit::QuilloResultsViewModel>()},
      {"ScriboResultsViewModel", "documents", "searchsdk_service_name_scribo",
       make<searchkit::ScriboResultsViewModel>()},
      {"StaffaResultsViewModel", "staffa", "searchsdk_service_name_staffa", make<searchkit::StaffaResultsViewModel>()},
      {"RollaResultsViewModel", "personalContacts", "searchsdk_service_name_rolla",
       make<searchkit::RollaResultsViewModel>()},
      {"TriboResultsViewModel", "tribo", "searchsdk_service_name_tribo", make<searchkit::TriboResultsViewModel>()},
      {"SalixResultsViewModel", "salix", "searchsdk_service_name_salix", make<searchkit::SalixResultsViewModel>()},
      {"HelpaResultsViewModel", "helpa", "searchsdk_service_name_helpa", make<searchkit::HelpaResultsViewModel>()},
      {"LorraResultsViewModel", "lorra", "searchsdk_service_name_lorra", make<searchkit::LorraResultsViewModel>()},
      {"HelpPagesResultsViewModel", "website", "searchsdk_service_name_helppages",
       make<searchkit::HelpPagesResultsViewModel>()},
      {"BuildrResultsViewModel", "buildr", "searchsdk_service_name_buildr", make<searchkit::BuildrResultsViewModel>()},
      {"ChartrResultsViewModel", "chartr", "searchsdk_service_name_chartr", make<searchkit::ChartrResultsViewModel>()},
      {"RereverovResultsViewModel", "rereverov", "searchsdk_service_name_rereverov",
       make<searchkit::RereverovResultsViewModel>()},
      {"BlastrResultsViewModel", "blastr", "searchsdk_service_name_blastr", make<searchkit::BlastrResultsViewModel>()},
      {"LedgrResultsViewModel", "ledgr", "searchsdk_service_name_ledgr", make<searchkit::LedgrResultsViewModel>()},
      {"BillrResultsViewModel", "billr", "searchsdk_service_name_billr", make<searchkit::BillrResultsViewModel>()},
      {"VaultoResultsViewModel", "vaulto", "searchsdk_service_name_vaulto", make<searchkit::VaultoResultsViewModel>()},
  };
  return members;
}

ResultRows rows(int count) {
  ResultRows made;
  // Each row is a new object built from its index as text. rows(3) and rows(4) both start at "0",
  // so the row test compares pointers to tell rows apart.
  for (int i = 0; i < count; ++i) made.push_back(std::make_shared<searchkit::ResultViewModel>(std::to_string(i)));
  return made;
}

// The kit reads its texts from a bundle of the test's own, so a test can rewrite the table.
class SectionModels : public testsupport::PlatformFixture {
 protected:
  SectionModels() : bundleDirectory(device.path() / "KeloSearchKit.framework") {
    std::filesystem::create_directories(bundleDirectory / "en.lproj");
    KeloSearchKit::setFrameworkBundle(platform::Bundle(bundleDirectory));
    I18NUtil::reset();
  }
  ~SectionModels() override {
    // The bundle is set through a static call and would outlive this fixture, so it is cleared
    // here for the tests that run next.
    KeloSearchKit::setFrameworkBundle(std::nullopt);
    I18NUtil::reset();
  }

  // Every service's title key given the text "<prefix> <key>".
  void writeTitles(const std::string& prefix) {
    // Opening the stream truncates the file, so each call replaces the whole table. The text is
    // sure to be written out only once the stream closes at the end of this function, so read
    // titles after the call returns.
    std::ofstream table(bundleDirectory / "en.lproj" / "KeloSearchKit.strings");
    for (const auto& member : family()) table << '"' << member.titleKey << "\" = \"" << prefix << ' ' << member.key << "\";\n";
    // A table cached from the previous file would hide the new text, so both holders are reset
    // with each rewrite.
    platform::StringsTableCache::shared().reset();
    I18NUtil::reset();
  }

  std::filesystem::path bundleDirectory;
};

TEST_F(SectionModels, EachNamesItsServiceAndTakesItsTitleFromTheTableOnEveryRead) {
  writeTitles("First");
  for (const auto& member : family()) {
    const auto section = member.make(rows(2), true, nullptr);
    EXPECT_EQ(section->serviceName(), member.key) << member.className;
    EXPECT_EQ(section->searchQuery(), "query") << member.className;
    EXPECT_EQ(section->sectionTitle(), std::string("First ") + member.key) << member.className;
    // The table changes under a section that already exists. A title copied at construction, or
    // kept after the first read, would still say "First" here.
    writeTitles("Second");
    EXPECT_EQ(section->sectionTitle(), std::string("Second ") + member.key) << member.className;
    // Puts the first table back, because the next entry's section is again checked against
    // "First".
    writeTitles("First");
  }
}

TEST_F(SectionModels, RowCountFollowsTheRowsAndTheFlagsAreKeptAsMade) {
  for (const auto& member : family()) {
    const auto made = rows(3);
    // No rows together with a true flag: hasMoreResults() must repeat what the constructor was
    // given and not be worked out from the row count.
    const auto empty = member.make({}, true, nullptr);
    EXPECT_EQ(empty->rowCount(), 0u) << member.className;
    EXPECT_TRUE(empty->hasMoreResults()) << member.className;
    EXPECT_EQ(empty->searchResultsMetaData(), nullptr) << member.className;

    const auto section = member.make(made, false, nullptr);
    ASSERT_EQ(section->rowCount(), 3u) << member.className;
    EXPECT_FALSE(section->hasMoreResults()) << member.className;
    for (std::size_t i = 0; i < made.size(); ++i) EXPECT_EQ(section->searchResults()[i], made[i]) << member.className;
    const auto more = rows(4);
    // Appends through the reference that searchResults() returns. The count must then read 3 + 4 =
    // 7, so it has to follow the live rows and not a number stored at construction.
    section->searchResults().insert(section->searchResults().end(), more.begin(), more.end());
    EXPECT_EQ(section->rowCount(), 7u) << member.className;
    section->setSearchResults({});
    EXPECT_EQ(section->rowCount(), 0u) << member.className;
    // The cast to a reference throws std::bad_cast when a section class doesn't derive from
    // ResultsSectionModel, which fails the test. The flag is expected to be true although nothing
    // here sets it.
    EXPECT_TRUE(dynamic_cast<searchkit::ResultsSectionModel&>(*section).viewAllShown) << member.className;
  }
}

// The reply's metadata object itself: a name the reply learns later is what the header reads.
TEST_F(SectionModels, MetadataIsTheReplysOwnObject) {
  for (const auto& member : family()) {
    const auto metaData = std::make_shared<searchclient::SearchResultsMetaData>("7", std::nullopt);
    const auto section = member.make(rows(1), false, metaData);
    ASSERT_EQ(section->searchResultsMetaData(), metaData) << member.className;
    metaData->setAccountDisplayName("Mara");
    EXPECT_EQ(section->searchResultsMetaData()->accountDisplayName(), "Mara") << member.className;
  }
}

TEST(ServiceResultUIConfigTest, FieldStylesAreStoredReplacedAndLookedUpByName) {
  searchkit::ServiceResultUIConfig config;
  EXPECT_EQ(config.getFieldUIConfig("title"), nullptr);
  const auto large = std::make_shared<searchkit::FieldUIConfig>(platform::ui::Color::black(), 15.0f);
  const auto small = std::make_shared<searchkit::FieldUIConfig>(platform::ui::Color::darkGray(), 11.0f);
  config.addFieldUIConfig("title", large);
  config.addFieldUIConfig("title", small);
  EXPECT_EQ(config.getFieldUIConfig("title"), small);
  // Names are matched with their case: "Title" doesn't find "title".
  EXPECT_EQ(config.getFieldUIConfig("Title"), nullptr);
  // Sets the whole map and doesn't merge: "title" is gone afterwards and the single entry "time"
  // is left.
  config.setFieldsUIConfig({{"time", large}});
  EXPECT_EQ(config.getFieldUIConfig("title"), nullptr);
  EXPECT_EQ(config.fieldsUIConfig().size(), 1u);
}

}  // namespace
}  // namespace searchkittest
