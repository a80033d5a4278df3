/*
 * Tests how the search kit turns its option list and string table into filter modules, and how
 * stored date kinds become date ranges. Constructing another FilterTestBundle inside a test swaps
 * in a different list or table, so some bundle variables matter only for being constructed.
 * Options travel from a service's dictionary through Values::loadPlistfile into names in list
 * order and a map from name to request value. Date ranges depend on the process-wide zone, locale
 * and clock, which setDevice must set before the call. Bad data is followed through the console
 * lines the kit writes.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/Locale.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/JabbroFilterResultViewModal.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/StringExtensions.h"
#include "tests/search_ui/FilterTestBundle.h"
#include "tests/search_ui/SearchKitFixture.h"

namespace searchkittest {
namespace {

using searchkit::DateFilterType;
using searchkit::FilterConstants;
using Values = FilterConstants::Values;
using DateModule = FilterConstants::SaveSearch::DateModule;
using Dictionary = platform::PropertyValue::Dictionary;
using Array = platform::PropertyValue::Array;
using Dates = std::pair<std::string, std::string>;

// The kit with debug logging on and the test's own option list and string table.
class FilterConstantsTest : public SearchKitFixture {
 protected:
  // The base class and `bundle` are constructed before this body runs, so the kit starts with the
  // test's list and table already in place.
  FilterConstantsTest() { startKit(searchkit::SearchKitBuildType::debug); }
  // Formatters cached under one test's zone or locale would otherwise carry over into the next
  // test of the same process.
  ~FilterConstantsTest() override { searchkit::DateUtils::resetCachedFormatters(); }

  // The device in `zone` with the clock at `localNow` there.
  void setDevice(const std::string& zone, const std::string& localNow, const std::string& locale = "en_US") {
    // Zone and locale are set before the cached formatters are dropped, so that the next formatter
    // the kit builds takes up the new settings rather than those of an earlier case.
    platform::Locale::setCurrentTimeZone(zone);
    platform::Locale::setCurrentIdentifier(locale);
    searchkit::DateUtils::resetCachedFormatters();
    // The clock text is read with the fixed en_US_POSIX locale, not the one just set, so 2020
    // stays a Gregorian year even on a device using the Buddhist calendar. If the text cannot be
    // read, the ASSERT leaves this helper alone; the calling test goes on.
    const auto at = platform::DateFormatter("yyyy-MM-dd HH:mm:ss", "en_US_POSIX", zone).date(localNow);
    ASSERT_TRUE(at) << localNow;
    clock->setMilliseconds(*at);
  }

  // Counts lines, not occurrences: a line holding the text twice adds one. The result is 0 when
  // nothing matches, which lets a test also show that a message has not been written yet.
  long linesHolding(const std::string& text) const {
    const auto lines = consoleLines();
    return std::count_if(lines.begin(), lines.end(),
                         [&text](const std::string& line) { return line.find(text) != std::string::npos; });
  }

  FilterTestBundle bundle{device.path() / "KeloSearchKit.framework"};
};

// Matching is exact in case and spacing. "All Days" is the one raw value with a space, so
// "AllDays" fails, while "Last7Days" passes and "Last 7 Days" fails. An empty text gives no kind
// rather than a default one.
TEST_F(FilterConstantsTest, DateKindsHaveTheirRawValuesExactly) {
  const std::vector<std::pair<std::string, std::optional<DateFilterType>>> cases = {
      {"All Days", DateFilterType::allDays},
      {"AllDays", std::nullopt},
      {"all days", std::nullopt},
      {"alldays", std::nullopt},
      {"Today", DateFilterType::today},
      {"Yesterday", DateFilterType::yesterDay},
      {"Last7Days", DateFilterType::last7Days},
      {"Last 7 Days", std::nullopt},
      {"ThisMonth", DateFilterType::thisMonth},
      {"ThisYear", DateFilterType::thisYear},
      {"SpecificDate", DateFilterType::specificDate},
      {"CustomRange", DateFilterType::customRange},
      {"customrange", std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& [text, kind] : cases) EXPECT_EQ(searchkit::dateFilterTypeFromRawValue(text), kind) << text;
  // Walks the kit's own list of kinds, so a kind added there without a matching case in the parser
  // fails here even if the table above is not extended.
  for (const auto kind : searchkit::allDateFilterTypes) {
    EXPECT_EQ(searchkit::dateFilterTypeFromRawValue(searchkit::rawValue(kind)), kind);
  }
}

TEST_F(FilterConstantsTest, DateKindsShowTheTableTextOrTheKitsOwn) {
  // Both texts differ from the built-in "All days" and "Custom range", so a match shows that the
  // test's string table was consulted.
  const std::vector<std::pair<DateFilterType, std::string>> pinned = {
      {DateFilterType::allDays, "Any day"}, {DateFilterType::customRange, "Pick dates"}};
  for (const auto& [kind, text] : pinned) EXPECT_EQ(searchkit::displayValue(kind), text);

  // This bundle has the same options but an empty string table, so each lookup has to fall back to
  // the built-in text.
  const FilterTestBundle empty(device.path() / "Empty.framework", FilterTestBundle::kOptionList, "");
  const std::vector<std::string> defaults = {"All days",   "Today",     "Yesterday",     "Last 7 days",
                                             "This month", "This year", "Specific date", "Custom range"};
  // The texts are paired with the kinds by position: index 3 must be last7Days to give "Last 7
  // days". Reordering allDateFilterTypes breaks this even when no text changes.
  for (std::size_t i = 0; i < defaults.size(); ++i) {
    EXPECT_EQ(searchkit::displayValue(searchkit::allDateFilterTypes[i]), defaults[i]);
  }
}

// A module keeps its choice in three layers: the default, the current default, which
// FilterVCHelper::getFilterSearchQuery overwrites when it commits, and the selection being edited.
// The constructor has to fill them from the one default pair, so "Every module" and "0" each turn
// up three times.
TEST_F(FilterConstantsTest, ModulesStartWithAllThreeLayersAlike) {
  const searchkit::DropDownFilterModule dropDown("Modules", "moduleId", {"Every module", "0"},
                                                 {"Every module", "Bots"},
                                                 {{"Every module", "0"}, {"Bots", "7"}});
  EXPECT_EQ(
      (std::vector<std::string>{dropDown.defaultSelectionValueName, dropDown.currentDefaultSelectionValueName,
                                dropDown.selectionValueName}),
      std::vector<std::string>(3, "Every module"));
  EXPECT_EQ((std::vector<std::string>{dropDown.defaultSelectionValueKey,
                                      dropDown.currentDefaultSelectionValuekey, dropDown.selectionValueKey}),
            std::vector<std::string>(3, "0"));
  EXPECT_EQ(dropDown.searchResults, dropDown.filtersBackUp);
  EXPECT_FALSE(dropDown.isExpanded);

  const searchkit::DropDownFilterModule bare("", "", {"", ""}, {}, {});
  // Joining the six texts makes one check of them, since the sum is empty just when each part is.
  EXPECT_EQ(bare.selectionValueName + bare.selectionValueKey + bare.defaultSelectionValueName +
                bare.defaultSelectionValueKey + bare.currentDefaultSelectionValueName +
                bare.currentDefaultSelectionValuekey,
            "");
  EXPECT_TRUE(bare.filtersBackUp.empty() && bare.searchResults.empty() &&
              bare.filterNameServerValuePairs.empty());

  const searchkit::CheckBoxFilterModule box("Flagged", "hasFlg");
  EXPECT_FALSE(box.defaultStatus || box.currentDefaultStatus || box.selectionStatus);

  const searchkit::EmptyFilterResultViewModel empty;
  EXPECT_EQ(empty.serviceName(), "");
  EXPECT_EQ(empty.filtersCount(), 0);
  EXPECT_FALSE(empty.filterSearchQuery.has_value());
  EXPECT_FALSE(empty.isMultiPortalService || empty.isMultiPortalSelected || empty.tempIsMultiPortalSelected ||
               empty.isFilterApplied);
}

TEST_F(FilterConstantsTest, TheDateModuleTakesTheMailServicesDateOptions) {
  const auto date = searchkit::DateDropDownFilterModule::createDateFilter();
  EXPECT_EQ(date->filterName, "When");
  EXPECT_EQ(date->fromDateServerKey, "fromdate");
  EXPECT_EQ(date->toDateServerKey, "todate");
  EXPECT_EQ(date->dateTypes, std::vector<DateFilterType>(searchkit::allDateFilterTypes.begin(),
                                                         searchkit::allDateFilterTypes.end()));
  for (const auto kind :
       {date->defaultSelection_DateType, date->currentDefaultSelection_DateType, date->selection_DateType}) {
    EXPECT_EQ(kind, DateFilterType::allDays);
  }
  // The all-days kind has no days of its own, so these are unset optionals rather than empty
  // texts.
  for (const auto& day :
       {date->defaultSelection_FromDateValueKey, date->defaultSelection_ToDateValueKey,
        date->currentDefaultSelection_FromDateValueKey, date->currentDefaultSelection_ToDateValueKey,
        date->selection_FromDateValueKey, date->selection_ToDateValueKey}) {
    EXPECT_FALSE(day.has_value());
  }
  // The options come from the test's list, which names three, while dateTypes above follows the
  // kit's full list of kinds. The map is keyed by the displayed text, so "Any day" from the string
  // table leads to the value "alldays"; changing a translation changes the key.
  EXPECT_EQ(date->filtersBackUp, (std::vector<std::string>{"Any day", "Today", "Pick dates"}));
  EXPECT_EQ(date->filterNameServerValuePairs,
            (searchkit::DropDownFilterModule::NamesToValues{
                {"Any day", "alldays"}, {"Today", "today"}, {"Pick dates", "customrange"}}));
}

// A module gets no options when its key is absent, its value is no array, or an element is no
// string: "mixed" loses its valid "a" along with the 3. A value without a text is shown as itself:
// "partly_a" is found as "Alpha", but "partly_b" is not, so that name is "b".
TEST_F(FilterConstantsTest, AModulesOptionsComeFromItsListInTheServicesEntry) {
  // Display keys are the module key, "_" and the value.
  const FilterTestBundle texts(device.path() / "Texts.framework", FilterTestBundle::kOptionList,
                               R"("partly_a" = "Alpha"; "equal_1" = "Same"; "equal_2" = "Same";)");
  const Dictionary entry = {{"notAList", "a"},
                            {"mixed", Array{"a", std::int64_t{3}}},
                            {"empty", Array{}},
                            {"partly", Array{"a", "b"}},
                            {"equal", Array{"1", "2"}}};
  struct Case {
    std::string key;
    // Keeps duplicates, so it can be longer than the map below: "equal" has two names but one map
    // entry, and both rows labelled "Same" look up the value "2".
    std::vector<std::string> names;
    std::map<std::string, std::string> values;
  };
  const std::vector<Case> cases = {
      {"absent", {}, {}},
      {"notAList", {}, {}},
      {"mixed", {}, {}},
      {"empty", {}, {}},
      {"partly", {"Alpha", "b"}, {{"Alpha", "a"}, {"b", "b"}}},
      // The later value wins the shared name.
      {"equal", {"Same", "Same"}, {{"Same", "2"}}},
  };
  for (const auto& c : cases) {
    const auto options = Values::loadPlistfile(entry, c.key, "ignored");
    EXPECT_EQ(options.names, c.names) << c.key;
    EXPECT_EQ(options.namesToValues, c.values) << c.key;
  }
}

// The text after the last separator is taken; a key without a separator comes back whole, and one
// ending in it gives an empty text. A request key that itself holds "_" cannot be got this way:
// "searchsdk_filter_ledgr_org_org_id" would give "id".
TEST_F(FilterConstantsTest, RequestKeysAreTheModuleKeysLastPart) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"searchsdk_filter_jabbro_moduleId", "moduleId"},
      {"searchsdk_filter_helpa_deptId", "deptId"},
      {"moduleId", "moduleId"},
      {"searchsdk_filter_", ""},
      {"", ""},
  };
  for (const auto& [key, last] : cases) EXPECT_EQ(searchkit::getLastSubString(key, "_"), last) << key;
}

TEST_F(FilterConstantsTest, ServiceEntriesMissingOrMistypedGiveNoOptionsLoggedOnce) {
  EXPECT_TRUE(Values::Jabbro::jabbroDataDictionary().has_value());
  // The second pass fails just as the first does but must add no line, so the counts of 1 below
  // show that a fault is reported once per service and not once per read.
  for (int read = 0; read < 2; ++read) {
    EXPECT_FALSE(Values::Lorra::LorraDataDictionary().has_value());
    EXPECT_FALSE(Values::Chartr::ChartrDataDictionary().has_value());
  }
  EXPECT_EQ(linesHolding("The filter option list has no dictionary for lorra"), 1);
  EXPECT_EQ(linesHolding("The filter option list has no dictionary for chartr"), 1);

  // From here the option list itself is absent. Each pass reaches it through several entry points,
  // yet a single line is expected in the end. Creating a date module still works: it starts at all
  // days with no option names, and the Jabbro panel comes out empty.
  const FilterTestBundle missing(device.path() / "Missing.framework", "");
  for (int read = 0; read < 2; ++read) {
    EXPECT_FALSE(Values::resourceFileDictionary().has_value());
    EXPECT_FALSE(Values::Quillo::quilloDataDictionary().has_value());
    const auto date = searchkit::DateDropDownFilterModule::createDateFilter();
    EXPECT_TRUE(date->filtersBackUp.empty());
    EXPECT_EQ(date->selection_DateType, DateFilterType::allDays);
    EXPECT_TRUE(searchkit::JabbroFilterResultViewModal::createJabbroFilterData().empty());
  }
  EXPECT_EQ(linesHolding("FilterProperties.plist is missing or unreadable"), 1);
}

TEST_F(FilterConstantsTest, TheShippedListHasEveryServiceLedByItsFirstOptions) {
  // Without a test bundle the kit reads its own shipped resources. Both resets come before the
  // first lookup, so that options and texts already read from the test bundle are not used again.
  searchkit::KeloSearchKit::setFrameworkBundle(std::nullopt);
  Values::reset();
  searchkit::I18NUtil::reset();
  // Pairs each service's entry function with the lists to look into and the text expected first in
  // each. An empty list, as for Lorra, checks just that the service has a dictionary.
  const std::vector<
      std::pair<FilterConstants::Values::Entry (*)(), std::vector<std::pair<std::string, std::string>>>>
      services = {
          {Values::Quillo::quilloDataDictionary, {{"searchsdk_filter_daterange", "All days"}}},
          {Values::Jabbro::jabbroDataDictionary, {{"searchsdk_filter_jabbro_moduleId", "All Modules"}}},
          {Values::Tribo::triboDataDictionary, {{"searchsdk_filter_tribo_searchin", "All Modules"}}},
          {Values::Rereverov::rereverovDataDictionary,
           {{"searchsdk_filter_rereverov_module_rereverov_id", "All Modules"}}},
          {Values::Ledgr::ledgrDataDictionary,
           {{"searchsdk_filter_ledgr_org_org_id", "All Organizations"},
            {"searchsdk_filter_ledgr_module_searchin", "All Modules"}}},
          {Values::Billr::billrDataDictionary,
           {{"searchsdk_filter_billr_org_org_id", "All Organizations"},
            {"searchsdk_filter_billr_module_searchin", "All Modules"}}},
          {Values::Scribo::scriboDataDictionary,
           {{"searchsdk_filter_scribo_ownerType", "All Files"},
            {"searchsdk_filter_scribo_searchin", "All Types"}}},
          {Values::Salix::SalixDataDictionary, {{"searchsdk_filter_salix_moduleName", "All Modules"}}},
          {Values::Helpa::HelpaDataDictionary, {{"searchsdk_filter_helpa_moduleId", "All Modules"}}},
          {Values::Lorra::LorraDataDictionary, {}},
          {Values::HelpPages::HelpPagesDataDictionary,
           {{"searchsdk_filter_helpPage_cI", "All Applications"}}},
          {Values::Staffa::StaffaDataDictionary, {{"searchsdk_filter_staffa_deptName", "All Departments"}}},
          {Values::Buildr::BuildrDataDictionary, {{"searchsdk_filter_buildr_appsType", "All applications"}}},
          {Values::Chartr::ChartrDataDictionary, {{"searchsdk_filter_chartr_searchin", "Dashboard"}}},
          {Values::Blastr::blastrDataDictionary,
           {{"searchsdk_filter_blastr_module_moduleID", "All Modules"}}},
          {Values::Vaulto::vaultoDataDictionary, {{"searchsdk_filter_vaulto_filetype", "All Types"}}},
      };
  for (const auto& [entry, firsts] : services) {
    // This ASSERT and the one on the names stop the test before the dereference and front() below,
    // which need a present entry and a non-empty list.
    ASSERT_TRUE(entry().has_value());
    for (const auto& [key, first] : firsts) {
      const auto options = Values::loadPlistfile(*entry(), key, "");
      ASSERT_FALSE(options.names.empty()) << key;
      EXPECT_EQ(options.names.front(), first) << key;
    }
  }
  // "All Modules" has to carry "0", the value Jabbro's default filters send as moduleId. If the
  // name were missing, at() would throw and fail the test.
  EXPECT_EQ(
      Values::loadPlistfile(*Values::Jabbro::jabbroDataDictionary(), "searchsdk_filter_jabbro_moduleId", "")
          .namesToValues.at("All Modules"),
      "0");
  // Eight options, as many as the built-in date texts, whereas the test's own list offers three.
  EXPECT_EQ(Values::loadPlistfile(*Values::Quillo::quilloDataDictionary(), "searchsdk_filter_daterange", "")
                .names.size(),
            8U);
}

// Relative kinds are worked out afresh from the clock and ignore the stored days. "last7days" on
// 5-3-2020 goes back seven days over the leap day to 27-2-2020 and ends today, so it touches eight
// calendar days. "thismonth" and "thisyear" end today too, not at the period's end. "customdate"
// and "specificdate" hand back the two stored days unchanged.
TEST_F(FilterConstantsTest, StoredDateKindsGiveTheirDatesOnTheDayOfTheRestore) {
  struct Case {
    std::string zone;
    // Wall time in `zone`. Some cases lie minutes from midnight, where a day taken in UTC would be
    // wrong: 23:50 on 29-2-2024 in Los Angeles is already 1-3-2024 in UTC.
    std::string now;
    std::string kind;
    std::pair<std::string, std::string> dates;
  };
  const std::vector<Case> cases = {
      {"Europe/Berlin", "2020-03-05 12:00:00", "alldays", {"", ""}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "today", {"5-3-2020", "5-3-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "yesterday", {"4-3-2020", "4-3-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "last7days", {"27-2-2020", "5-3-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "thismonth", {"1-3-2020", "5-3-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "thisyear", {"1-1-2020", "5-3-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "customdate", {"1-2-2020", "9-2-2020"}},
      {"Europe/Berlin", "2020-03-05 12:00:00", "specificdate", {"1-2-2020", "9-2-2020"}},
      // A month's first day, the day after a leap day.
      {"UTC", "2020-03-01 00:10:00", "yesterday", {"29-2-2020", "29-2-2020"}},
      {"UTC", "2020-03-01 00:10:00", "thismonth", {"1-3-2020", "1-3-2020"}},
      {"America/Los_Angeles", "2024-02-29 23:50:00", "last7days", {"22-2-2024", "29-2-2024"}},
      {"America/Los_Angeles", "2024-02-29 23:50:00", "thismonth", {"1-2-2024", "29-2-2024"}},
      // The days the clocks go forward and back.
      {"Europe/Berlin", "2020-03-29 23:30:00", "yesterday", {"28-3-2020", "28-3-2020"}},
      {"Europe/Berlin", "2020-03-29 00:30:00", "last7days", {"22-3-2020", "29-3-2020"}},
      {"America/New_York", "2020-11-01 23:59:00", "thismonth", {"1-11-2020", "1-11-2020"}},
      {"America/New_York", "2020-11-08 00:00:00", "last7days", {"1-11-2020", "8-11-2020"}},
  };
  for (const auto& c : cases) {
    setDevice(c.zone, c.now);
    // The same stored days go in each time, so a relative kind that merely passed them through
    // would show up as 1-2-2020.
    EXPECT_EQ(DateModule::GetFromDateAndToDate(c.kind, "1-2-2020", "9-2-2020"), c.dates)
        << c.zone << " " << c.now << " " << c.kind;
  }
}

TEST_F(FilterConstantsTest, StoredDatesAreGregorianWhateverTheUsersCalendar) {
  // The Buddhist calendar counts 2020 as 2563, so a formatter that followed the user's locale
  // would give "27-2-2563" for the first range.
  setDevice("Asia/Bangkok", "2020-03-05 12:00:00", "th_TH@calendar=buddhist");
  EXPECT_EQ(DateModule::GetFromDateAndToDate("last7days", "", ""), Dates("27-2-2020", "5-3-2020"));
  EXPECT_EQ(DateModule::GetFromDateAndToDate("thisyear", "", ""), Dates("1-1-2020", "5-3-2020"));
}

// Stored kinds have a vocabulary of their own. The custom range is "CustomRange" as a raw value,
// "customrange" in the option list and "customdate" when stored, so the first two are unknown to
// these functions. An unknown kind yields two empty dates, even though stored days were passed in.
TEST_F(FilterConstantsTest, UnknownStoredDateKindsAreLogged) {
  for (const std::string kind : {"customrange", "Today", ""}) {
    EXPECT_EQ(DateModule::GetFromDateAndToDate(kind, "1-2-2020", "9-2-2020"), Dates("", "")) << kind;
  }
  // Unlike the faults of the option list, each unknown kind is logged anew, hence one line for
  // each of the three.
  EXPECT_EQ(linesHolding("Saved Date Filter Not Properly Converted into Date Values"), 3);

  const std::vector<std::pair<std::string, DateFilterType>> kinds = {
      {"alldays", DateFilterType::allDays},           {"today", DateFilterType::today},
      {"yesterday", DateFilterType::yesterDay},       {"last7days", DateFilterType::last7Days},
      {"thismonth", DateFilterType::thisMonth},       {"thisyear", DateFilterType::thisYear},
      {"specificdate", DateFilterType::specificDate}, {"customdate", DateFilterType::customRange}};
  for (const auto& [stored, kind] : kinds)
    EXPECT_EQ(DateModule::GetSaveSearchDateFilterDisplayValue(stored), kind);
  // Checked at zero first, so the single line afterwards must come from "CustomRange". The log is
  // what tells that fallback from a genuine "alldays", since both return allDays.
  EXPECT_EQ(linesHolding("Date Filter is Not Properly Saved in Data base"), 0);
  EXPECT_EQ(DateModule::GetSaveSearchDateFilterDisplayValue("CustomRange"), DateFilterType::allDays);
  EXPECT_EQ(linesHolding("Date Filter is Not Properly Saved in Data base"), 1);
}

}  // namespace
}  // namespace searchkittest
