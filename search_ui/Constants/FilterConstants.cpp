/*
 * Serves the fixed data behind the search filters. The option list is read from the kit's property
 * list into one process-wide cache, from which each service's entry is taken on first request;
 * loadPlistfile() then turns one module of such an entry into display names and values. One mutex
 * guards the list and the entries, and callers receive references into the cache. The date
 * functions at the end are separate from it: they translate between stored date kinds, their
 * enumerators and actual dates.
 */
#include "search_ui/Constants/FilterConstants.h"

#include <array>
#include <mutex>
#include <string_view>
#include <utility>

#include "platform/foundation/PropertyList.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Utils/DateUtils.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using Dictionary = platform::PropertyValue::Dictionary;

// The option list and the service entries taken from it, each read once. Entries are kept in a
// map, whose elements stay where they are, so the references handed out stay valid until a reset.
struct OptionListCache {
  // Guards both members below. It is not recursive, so code that holds it must call optionList()
  // and not resourceFileDictionary(), which locks again.
  std::mutex mutex;
  // The outer optional tells whether a read was tried, the inner one whether it gave a dictionary.
  // A failed read is thus remembered and neither repeated nor logged again.
  std::optional<std::optional<Dictionary>> list;
  std::map<std::string, std::optional<Dictionary>> services;
};

// Created on first use, so no order of static initialisation between source files matters.
OptionListCache& optionListCache() {
  static OptionListCache cache;
  return cache;
}

// A missing path, an unreadable file and a top level that is not a dictionary end the same way:
// one error line and no list.
std::optional<Dictionary> readOptionList() {
  const auto path = KeloSearchKit::frameworkBundle().pathForResource("FilterProperties", "plist");
  const auto list = path ? platform::PropertyList::readFile(*path) : std::nullopt;
  if (list && list->dictionaryValue()) return *list->dictionaryValue();
  SearchKitLogger::errorLog("The filter option list FilterProperties.plist is missing or unreadable");
  return std::nullopt;
}

// Held under the cache's lock.
const std::optional<Dictionary>& optionList(OptionListCache& cache) {
  // Assigning the result, even an empty one, fills the outer optional, which is what stops the
  // next call from reading again.
  if (!cache.list) cache.list = readOptionList();
  return *cache.list;
}

// Looks in the cache first and builds the entry from the whole list on a miss. The lock is held
// throughout, so two threads asking for the same service cannot both build and log it.
const std::optional<Dictionary>& serviceEntry(const std::string& service) {
  auto& cache = optionListCache();
  std::lock_guard lock(cache.mutex);
  const auto known = cache.services.find(service);
  if (known != cache.services.end()) return known->second;
  std::optional<Dictionary> entry;
  // When the list itself is absent, nothing is logged for the service, since the failed read has
  // already been reported.
  if (const auto& list = optionList(cache)) {
    const auto found = list->find(service);
    if (found != list->end() && found->second.dictionaryValue()) {
      entry = *found->second.dictionaryValue();
    } else {
      SearchKitLogger::errorLog("The filter option list has no dictionary for " + service);
    }
  }
  // The empty result is stored as well, so a service without a dictionary is logged once and then
  // answered from the map.
  return cache.services.emplace(service, std::move(entry)).first->second;
}

}  // namespace

const std::optional<Dictionary>& FilterConstants::Values::resourceFileDictionary() {
  auto& cache = optionListCache();
  std::lock_guard lock(cache.mutex);
  return optionList(cache);
}

// Works on the dictionary it is given and does not touch the cache. A module key
// "searchsdk_filter_sort" with the value "sorttime" asks for the text
// "searchsdk_filter_sort_sorttime" and shows "sorttime" if the table has none.
FilterConstants::OptionList FilterConstants::Values::loadPlistfile(const ServiceDictionary& dataDictionary,
                                                                   const std::string& withModulei18Nkey,
                                                                   const std::string& /*defaulti18NName*/) {
  const auto found = dataDictionary.find(withModulei18Nkey);
  if (found == dataDictionary.end()) return {};
  const auto* values = found->second.arrayValue();
  if (!values) return {};
  OptionList options;
  for (const auto& value : *values) {
    const auto* text = value.stringValue();
    // A list with anything but texts is not a list of options.
    if (!text) return {};
    auto name = I18NUtil::localised(withModulei18Nkey + "_" + *text, *text);
    // Must come before the push below, which moves the name away. Two values with an equal name
    // leave two entries in names but one in the map.
    options.namesToValues[name] = *text;
    options.names.push_back(std::move(name));
  }
  return options;
}

// Destroys the dictionaries that earlier calls returned by reference, so no caller may still be
// using one.
void FilterConstants::Values::reset() {
  auto& cache = optionListCache();
  std::lock_guard lock(cache.mutex);
  // Clears the outer optional, so the next request reads the file again.
  cache.list.reset();
  cache.services.clear();
}

