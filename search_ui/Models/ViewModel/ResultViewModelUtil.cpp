/*
 * Converts the search client's results into row and section view models and keeps the sections in
 * SearchResultsViewModel::serviceMultiPortalSections, keyed by service name and then by portal
 * set. One table describes how a service's rows and section are made and what a further page's
 * metadata does. A first page goes through storeServiceResultViewModel, which makes the rows and
 * files a new section. Later pages go through appendNextPage, which finds that section, makes more
 * rows, folds in the metadata and extends the section in place, so a first page has to be stored
 * before a further one has any effect.
 */
#include "search_ui/Models/ViewModel/ResultViewModelUtil.h"

#include <algorithm>
#include <functional>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/MetaData/BillrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/BlastrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/HelpPageResultsMetaData.h"
#include "search_client/Model/Search/MetaData/JabbroResultsMetaData.h"
#include "search_client/Model/Search/MetaData/LedgrResultsMetaData.h"
#include "search_client/Model/Search/MetaData/RereverovResultsMetaData.h"
#include "search_client/Model/Search/MetaData/SalixResultsMetaData.h"
#include "search_client/Model/Search/MetaData/TriboResultsMetaData.h"
#include "search_client/Model/Search/Results/MultiPortalSearchResults.h"
#include "search_ui/Models/ViewModel/BillrResultViewModal.h"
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
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/DictionaryMerge.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using searchclient::SearchResult;
using searchclient::SearchResultsMetaData;
using Services = searchclient::KSClientServiceNameConstants;
using State = SearchResultsViewModel;
using Rows = ResultViewModelUtil::Rows;

// A full page; a shorter one is the section's last.
constexpr std::size_t kPageSize = 25;

// The row of one result; none when the result, or metadata the row must keep, is of another class.
using RowMaker = std::function<std::shared_ptr<ResultViewModel>(const std::shared_ptr<SearchResult>&,
                                                                const std::shared_ptr<SearchResultsMetaData>&)>;
using SectionMaker = std::function<std::shared_ptr<ServiceResultViewModel>(
    const std::string& searchQuery, Rows rows, bool hasMoreResults, std::shared_ptr<SearchResultsMetaData>)>;

// What a further page's metadata does to the stored section.
enum class MetaDataUpdate { none, mergeChats, mergeModules, unsupported };

// One service's entry in the table. The makers are type-erased, so entries with different row,
// result and section classes fit in one vector; another service is supported by adding an entry,
// not a branch in the methods below.
struct ServiceConversion {
  const char* key;
  RowMaker row;
  SectionMaker section;
  MetaDataUpdate update;
};

// Makes the RowMaker of a service whose rows need no metadata. The cast shares ownership of the
// result instead of copying it, and a null result or one of another class gives a null row.
template <class Row, class Result>
RowMaker rowOf() {
  return [](const std::shared_ptr<SearchResult>& result,
            const std::shared_ptr<SearchResultsMetaData>&) -> std::shared_ptr<ResultViewModel> {
    auto typed = std::dynamic_pointer_cast<const Result>(result);
    return typed ? std::make_shared<Row>(std::move(typed)) : nullptr;
  };
}

// `kKept`: the row keeps the page's metadata, which must then be of the service's class; else the
// row is only shown it.
template <class Row, class Result, class MetaData, bool kKept = true>
RowMaker rowWithMetaDataOf() {
  return [](const std::shared_ptr<SearchResult>& result,
            const std::shared_ptr<SearchResultsMetaData>& metaData) -> std::shared_ptr<ResultViewModel> {
    auto typed = std::dynamic_pointer_cast<const Result>(result);
    // Null when the page has no metadata or has metadata of another class; with kKept false that
    // null is passed on to the row's constructor, which must accept it.
    auto typedMetaData = std::dynamic_pointer_cast<const MetaData>(metaData);
    // For example, a JabbroResult without JabbroResultsMetaData gives no row, while a
    // RereverovResult without its metadata still gives one.
    if (!typed || (kKept && !typedMetaData)) return nullptr;
    return std::make_shared<Row>(std::move(typed), std::move(typedMetaData));
  };
}

// Adapts the constructor of a section class to the common SectionMaker signature, so the table can
// hold the makers side by side.
template <class Section>
SectionMaker sectionOf() {
  return [](const std::string& searchQuery, Rows rows, bool hasMoreResults,
            std::shared_ptr<SearchResultsMetaData> metaData) -> std::shared_ptr<ServiceResultViewModel> {
    return std::make_shared<Section>(searchQuery, std::move(rows), hasMoreResults, std::move(metaData));
  };
}

