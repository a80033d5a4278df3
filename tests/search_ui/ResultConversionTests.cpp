/*
 * Checks how a parsed search reply becomes the row and section view models that the UI shows. The
 * tests take a service's page out of a seeded reply, pass it to ResultViewModelUtil, and read the
 * outcome back from the static map State::serviceMultiPortalSections, keyed first by service and
 * then by portal set. A first page creates or replaces an entry there, while later calls merge
 * metadata into that entry or append rows to it. Records, metadata or keys that do not fit a
 * service show up as missing rows and, in most of these cases, as console lines that the tests
 * count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "localkelo/search/SearchSeedData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/Results/BuildrResult.h"
#include "search_client/Model/Search/Results/ChartrResult.h"
#include "search_client/Model/Search/Results/LedgrResult.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_client/Model/Search/Results/RereverovResult.h"
#include "search_client/Model/Search/Results/SearchResults.h"
#include "search_ui/Models/ViewModel/BillrResultsViewModel.h"
#include "search_ui/Models/ViewModel/BlastrResultViewModal.h"
#include "search_ui/Models/ViewModel/BlastrResultsViewModel.h"
#include "search_ui/Models/ViewModel/BuildrResultViewModal.h"
#include "search_ui/Models/ViewModel/BuildrResultsViewModel.h"
#include "search_ui/Models/ViewModel/ChartrResultViewModal.h"
#include "search_ui/Models/ViewModel/ChartrResultsViewModel.h"
#include "search_ui/Models/ViewModel/ChatResultsViewModel.h"
#include "search_ui/Models/ViewModel/ContactResultViewModel.h"
#include "search_ui/Models/ViewModel/DocResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpPagesResultsViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"
#include "search_ui/Models/ViewModel/HelpaResultsViewModel.h"
#include "search_ui/Models/ViewModel/JabbroResultViewModel.h"
#include "search_ui/Models/ViewModel/LedgrResultViewModal.h"
#include "search_ui/Models/ViewModel/LedgrResultsViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"
#include "search_ui/Models/ViewModel/LorraResultsViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultViewModel.h"
#include "search_ui/Models/ViewModel/QuilloResultsViewModel.h"
#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/RereverovResultsViewModel.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/RollaResultsViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/SalixResultsViewModel.h"
#include "search_ui/Models/ViewModel/ScriboResultsViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultViewModel.h"
#include "search_ui/Models/ViewModel/StaffaResultsViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultViewModel.h"
#include "search_ui/Models/ViewModel/TriboResultsViewModel.h"
#include "search_ui/Models/ViewModel/VaultoResultViewModal.h"
#include "search_ui/Models/ViewModel/VaultoResultsViewModel.h"
#include "search_ui/SearchKitConfig.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using nlohmann::json;
using platform::ui::IndexPath;
using searchclient::MultiPortalSearchResults;
using searchclient::SearchResultsMetaData;
using searchkit::ResultViewModelUtil;
using State = searchkit::SearchResultsViewModel;

// Serves both as the key under which a seeded page is looked up in the reply and as the portal set
// it is stored under, so pageOf(), store() and stored() agree without any conversion.
constexpr IndexPath kSinglePortal{0, 0};
constexpr const char* kQuery = "report";

// The record of a reply dictionary, as the client's parser makes it.
template <class Record>
std::shared_ptr<Record> record(const json& dictionary) {
  // The outcome holds either the record or something else, and std::get by type throws when it is
  // something else. A dictionary that does not parse therefore ends the test here instead of
  // handing on a null record.
  auto outcome = Record::fromDictionary(dictionary);
  return std::get<std::shared_ptr<Record>>(std::move(outcome));
}

// The kit started in debug mode for every service, and a parsed reply of 25 records for each
// service the local search server seeds.
class ResultConversionTest : public SearchKitFixture {
 protected:
  ResultConversionTest() {
    // The list of services is set before the kit starts. The sections live in static state that
    // outlives a fixture object, so they are reset for each test; the size and emptiness checks on
    // the map below count on starting from nothing.
    searchkit::SearchKitConfig::setEnabledServices(
        {"personalContacts", "staffa", "quillos", "jabbro", "vaulto", "tribo", "documents", "salix", "helpa",
         "buildr", "chartr", "lorra", "website", "blastr", "rereverov", "ledgr", "billr"});
    startKit(searchkit::SearchKitBuildType::debug);
    State::reset();
  }

  // Goes through the real path from JSON text to parsed reply, passing on only the body's
  // "results" member. Tests that only need some records ask for one to three per service; 25 is
  // the size that appendNextPage() is expected to treat as a full page.
  static std::shared_ptr<searchclient::SearchResults> seededReply(int perService = 25) {
    const auto body = json::parse(localkelo::SearchSeedData::resultPage(kQuery, perService));
    auto outcome = searchclient::SearchResults::searchResultsFromResponse(kQuery, body.at("results"));
    return std::get<std::shared_ptr<searchclient::SearchResults>>(std::move(outcome));
  }
  // Returns a shared pointer, so the page stays alive independently of the maps it was found in.
  // Both lookups use at(), which makes a service without a page fail the test at once.
  static std::shared_ptr<MultiPortalSearchResults> pageOf(const searchclient::SearchResults& reply,
                                                          const std::string& service) {
    return reply.serviceToMultiPortalDataMap().at(service).at(kSinglePortal);
  }
  // Gives the same index path for both portal arguments and passes the page's metadata pointer on
  // as it is, which lets a test compare it by identity afterwards. Unless told otherwise, the
  // section claims to have more results.
  static void store(const std::string& service, IndexPath portal, const MultiPortalSearchResults& page,
                    bool hasMore = true) {
    ResultViewModelUtil::storeServiceResultViewModel(portal, portal, service, kQuery, page.results(), hasMore,
                                                     page.metaData());
  }
  // Hands out shared ownership of the entry. A test can hold an entry across a replacement and
  // compare pointers, since the old object cannot be freed and its address reused in the meantime.
  // A missing service or portal throws from at(), so tests for absence ask the map directly with
  // contains() or empty().
  static std::shared_ptr<searchkit::MultiPortalResultViewModel> stored(const std::string& service, IndexPath portal) {
    return State::serviceMultiPortalSections.at(service).at(portal);
  }
  // Counts lines, not occurrences, and matches anywhere in a line. The console keeps growing
  // during a test, so the counts are running totals: a second warning for the same key turns an
  // expected 1 into 2.
  std::size_t linesWith(const std::string& text) const {
    const auto lines = consoleLines();
    return static_cast<std::size_t>(std::count_if(
        lines.begin(), lines.end(), [&text](const std::string& line) { return line.find(text) != std::string::npos; }));
  }
};

// One service of the reply: its row and section classes, and the entity id its rows carry.
struct ServiceCase {
  std::string service;
  // Type-erased checks, because every service has its own classes and the table needs a single
  // element type for all of them.
  std::function<bool(const searchkit::ResultViewModel&)> isRow;
  std::function<bool(const searchkit::ServiceResultViewModel&)> isSection;
  // Computes the expected id from the parsed record, so the table does not repeat any seeded ids.
  std::function<std::string(const searchclient::SearchResult&)> entityID;
};

template <class Row>
std::function<bool(const searchkit::ResultViewModel&)> rowIs() {
  // The pointer form of dynamic_cast yields null for a foreign class, so a wrong row gives false
  // and a readable failure rather than an exception. A class derived from Row passes too.
  return [](const searchkit::ResultViewModel& row) { return dynamic_cast<const Row*>(&row) != nullptr; };
}
template <class Section>
std::function<bool(const searchkit::ServiceResultViewModel&)> sectionIs() {
  return [](const searchkit::ServiceResultViewModel& section) {
    return dynamic_cast<const Section*>(&section) != nullptr;
  };
}
std::string sameID(const searchclient::SearchResult& result) { return result.entityID(); }
// For records whose row id comes from a 64-bit number of their own instead of entityID(). The
// getter is a template argument, so each instance is a plain function that fits the table. The
// reference cast throws std::bad_cast if the record is of another class.
template <class Result, std::int64_t (Result::*id)() const>
std::string decimalID(const searchclient::SearchResult& result) {
  return std::to_string((dynamic_cast<const Result&>(result).*id)());
}

// Runs the same expectations over fifteen services. The two other enabled ones, ledgr and billr,
// need organisation metadata and are covered by the next test.
TEST_F(ResultConversionTest, EachServicesPageIsStoredAsItsOwnRowsAndSection) {
  using namespace searchkit;
  const std::vector<ServiceCase> table{
      {"jabbro", rowIs<JabbroResultViewModel>(), sectionIs<ChatResultsViewModel>(), sameID},
      {"quillos", rowIs<QuilloResultViewModel>(), sectionIs<QuilloResultsViewModel>(), sameID},
      {"documents", rowIs<DocResultViewModel>(), sectionIs<ScriboResultsViewModel>(), sameID},
      {"staffa", rowIs<StaffaResultViewModel>(), sectionIs<StaffaResultsViewModel>(), sameID},
      {"personalContacts", rowIs<ContactResultViewModel>(), sectionIs<RollaResultsViewModel>(), sameID},
      {"tribo", rowIs<TriboResultViewModel>(), sectionIs<TriboResultsViewModel>(), sameID},
      {"salix", rowIs<SalixResultViewModel>(), sectionIs<SalixResultsViewModel>(), sameID},
      {"helpa", rowIs<HelpaResultViewModel>(), sectionIs<HelpaResultsViewModel>(), sameID},
      {"lorra", rowIs<LorraResultViewModel>(), sectionIs<LorraResultsViewModel>(), sameID},
      {"website", rowIs<HelpPagesResultViewModel>(), sectionIs<HelpPagesResultsViewModel>(), sameID},
      {"buildr", rowIs<BuildrResultViewModal>(), sectionIs<BuildrResultsViewModel>(),
       decimalID<searchclient::BuildrResult, &searchclient::BuildrResult::getAppID>},
      {"chartr", rowIs<ChartrResultViewModal>(), sectionIs<ChartrResultsViewModel>(),
       decimalID<searchclient::ChartrResult, &searchclient::ChartrResult::getViewID>},
      {"rereverov", rowIs<RereverovResultViewModal>(), sectionIs<RereverovResultsViewModel>(),
       decimalID<searchclient::RereverovResult, &searchclient::RereverovResult::getObjectID>},
      {"blastr", rowIs<BlastrResultViewModal>(), sectionIs<BlastrResultsViewModel>(), sameID},
      {"vaulto", rowIs<VaultoResultViewModal>(), sectionIs<VaultoResultsViewModel>(), sameID},
  };
  const auto reply = seededReply();
  for (const auto& row : table) {
    // All services share the expectations below, so without the trace a failure would not say
    // which one it belongs to.
    SCOPED_TRACE(row.service);
    const auto page = pageOf(*reply, row.service);
    // The loop further down indexes the page's results up to 24, so the size has to be certain
    // first. A failed ASSERT leaves the whole test, not just this round of the loop.
    ASSERT_EQ(page->results().size(), 25U);
    store(row.service, kSinglePortal, *page);
    const auto entry = stored(row.service, kSinglePortal);
    EXPECT_EQ(entry->portalSetIndex, kSinglePortal);
    // The two flags are separate: the hasMore value of store() is true and reaches the section's
    // hasMoreResults(), while the entry's hasMoreSections stays false.
    EXPECT_FALSE(entry->hasMoreSections);
    const auto& section = *entry->serviceSections;
    EXPECT_TRUE(row.isSection(section));
    EXPECT_EQ(section.serviceName(), row.service);
    EXPECT_EQ(section.searchQuery(), kQuery);
    EXPECT_TRUE(section.hasMoreResults());
    // Compares pointers, not contents. Further pages are merged into this very object, so a copy
    // made here would cut the stored section off from the page's metadata.
    EXPECT_EQ(section.searchResultsMetaData(), page->metaData()) << "the page's own metadata object";
    // The flag belongs to ResultsSectionModel, which the section reference does not expose, so the
    // cast has to succeed at run time; otherwise it throws and fails the test.
    EXPECT_TRUE(dynamic_cast<const ResultsSectionModel&>(section).viewAllShown);
    ASSERT_EQ(section.rowCount(), 25U);
    for (std::size_t index = 0; index < 25; ++index) {
      EXPECT_TRUE(row.isRow(*section.searchResults()[index]));
      // Row and record are compared at the same index, which checks that the conversion keeps the
      // reply's order as well as its ids.
      EXPECT_EQ(section.searchResults()[index]->getEntityID(), row.entityID(*page->results()[index])) << index;
    }
  }
  // Checked once after the loop, as the console collects the lines of all fifteen services.
  EXPECT_EQ(linesWith("Service not supported"), 0U);
}

TEST_F(ResultConversionTest, TheOrganisationServicesKeepTheirOrganisation) {
  const auto metaData = std::shared_ptr<SearchResultsMetaData>(searchclient::LedgrResultsMetaData::fromDictionary(
      {{"org_id", "5"}, {"org_name", "Books"}, {"module", "invoices"}}));
  ASSERT_TRUE(metaData);
  // The vector is of the base class, as a page's results are, so the conversion has to find the
  // concrete class of each record by itself.
  const std::vector<std::shared_ptr<searchclient::SearchResult>> results{
      record<searchclient::LedgrResult>({{"id", "INV-1"}, {"name", "Acme"}, {"module", "invoices"}})};
  ResultViewModelUtil::storeServiceResultViewModel(kSinglePortal, kSinglePortal, "ledgr", kQuery, results, false,
                                                   metaData);
  const auto& section = *stored("ledgr", kSinglePortal)->serviceSections;
  EXPECT_TRUE(dynamic_cast<const searchkit::LedgrResultsViewModel*>(&section));
  ASSERT_EQ(section.rowCount(), 1U);
  EXPECT_EQ(section.searchResults()[0]->getEntityID(), "INV-1");
  EXPECT_FALSE(section.hasMoreResults());
  // The same ledgr record is now offered under another service's key. The section is still
  // created, but the record is left out of it, giving zero rows and exactly one warning for the
  // one record.
  ResultViewModelUtil::storeServiceResultViewModel(kSinglePortal, kSinglePortal, "billr", kQuery, results, false,
                                                   metaData);
  EXPECT_EQ(stored("billr", kSinglePortal)->serviceSections->rowCount(), 0U)
      << "an accounting record is no invoicing record";
  EXPECT_EQ(linesWith("Service not supported: billr"), 1U);
}

// The ids arrive as strings, are held as numbers and come out as text again: "4711" stays "4711",
// and "-1" keeps its sign. For the second record the row must take object_id, not rereverov_id,
// which is why the two differ. Both conversions also have to work without metadata.
TEST_F(ResultConversionTest, AppAndObjectIdsBecomeDecimalEntityIDs) {
  const auto app = record<searchclient::BuildrResult>({{"aId", "4711"}});
  const auto object = record<searchclient::RereverovResult>({{"rereverov_id", "1"}, {"object_id", "-1"}});
  EXPECT_EQ(ResultViewModelUtil::getViewModelsForSearchResults({app}, "buildr", nullptr).at(0)->getEntityID(), "4711");
  EXPECT_EQ(ResultViewModelUtil::getViewModelsForSearchResults({object}, "rereverov", nullptr).at(0)->getEntityID(),
            "-1");
}

TEST_F(ResultConversionTest, APortalSetIsReplacedByItsNextFirstPageAndOthersAreAdded) {
  const auto reply = seededReply();
  const auto chats = pageOf(*reply, "jabbro");
  store("jabbro", kSinglePortal, *chats);
  const auto first = stored("jabbro", kSinglePortal);
  // Differs from the first set only in its first component, which is enough to make it a separate
  // key.
  const IndexPath secondSet{1, 0};
  store("jabbro", secondSet, *chats, false);
  // Pointer equality: storing the second set must not even rebuild the first entry.
  EXPECT_EQ(stored("jabbro", kSinglePortal), first) << "another set leaves the first";
  EXPECT_EQ(State::serviceMultiPortalSections.at("jabbro").size(), 2U);
  EXPECT_EQ(stored("jabbro", secondSet)->portalSetIndex, secondSet);

  // A page without results, stored under the first key with a new query. The old 25 rows have to
  // disappear rather than stay beside the new, empty answer.
  const MultiPortalSearchResults empty(kSinglePortal);
  ResultViewModelUtil::storeServiceResultViewModel(kSinglePortal, kSinglePortal, "jabbro", "again", empty.results(),
                                                   false, chats->metaData());
  const auto replaced = stored("jabbro", kSinglePortal);
  EXPECT_NE(replaced, first);
  EXPECT_EQ(replaced->serviceSections->rowCount(), 0U) << "an empty page is a section without rows";
  EXPECT_EQ(replaced->serviceSections->searchQuery(), "again");
  EXPECT_FALSE(replaced->serviceSections->hasMoreResults());
  // The replacement is limited to one portal set, so the rows stored under the other key are still
  // there.
  EXPECT_EQ(stored("jabbro", secondSet)->serviceSections->rowCount(), 25U);
}

// Storing under an unknown key adds the service to the outer map but no portal entry beneath it.
// Code that reads the map must therefore not take a present service key as proof that a section
// exists.
TEST_F(ResultConversionTest, AKeyNoServiceOwnsLeavesAnEmptyMapAndOneWarning) {
  const auto reply = seededReply(3);
  for (const std::string key : {"all", "nosuchservice"}) {
    SCOPED_TRACE(key);
    store(key, kSinglePortal, *pageOf(*reply, "quillos"));
    ASSERT_TRUE(State::serviceMultiPortalSections.contains(key));
    EXPECT_TRUE(State::serviceMultiPortalSections.at(key).empty());
    // One line for the whole call although three records were passed, unlike records of a wrong
    // class, which are reported one by one. The direct conversion below adds the second line.
    EXPECT_EQ(linesWith("Service not supported: " + key), 1U);
    EXPECT_EQ(ResultViewModelUtil::getViewModelsForSearchResults(pageOf(*reply, "quillos")->results(), key, nullptr)
                  .size(),
              0U);
    EXPECT_EQ(linesWith("Service not supported: " + key), 2U);
  }
  // Once for each of the two keys. The text is matched letter by letter, so it has to stay
  // identical to the line that the code under test prints.
  EXPECT_EQ(linesWith("UnKnown Service Came in Search Results respose"), 2U);
}

// Two ways to end up without rows. Records of a foreign class are dropped one at a time, so two
// quillos records give two lines; metadata of a foreign class empties the whole result even though
// the records themselves fit.
TEST_F(ResultConversionTest, RecordsOfAnotherServicesClassAreLeftOutWithAWarning) {
  const auto reply = seededReply(2);
  const auto rows =
      ResultViewModelUtil::getViewModelsForSearchResults(pageOf(*reply, "quillos")->results(), "tribo",
                                                         pageOf(*reply, "tribo")->metaData());
  EXPECT_TRUE(rows.empty());
  EXPECT_EQ(linesWith("Service not supported: tribo"), 2U) << "one line per record left out";
  const auto chats = ResultViewModelUtil::getViewModelsForSearchResults(pageOf(*reply, "jabbro")->results(),
                                                                        "jabbro", pageOf(*reply, "salix")->metaData());
  EXPECT_TRUE(chats.empty()) << "the chats' metadata is of another service";
}

// The rows and the section share one metadata object, so a merge has to change that object in
// place. Replacing it would leave earlier rows looking at the old modules.
TEST_F(ResultConversionTest, AFurtherPagesModulesAreMergedIntoTheObjectEarlierRowsHold) {
  const auto reply = seededReply(2);
  const auto page = pageOf(*reply, "salix");
  store("salix", kSinglePortal, *page);
  const auto further = std::shared_ptr<SearchResultsMetaData>(searchclient::SalixResultsMetaData::fromDictionary(
      {{"module_name", "Deals"},
       {"modules_metadata",
        {{"Leads", {{"mand_col", "Company"}, {"search_data_type_columns", json::object()}}},
         {"Deals", {{"mand_col", "Deal_Name"}, {"search_data_type_columns", json::object()}}}}}}));
  ASSERT_TRUE(further);
  const auto accounts = std::shared_ptr<SearchResultsMetaData>(searchclient::SalixResultsMetaData::fromDictionary(
      {{"module_name", "Accounts"},
       {"modules_metadata",
        {{"Accounts", {{"mand_col", "Account_Name"}, {"search_data_type_columns", json::object()}}}}}}));
  // The order matters to the check: the second update names only Deals and Leads, so finding
  // Accounts afterwards proves that an update adds to what is there instead of overwriting it.
  ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, "salix", accounts);
  ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, "salix", further);

  const auto& section = *stored("salix", kSinglePortal)->serviceSections;
  EXPECT_EQ(section.searchResultsMetaData(), page->metaData()) << "changed in place";
  // Reads the modules through a row made before either update, not through the section, to show
  // that the merge reaches rows that already exist.
  const auto& row = dynamic_cast<const searchkit::SalixResultViewModel&>(*section.searchResults()[0]);
  const auto& modules = row.salixMetaData->modulesMetaData();
  std::vector<std::string> names;
  for (const auto& [name, module] : modules) names.push_back(name);
  // The comparison is exact, so it fixes the order of iteration and rules out any fourth module.
  EXPECT_EQ(names, (std::vector<std::string>{"Accounts", "Deals", "Leads"}));
  EXPECT_EQ(modules.at("Leads").mandidatoryColumn(), "Company") << "the new value wins";
}

// Covers the three situations an update can meet: a section with metadata, where chats are merged;
// a portal set without an entry, where nothing happens; and a section without metadata, which
// adopts the given object.
TEST_F(ResultConversionTest, AFurtherPagesChatsReachEarlierRowsOrBecomeTheSectionsMetadata) {
  const auto reply = seededReply(2);
  const auto page = pageOf(*reply, "jabbro");
  store("jabbro", kSinglePortal, *page);
  const auto newChat = std::shared_ptr<SearchResultsMetaData>(searchclient::JabbroResultsMetaData::fromDictionary(
      {{"total_no_of_results", 3}, {"chidVsMeta", {{"CT_9", {{"pcount", "12"}, {"title", "Launch"}}}}}}));
  ASSERT_TRUE(newChat);
  ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, "jabbro", newChat);
  const auto& row =
      dynamic_cast<const searchkit::JabbroResultViewModel&>(*stored("jabbro", kSinglePortal)->serviceSections->searchResults()[0]);
  EXPECT_TRUE(row.jabbroMetaData->ChatIDVSMetaDict().contains("CT_9"));
  EXPECT_TRUE(row.jabbroMetaData->ChatIDVSMetaDict().contains("CT_0")) << "earlier chats stay";

  const IndexPath elsewhere{3, 0};
  ResultViewModelUtil::updateResultsMetaDataFor(elsewhere, "jabbro", newChat);
  EXPECT_FALSE(State::serviceMultiPortalSections.at("jabbro").contains(elsewhere)) << "no entry, nothing made";

  const MultiPortalSearchResults empty(kSinglePortal);
  // Replaces the entry with one that has neither rows nor metadata. This is the starting point for
  // the last two updates, where null must leave the null in place and a real object must be taken
  // over.
  ResultViewModelUtil::storeServiceResultViewModel(kSinglePortal, kSinglePortal, "jabbro", kQuery, empty.results(),
                                                   false, nullptr);
  ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, "jabbro", nullptr);
  EXPECT_EQ(stored("jabbro", kSinglePortal)->serviceSections->searchResultsMetaData(), nullptr);
  ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, "jabbro", newChat);
  // Pointer equality again: with nothing to merge into, the section holds the very object passed
  // in.
  EXPECT_EQ(stored("jabbro", kSinglePortal)->serviceSections->searchResultsMetaData(), newChat);
}

// Jabbro and salix are missing from the table because they are the ones that merge. The flag tells
// whether a service answers with a warning or ignores the call; each is called once, so the
// expected count is one or zero.
TEST_F(ResultConversionTest, OnlyTheMergingServicesTakeFurtherMetadataAndTheRestWarnOrStaySilent) {
  const auto reply = seededReply(1);
  const std::vector<std::pair<std::string, bool>> table{
      {"quillos", false}, {"documents", false}, {"staffa", false}, {"personalContacts", false}, {"tribo", false},
      {"helpa", false},   {"lorra", false},     {"website", false}, {"chartr", false},         {"buildr", true},
      {"rereverov", true}, {"blastr", true},    {"ledgr", true},   {"billr", true},            {"vaulto", true},
      {"all", true}};
  for (const auto& [service, warns] : table) {
    ResultViewModelUtil::updateResultsMetaDataFor(kSinglePortal, service, pageOf(*reply, "quillos")->metaData());
    EXPECT_EQ(linesWith("Service not supported: " + service), warns ? 1U : 0U) << service;
  }
  // An update on its own must never create an entry, whichever service it names.
  EXPECT_TRUE(State::serviceMultiPortalSections.empty());
}

// The reply carries pages for two portals, but only the requested one may grow. The second goes
// from 25 to 29 rows, and its four new rows, being fewer than a full page, end the paging. The
// first keeps its 25 rows and its flag, and the page that was passed over costs one console line.
TEST_F(ResultConversionTest, AFurtherPageJoinsOnlyTheSectionOfItsOwnPortal) {
  const auto reply = seededReply(25);
  const auto helpa = pageOf(*reply, "helpa");
  const IndexPath first{0, 0};
  const IndexPath second{0, 1};
  store("helpa", first, *helpa);
  store("helpa", second, *helpa);
  // A reply that answers both portals, the second with a short page.
  auto shortPage = std::make_shared<MultiPortalSearchResults>(second);
  shortPage->setResults({helpa->results().begin(), helpa->results().begin() + 4});
  shortPage->setMetaData(helpa->metaData());
  const ResultViewModelUtil::PortalPages pages{{first, helpa}, {second, shortPage}};

  ResultViewModelUtil::appendNextPage("helpa", second, pages);

  EXPECT_EQ(stored("helpa", second)->serviceSections->rowCount(), 29U);
  EXPECT_FALSE(stored("helpa", second)->serviceSections->hasMoreResults()) << "a short page is the last";
  EXPECT_EQ(stored("helpa", first)->serviceSections->rowCount(), 25U) << "the other portal's page is not taken";
  EXPECT_TRUE(stored("helpa", first)->serviceSections->hasMoreResults());
  EXPECT_EQ(linesWith("A further page of another portal of helpa"), 1U);

  // The same 25 records are appended to themselves and give 50 rows, so appending does not filter
  // out duplicates.
  ResultViewModelUtil::appendNextPage("helpa", first, {{first, helpa}});
  EXPECT_EQ(stored("helpa", first)->serviceSections->rowCount(), 50U);
  EXPECT_TRUE(stored("helpa", first)->serviceSections->hasMoreResults()) << "a full page may have more";
}

}  // namespace
}  // namespace searchkittest