FilterConstants::Values::Entry FilterConstants::Values::Quillo::quilloDataDictionary() {
  return serviceEntry("quillo");
}
FilterConstants::Values::Entry FilterConstants::Values::Jabbro::jabbroDataDictionary() {
  return serviceEntry("jabbro");
}
FilterConstants::Values::Entry FilterConstants::Values::Tribo::triboDataDictionary() {
  return serviceEntry("tribo");
}
FilterConstants::Values::Entry FilterConstants::Values::Rereverov::rereverovDataDictionary() {
  return serviceEntry("rereverov");
}
FilterConstants::Values::Entry FilterConstants::Values::Ledgr::ledgrDataDictionary() {
  return serviceEntry("ledgr");
}
FilterConstants::Values::Entry FilterConstants::Values::Billr::billrDataDictionary() {
  return serviceEntry("billr");
}
FilterConstants::Values::Entry FilterConstants::Values::Scribo::scriboDataDictionary() {
  return serviceEntry("scribo");
}
FilterConstants::Values::Entry FilterConstants::Values::Salix::SalixDataDictionary() {
  return serviceEntry("salix");
}
FilterConstants::Values::Entry FilterConstants::Values::Helpa::HelpaDataDictionary() {
  return serviceEntry("helpa");
}
FilterConstants::Values::Entry FilterConstants::Values::Lorra::LorraDataDictionary() {
  return serviceEntry("lorra");
}
FilterConstants::Values::Entry FilterConstants::Values::HelpPages::HelpPagesDataDictionary() {
  // The key in the list is the singular "helpPage" with a capital P, and the lookup is exact.
  return serviceEntry("helpPage");
}
FilterConstants::Values::Entry FilterConstants::Values::Staffa::StaffaDataDictionary() {
  return serviceEntry("staffa");
}
FilterConstants::Values::Entry FilterConstants::Values::Buildr::BuildrDataDictionary() {
  return serviceEntry("buildr");
}
FilterConstants::Values::Entry FilterConstants::Values::Chartr::ChartrDataDictionary() {
  return serviceEntry("chartr");
}
FilterConstants::Values::Entry FilterConstants::Values::Blastr::blastrDataDictionary() {
  return serviceEntry("blastr");
}
FilterConstants::Values::Entry FilterConstants::Values::Vaulto::vaultoDataDictionary() {
  return serviceEntry("vaulto");
}

std::pair<std::string, std::string> FilterConstants::SaveSearch::DateModule::GetFromDateAndToDate(
    const std::string& forSaveSearch, const std::string& dbstoredFromValue,
    const std::string& dbStoredToValue) {
  if (forSaveSearch == "alldays") return {"", ""};
  if (forSaveSearch == "today") return {DateUtils::today(), DateUtils::today()};
  if (forSaveSearch == "yesterday") return {DateUtils::yesterday(), DateUtils::yesterday()};
  if (forSaveSearch == "last7days") return {DateUtils::last7thday(), DateUtils::today()};
  // The range runs from the first day up to today, not to the end of the month: on 15 March it is
  // 1 March to 15 March.
  if (forSaveSearch == "thismonth") return {DateUtils::thisMonthFirstDay(), DateUtils::today()};
  if (forSaveSearch == "thisyear") return {DateUtils::thisYearFirstDay(), DateUtils::today()};
  // These two kinds cannot be worked out from the current day, so the dates saved with the search
  // are passed through unchanged and unchecked.
  if (forSaveSearch == "specificdate" || forSaveSearch == "customdate")
    return {dbstoredFromValue, dbStoredToValue};
  // An unknown kind yields the same empty pair as "alldays", so the log line is the one sign of
  // the difference.
  SearchKitLogger::debugLog("Saved Date Filter Not Properly Converted into Date Values");
  return {"", ""};
}

namespace {

// Each date kind and the name a saved search stores it under.
constexpr std::array<std::pair<std::string_view, DateFilterType>, 8> kStoredDateKinds = {{
    {"alldays", DateFilterType::allDays},
    {"today", DateFilterType::today},
    {"yesterday", DateFilterType::yesterDay},
    {"last7days", DateFilterType::last7Days},
    {"thismonth", DateFilterType::thisMonth},
    {"thisyear", DateFilterType::thisYear},
    {"specificdate", DateFilterType::specificDate},
    {"customdate", DateFilterType::customRange},
}};

}  // namespace

DateFilterType FilterConstants::SaveSearch::DateModule::GetSaveSearchDateFilterDisplayValue(
    const std::string& for_) {
  // The same table serves both directions, so a new kind is added in one place;
  // GetFromDateAndToDate() needs its own branch for it.
  for (const auto& [stored, kind] : kStoredDateKinds) {
    if (stored == for_) return kind;
  }
  SearchKitLogger::errorLog("Date Filter is Not Properly Saved in Data base");
  return DateFilterType::allDays;
}

std::string FilterConstants::SaveSearch::DateModule::storedKind(DateFilterType kind) {
  for (const auto& [stored, each] : kStoredDateKinds) {
    // The enumerator customRange is stored as "customdate", so the stored name cannot be formed
    // from the enumerator's name.
    if (each == kind) return std::string(stored);
  }
  // Reached for a kind that the table does not list; the caller then gets an empty name and
  // nothing is logged.
  return {};
}

}  // namespace searchkit