// In the order the keys are compared.
const std::vector<ServiceConversion>& conversions() {
  using namespace searchclient;
  // Built on the first call and constant afterwards, which is why conversionFor may hand out
  // pointers into it.
  static const std::vector<ServiceConversion> table{
      {Services::Jabbro, rowWithMetaDataOf<JabbroResultViewModel, JabbroResult, JabbroResultsMetaData>(),
       sectionOf<ChatResultsViewModel>(), MetaDataUpdate::mergeChats},
      {Services::Quillo, rowOf<QuilloResultViewModel, QuilloResult>(), sectionOf<QuilloResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Documents, rowOf<DocResultViewModel, ScriboResult>(), sectionOf<ScriboResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Staffa, rowOf<StaffaResultViewModel, StaffaResult>(), sectionOf<StaffaResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Rolla, rowOf<ContactResultViewModel, RollaResult>(), sectionOf<RollaResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Tribo, rowWithMetaDataOf<TriboResultViewModel, TriboResult, TriboResultsMetaData>(),
       sectionOf<TriboResultsViewModel>(), MetaDataUpdate::none},
      {Services::Salix, rowWithMetaDataOf<SalixResultViewModel, SalixResult, SalixResultsMetaData>(),
       sectionOf<SalixResultsViewModel>(), MetaDataUpdate::mergeModules},
      {Services::Helpa, rowOf<HelpaResultViewModel, HelpaResult>(), sectionOf<HelpaResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Lorra, rowOf<LorraResultViewModel, LorraResult>(), sectionOf<LorraResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::HelpPages,
       rowWithMetaDataOf<HelpPagesResultViewModel, HelpPagesResult, HelpPageResultsMetaData>(),
       sectionOf<HelpPagesResultsViewModel>(), MetaDataUpdate::none},
      {Services::Buildr, rowOf<BuildrResultViewModal, BuildrResult>(), sectionOf<BuildrResultsViewModel>(),
       MetaDataUpdate::unsupported},
      {Services::Chartr, rowOf<ChartrResultViewModal, ChartrResult>(), sectionOf<ChartrResultsViewModel>(),
       MetaDataUpdate::none},
      {Services::Rereverov,
       rowWithMetaDataOf<RereverovResultViewModal, RereverovResult, RereverovResultsMetaData, false>(),
       sectionOf<RereverovResultsViewModel>(), MetaDataUpdate::unsupported},
      {Services::Blastr, rowWithMetaDataOf<BlastrResultViewModal, BlastrResult, BlastrResultsMetaData>(),
       sectionOf<BlastrResultsViewModel>(), MetaDataUpdate::unsupported},
      {Services::Ledgr, rowWithMetaDataOf<LedgrResultViewModal, LedgrResult, LedgrResultsMetaData>(),
       sectionOf<LedgrResultsViewModel>(), MetaDataUpdate::unsupported},
      {Services::Billr, rowWithMetaDataOf<BillrResultViewModal, BillrResult, BillrResultsMetaData>(),
       sectionOf<BillrResultsViewModel>(), MetaDataUpdate::unsupported},
      {Services::Vaulto, rowOf<VaultoResultViewModal, VaultoResult>(), sectionOf<VaultoResultsViewModel>(),
       MetaDataUpdate::unsupported},
  };
  return table;
}

// Compares the text of the keys one after another. The result is null for a service that is not in
// the table, so callers must test it before use.
const ServiceConversion* conversionFor(const std::string& serviceName) {
  const auto& table = conversions();
  const auto found = std::find_if(table.begin(), table.end(),
                                  [&serviceName](const ServiceConversion& entry) { return serviceName == entry.key; });
  return found == table.end() ? nullptr : &*found;
}

void warnUnsupported(const std::string& serviceName) {
  SearchKitLogger::warningLog("Service not supported: " + serviceName);
}

// Merges the new page's dictionary into the stored metadata object, so that every row holding
// that object sees it; a section without such metadata takes the new one.
template <class MetaData, class Dictionary>
void mergeInto(platform::ui::IndexPath portalSet, const std::string& serviceName,
               const std::shared_ptr<SearchResultsMetaData>& metadata,
               const Dictionary& (MetaData::*dictionary)() const, void (MetaData::*setDictionary)(Dictionary)) {
  // Metadata that is null or of another class changes nothing.
  const auto incoming = std::dynamic_pointer_cast<MetaData>(metadata);
  if (!incoming) return;
  const auto entry = ResultViewModelUtil::storedEntry(serviceName, portalSet);
  if (!entry || !entry->serviceSections) return;
  auto& section = *entry->serviceSections;
  const auto stored = std::dynamic_pointer_cast<MetaData>(section.searchResultsMetaData());
  if (!stored) {
    // The section gets the same object, not a copy, so a later merge changes it for whoever else
    // holds it too.
    section.setSearchResultsMetaData(metadata);
    return;
  }
  // This is a copy, because the getter gives a const reference. The new entries are merged into
  // the copy, which is then set back on the same stored object, so pointers to that object stay
  // good.
  auto merged = ((*stored).*dictionary)();
  merge(merged, ((*incoming).*dictionary)());
  ((*stored).*setDictionary)(std::move(merged));
}

}  // namespace

