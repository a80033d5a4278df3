#include "search_ui/Filters/FilterVCHelper.h"

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::FetchRequest;
using platform::objectstore::Predicate;
using Services = searchclient::KSClientServiceNameConstants;

constexpr const char* kDisplayOrder = "display_order";

// The current user's rows of the entity that also match `narrowing`, ordered by `sortKey`.
template <class Entity>
FilterVCHelper::Rows<Entity> fetchUserRows(const char* sortKey, std::optional<Predicate> narrowing = std::nullopt) {
  const auto kit = KeloSearchKit::sharedInstance();
  const auto account = KeloSearchKit::kuidNumber(kit->getCurrentUserKUID());
  const auto stack = kit->coreDataStack();
  if (!account || !stack) return std::nullopt;
  auto predicate = Predicate::equal("account_kuid", *account);
  if (narrowing) predicate = Predicate::allOf({std::move(predicate), std::move(*narrowing)});
  FetchRequest request{Entity::kEntityName, std::move(predicate), {{sortKey, true}}};
  const auto rows = stack->context()->fetch(request);
  if (!rows) {
    SearchKitLogger::errorLog("Error while fetching data from core data");
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Entity>> typed;
  typed.reserve(rows->size());
  for (const auto& row : *rows) {
    if (auto entity = std::dynamic_pointer_cast<Entity>(row)) typed.push_back(std::move(entity));
  }
  return typed;
}

}  // namespace

FilterVCHelper::Rows<QuilloAccounts> FilterVCHelper::fetchQuilloAccounts() {
  return fetchUserRows<QuilloAccounts>(kDisplayOrder);
}

FilterVCHelper::Rows<TriboPortals> FilterVCHelper::fetchTriboPortals() {
  return fetchUserRows<TriboPortals>(kDisplayOrder);
}

FilterVCHelper::Rows<HelpaPortals> FilterVCHelper::fetchHelpaPortals() {
  return fetchUserRows<HelpaPortals>(kDisplayOrder);
}

FilterVCHelper::Rows<RereverovOrgs> FilterVCHelper::fetchRereverovOrgs() {
  return fetchUserRows<RereverovOrgs>(kDisplayOrder);
}

FilterVCHelper::Rows<LedgrOrgs> FilterVCHelper::fetchLedgrOrgs() { return fetchUserRows<LedgrOrgs>(kDisplayOrder); }

FilterVCHelper::Rows<BillrOrgs> FilterVCHelper::fetchBillrOrgs() { return fetchUserRows<BillrOrgs>(kDisplayOrder); }

FilterVCHelper::Rows<BlastrModules> FilterVCHelper::fetchBlastrModules() {
  return fetchUserRows<BlastrModules>("module_id");
}

FilterVCHelper::Rows<UserLorras> FilterVCHelper::fetchLorraPortals(std::int64_t wikiType) {
  return fetchUserRows<UserLorras>(kDisplayOrder, Predicate::equal("lorra_type", wikiType));
}

FilterVCHelper::Rows<ChartrWorkspaces> FilterVCHelper::fetchChartrResults(searchclient::ChartrWorkspaceType type) {
  return fetchUserRows<ChartrWorkspaces>(kDisplayOrder,
                                         Predicate::equal("workspace_type", static_cast<std::int64_t>(type)));
}

std::shared_ptr<FilterResultViewModel> FilterVCHelper::getFilterViewModelForCurrentService(const std::string& service) {
  auto& stored = SearchResultsViewModel::FilterSections[service];
  if (!stored) stored = std::make_shared<FilterResultViewModel>(service);
  return stored;
}

void FilterVCHelper::reSetVaultoFolders(const std::shared_ptr<FilterResultViewModel>& /*filterModal*/,
                                        const std::string& /*defaultTeamId*/,
                                        const std::shared_ptr<platform::ui::TableView>& /*tableView*/,
                                        FilterResetMode /*resetMode*/) {}

FilterResultViewModel::FilterQuery FilterVCHelper::getDefaultFilters(const std::string& serviceName) {
  if (serviceName == Services::All) return {{"sort", std::string("sortrelv")}, {"searchin", std::string("all")}};
  return {};
}

FilterResultViewModel::FilterQuery FilterVCHelper::getFilterSearchQuery(const FilterResultViewModel& filterResultModal) {
  SearchResultsViewModel::ResultVC::isFilterEnabled = true;
  return filterResultModal.filterSearchQuery.value_or(FilterResultViewModel::FilterQuery{});
}

}  // namespace searchkit
