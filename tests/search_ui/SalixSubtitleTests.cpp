/*
 * Checks which field of a Salix row becomes its subtitle, and whether that subtitle is flagged as
 * a phone number. Metadata names a module's title column and maps its searchable columns to data
 * types; a row is built from a record and this metadata, and gives title, subtitle and flag in one
 * call. The cases pin a column order for modules such as Leads, a data type order for modules such
 * as Pets, and the reply's own order among columns of one type. The last test also fills the
 * static search state, which rows without metadata fall back on.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/BoundedJSON.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Utils/JSONKeyOrder.h"
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"
#include "search_ui/Models/ViewModel/SalixCustomModuleUtil.h"
#include "search_ui/Models/ViewModel/SalixResultViewModel.h"
#include "search_ui/Models/ViewModel/ServiceResultViewModel.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "tests/search_ui/ResultRowFixture.h"

namespace searchkittest {
namespace {

using nlohmann::json;
using searchclient::SalixResult;
using searchclient::SalixResultsMetaData;
using searchkit::SalixResultViewModel;

using SalixSubtitles = ResultRowFixture;

// Wraps the columns in the nested shape the decoder reads, with an entry for this one module only.
// A json object keeps its keys sorted, so the order in which a caller writes the columns is lost;
// tests about that order have to build their text by hand.
std::shared_ptr<SalixResultsMetaData> salixMeta(const std::string& module, const std::string& titleColumn,
                                                const json& columns) {
  return SalixResultsMetaData::fromDictionary(
      {{"module_name", module},
       {"modules_metadata", {{module, {{"mand_col", titleColumn}, {"search_data_type_columns", columns}}}}}});
}

TEST_F(SalixSubtitles, ByColumnOrderOrDataType) {
  struct Case {
    std::string name;
    std::string module;
    std::string titleColumn;
    // Maps a column to its data type. A column missing here is not searchable and cannot become
    // the subtitle, even when the record has a value for it.
    json columns;
    json values;
    // "(No title)" when the record has no value in the title column.
    std::string title;
    std::optional<std::string> subtitle;
    // True when the chosen subtitle comes from a column of type phone.
    bool isPhone;
  };
  // A list whose elements are all pairs starting with a string becomes a json object, not an
  // array.
  const json leadColumns{{"Company", "text"}, {"Email", "email"}, {"Phone", "phone"}};
  // The title column is passed over even where it would win. With Tel as the title of a Pets row,
  // its phone type would come before text, yet the subtitle is Breed's "Collie". For a lead with
  // only Fax searchable, Email's value is ignored and the phone "+1999" is taken, with the flag
  // set. Both spellings of the sales order module lead to the owner, not the status.
  const std::vector<Case> cases = {
      {"lead e-mail before phone",
       "Leads",
       "Company",
       leadColumns,
       {{"Company", "Acme"}, {"Email", "a@x.test"}, {"Phone", "+1555"}},
       "Acme",
       "a@x.test",
       false},
      {"lead phone when no e-mail",
       "Leads",
       "Company",
       leadColumns,
       {{"Company", "Acme"}, {"Phone", "+1555"}},
       "Acme",
       "+1555",
       true},
      {"contact mobile",
       "Contacts",
       "Last_Name",
       {{"Mobile", "phone"}, {"Last_Name", "text"}},
       {{"Last_Name", "Lee"}, {"Mobile", "+1777"}},
       "Lee",
       "+1777",
       true},
      {"contact owner before e-mail",
       "Contacts",
       "Last_Name",
       {{"Owner", "ownerlookup"}, {"Email", "email"}},
       {{"Owner", "Ravi"}, {"Email", "a@x.test"}},
       "(No title)",
       "Ravi",
       false},
      {"sales order spelled with a blank",
       "Sales_Orders",
       "Subject",
       {{"Owner", "ownerlookup"}, {"Status", "picklist"}},
       {{"Subject", "SO-1"}, {"Owner", "Ravi"}, {"Status", "open"}},
       "SO-1",
       "Ravi",
       false},
      {"sales order spelled as one word",
       "SalesOrders",
       "Subject",
       {{"Owner", "ownerlookup"}, {"Status", "picklist"}},
       {{"Subject", "SO-1"}, {"Owner", "Ravi"}, {"Status", "open"}},
       "SO-1",
       "Ravi",
       false},
      // "Email" has a value but is not searchable here: the data types decide among the searchable.
      {"column outside the map skipped",
       "Leads",
       "Company",
       {{"Company", "text"}, {"Fax", "phone"}},
       {{"Company", "Acme"}, {"Email", "a@x.test"}, {"Fax", "+1999"}},
       "Acme",
       "+1999",
       true},
      {"custom module phone before e-mail",
       "Pets",
       "Name",
       {{"Mail", "email"}, {"Tel", "phone"}, {"Name", "text"}},
       {{"Name", "Rex"}, {"Mail", "rex@x.test"}, {"Tel", "+1888"}},
       "Rex",
       "+1888",
       true},
      {"custom module text before currency",
       "Pets",
       "Name",
       {{"Price", "currency"}, {"Breed", "text"}},
       {{"Price", "10"}, {"Breed", "Collie"}},
       "(No title)",
       "Collie",
       false},
      {"custom module autonumber last",
       "Pets",
       "Name",
       {{"No", "autonumber"}, {"Cost", "currency"}},
       {{"No", "7"}},
       "(No title)",
       "7",
       false},
      {"title column never chosen by order",
       "Leads",
       "Email",
       leadColumns,
       {{"Email", "a@x.test"}},
       "a@x.test",
       std::nullopt,
       false},
      {"title column never chosen by type",
       "Pets",
       "Tel",
       {{"Tel", "phone"}, {"Breed", "text"}},
       {{"Tel", "+1888"}, {"Breed", "Collie"}},
       "+1888",
       "Collie",
       false},
      {"no column has a value",
       "Leads",
       "Company",
       leadColumns,
       {{"Company", "Acme"}},
       "Acme",
       std::nullopt,
       false},
  };
  for (const auto& c : cases) {
    // A copy, because the case is const and the record also needs an id and a module. The module
    // has to equal the one in the metadata, or no columns are found for the row.
    auto item = c.values;
    item["id"] = "1";
    item["mod"] = c.module;
    const SalixResultViewModel row(record<SalixResult>(item), salixMeta(c.module, c.titleColumn, c.columns));
    const auto texts = row.getTitleAndSubtitleAndIsPhoneAvailableInSubTitle();
    EXPECT_EQ(texts.title, c.title) << c.name;
    EXPECT_EQ(texts.subtitle, c.subtitle) << c.name;
    EXPECT_EQ(texts.isPhoneAvailableInSubTitle, c.isPhone) << c.name;
  }
}

// Of two filled fields of one data type, the one the server lists first is the subtitle, as the
// reply's text gives the order.
TEST_F(SalixSubtitles, FieldsOfOneTypeAreTriedInTheRepliesOrder) {
  // All four columns are filled, so only the order of the column lists can decide between two of
  // the same type.
  const auto item = record<SalixResult>({{"id", "1"},
                                         {"mod", "Pets"},
                                         {"Name", "Rex"},
                                         {"Tel", "+1888"},
                                         {"Mobile", "+1777"},
                                         {"Breed", "Collie"},
                                         {"Coat", "Long"}});
  struct Case {
    const char* columns;
    const char* subtitle;
  };
  // Each pair of columns is tried both ways round. Tel before Mobile and Coat before Breed run
  // against alphabetical order, so those two cases would fail if the sorted keys of the decoded
  // object were used: "+1777" and "Collie" would come out in place of "+1888" and "Long".
  for (const auto& [columns, subtitle] : {Case{R"({"Tel":"phone","Mobile":"phone"})", "+1888"},
                                          Case{R"({"Mobile":"phone","Tel":"phone"})", "+1777"},
                                          Case{R"({"Coat":"text","Breed":"text"})", "Long"},
                                          Case{R"({"Breed":"text","Coat":"text"})", "Collie"}}) {
    // Put together as text because the order under test exists only there.
    const std::string text =
        std::string(R"({"module_name":"Pets","modules_metadata":{"Pets":{"mand_col":"Name",)") +
        R"("search_data_type_columns":)" + columns + "}}}";
    auto decoded = platform::BoundedJSON::parse(text);
    // Parsing alone does not keep the order of the keys. This step takes it from the same text for
    // the column map, and has to run before fromDictionary reads the decoded object.
    searchclient::JSONKeyOrder::keepOrderOf(decoded, text, SalixResultsMetaData::kDataTypeColumnsKey);
    const SalixResultViewModel row(item, SalixResultsMetaData::fromDictionary(decoded));
    EXPECT_EQ(row.getTitleAndSubtitleAndIsPhoneAvailableInSubTitle().subtitle, subtitle) << columns;
  }
}

TEST_F(SalixSubtitles, WithoutMetadataForTheModuleThereIsNoSubtitle) {
  const auto lead = record<SalixResult>({{"id", "1"}, {"mod", "Leads"}, {"Email", "a@x.test"}});
  // The record's e-mail is searchable for Contacts but the record is a lead, so neither its title
  // nor its subtitle finds a column.
  const SalixResultViewModel otherModule(lead, salixMeta("Contacts", "Last_Name", {{"Email", "email"}}));
  EXPECT_EQ(otherModule.getTitleAndSubtitleAndIsPhoneAvailableInSubTitle(),
            (SalixResultViewModel::TitleAndSubtitle{"(No title)", std::nullopt, false}));
  // Without metadata the utility asks the search state, which has nothing for this module here, so
  // the default subtitle comes back. The extra parentheses keep the macro from splitting its
  // arguments at commas inside braces.
  EXPECT_EQ(searchkit::SalixCustomModuleUtil(lead, nullptr).getSalixResultSubTitle(""),
            searchkit::SalixCustomModuleUtil::Subtitle{});
}

// A row drawn while another search empties or refills the search state (a tab reloading) keeps the
// subtitle of its own page's metadata; only a row without metadata asks the state.
TEST_F(SalixSubtitles, RowKeepsItsSubtitleWhenTheSearchStateChanges) {
  using searchkit::ResultViewModelUtil;
  using searchkit::SearchResultsViewModel;
  const platform::ui::IndexPath single{0, 0};
  const auto lead = std::make_shared<SalixResult>(*record<SalixResult>(
      {{"id", "1"}, {"mod", "Leads"}, {"Last_Name", "Lee"}, {"Email", "a@x.test"}, {"Phone", "+1555"}}));
  // Only Email is searchable on this page although the record also has a phone. Any switch to
  // other metadata would therefore show as a different subtitle.
  ResultViewModelUtil::storeServiceResultViewModel(single, single, "salix", "lee", {lead}, false,
                                                   salixMeta("Leads", "Last_Name", {{"Email", "email"}}));
  // Holding the shared pointer keeps the row alive after the state that stored it is cleared. The
  // at() calls throw if the row was not stored where expected.
  const auto row = std::dynamic_pointer_cast<const SalixResultViewModel>(
      SearchResultsViewModel::serviceMultiPortalSections.at("salix")
          .at(single)
          ->serviceSections->searchResults()
          .at(0));
  ASSERT_NE(row, nullptr);
  const auto subtitle = [](const SalixResultViewModel& salix) {
    return salix.getTitleAndSubtitleAndIsPhoneAvailableInSubTitle().subtitle;
  };
  EXPECT_EQ(subtitle(*row), "a@x.test");

  SearchResultsViewModel::serviceMultiPortalSections.clear();
  EXPECT_EQ(subtitle(*row), "a@x.test") << "state emptied";
  // The new state makes only Phone searchable for the same module. A row that asked the state
  // would now answer "+1555".
  ResultViewModelUtil::storeServiceResultViewModel(single, single, "salix", "other", {}, false,
                                                   salixMeta("Leads", "Last_Name", {{"Phone", "phone"}}));
  EXPECT_EQ(subtitle(*row), "a@x.test") << "state refilled by another search";
  // The counter-check: without metadata the same lead does get its subtitle from the refilled
  // state, which shows that the state really differs from the row's own metadata.
  EXPECT_EQ(searchkit::SalixCustomModuleUtil(lead, nullptr).getSalixResultSubTitle("Last_Name"),
            (searchkit::SalixCustomModuleUtil::Subtitle{"+1555", true}));
  // The state is static, so it is emptied for the tests that follow.
  SearchResultsViewModel::reset();
}

}  // namespace
}  // namespace searchkittest