// Looks the service up once and runs its row maker over the results. Because failed conversions
// are skipped, the answer can be shorter than `results`, and positions in the two need not match.
Rows ResultViewModelUtil::getViewModelsForSearchResults(const Results& results, const std::string& serviceName,
                                                        const std::shared_ptr<SearchResultsMetaData>& metaData) {
  const auto* conversion = conversionFor(serviceName);
  if (!conversion) {
    warnUnsupported(serviceName);
    return {};
  }
  Rows rows;
  rows.reserve(results.size());
  for (const auto& result : results) {
    if (auto row = conversion->row(result, metaData)) {
      rows.push_back(std::move(row));
    } else {
      warnUnsupported(serviceName);
    }
  }
  return rows;
}

// Builds the rows, then files them in a new section. For a service without a conversion the
// warning comes from making the rows and the debug line from here.
void ResultViewModelUtil::storeServiceResultViewModel(platform::ui::IndexPath portalSet,
                                                      platform::ui::IndexPath portalIndexPath,
                                                      const std::string& service, const std::string& searchText,
                                                      const Results& results, bool hasMoreResult,
                                                      const std::shared_ptr<SearchResultsMetaData>& resultMetaData) {
  auto rows = getViewModelsForSearchResults(results, service, resultMetaData);
  // operator[] adds the service's map when it is missing, and this happens before the conversion
  // is tested, which is how an unknown service ends up with an empty one.
  auto& portals = State::serviceMultiPortalSections[service];
  const auto* conversion = conversionFor(service);
  if (!conversion) {
    SearchKitLogger::debugLog("UnKnown Service Came in Search Results respose");
    return;
  }
  auto section = conversion->section(searchText, std::move(rows), hasMoreResult, resultMetaData);
  // A new entry object is stored each time; code still holding the earlier entry keeps the old
  // section and does not see the new rows.
  portals.insert_or_assign(portalSet, std::make_shared<MultiPortalResultViewModel>(portalIndexPath, std::move(section)));
}

// Only Jabbro and Salix merge anything. mergeInto deduces the metadata class and dictionary type
// from the getter and setter passed to it, so the two must belong to one class and agree on the
// type.
void ResultViewModelUtil::updateResultsMetaDataFor(platform::ui::IndexPath portalSet, const std::string& serviceName,
                                                   const std::shared_ptr<SearchResultsMetaData>& metadata) {
  const auto* conversion = conversionFor(serviceName);
  // An unknown service has no entry to read, so it is treated like a listed one marked
  // unsupported: a warning and no change.
  switch (conversion ? conversion->update : MetaDataUpdate::unsupported) {
    case MetaDataUpdate::none:
      return;
    case MetaDataUpdate::mergeChats:
      return mergeInto(portalSet, serviceName, metadata, &searchclient::JabbroResultsMetaData::ChatIDVSMetaDict,
                       &searchclient::JabbroResultsMetaData::setChatIDVSMetaDict);
    case MetaDataUpdate::mergeModules:
      return mergeInto(portalSet, serviceName, metadata, &searchclient::SalixResultsMetaData::modulesMetaData,
                       &searchclient::SalixResultsMetaData::setModulesMetaData);
    case MetaDataUpdate::unsupported:
      return warnUnsupported(serviceName);
  }
}

// Goes through the pages of the reply and takes the one whose key equals `portal`; map keys are
// unique, so at most one matches. Rows already shown keep their positions, since new ones go at
// the end.
void ResultViewModelUtil::appendNextPage(const std::string& serviceName, platform::ui::IndexPath portal,
                                         const PortalPages& pages) {
  for (const auto& [portalSet, page] : pages) {
    if (portalSet != portal) {
      SearchKitLogger::debugLog("A further page of another portal of " + serviceName + " is not shown");
      continue;
    }
    const auto entry = storedEntry(serviceName, portal);
    // A null page, or a portal with no stored section, is passed over without a log line and
    // without creating anything.
    if (!page || !entry || !entry->serviceSections) continue;
    // The rows are made with the page's own metadata, so making them does not depend on the merge
    // that follows.
    auto rows = getViewModelsForSearchResults(page->results(), serviceName, page->metaData());
    // For a service marked unsupported this only logs a warning; its new rows are still appended
    // below.
    updateResultsMetaDataFor(portalSet, serviceName, page->metaData());
    auto& section = *entry->serviceSections;
    auto& shown = section.searchResults();
    shown.insert(shown.end(), std::make_move_iterator(rows.begin()), std::make_move_iterator(rows.end()));
    // Counts the results received, not the rows made: with 25 results of which 2 could not be
    // converted, 23 rows are added and the flag stays as it was, while 24 results clear it. An
    // empty page clears it too. This method never sets the flag to true.
    if (page->results().size() < kPageSize) section.setHasMoreResults(false);
  }
}

// Uses find at both levels, so asking for an entry never adds one to the shared state. Null covers
// both a service with no map and a map without that portal set, such as the empty map left for an
// unknown service.
std::shared_ptr<MultiPortalResultViewModel> ResultViewModelUtil::storedEntry(const std::string& serviceName,
                                                                             platform::ui::IndexPath portalSet) {
  const auto& sections = State::serviceMultiPortalSections;
  const auto service = sections.find(serviceName);
  if (service == sections.end()) return nullptr;
  const auto entry = service->second.find(portalSet);
  return entry == service->second.end() ? nullptr : entry->second;
}

}  // namespace searchkit
