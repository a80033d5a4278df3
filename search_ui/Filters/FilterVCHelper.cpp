/*
 * Supplies the services' filter states and reads stored rows such as accounts, portals, modules
 * and folders. getFilterViewModelForCurrentService returns the state kept in
 * SearchResultsViewModel::FilterSections, or makes one from the table of makers and keeps it
 * there. The fetch methods differ in predicate and sort key and hand both to fetchRows, which runs
 * the request, reports a failed fetch and casts the rows. In their results nullopt means that the
 * read did not succeed, an empty list that it found nothing.
 */
#include "search_ui/Filters/FilterVCHelper.h"

#include <map>
#include <source_location>

#include "platform/objectstore/ManagedObjectContext.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/BillrOrgs.h"
#include "search_ui/DataStore/BlastrModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataStack.h"
#include "search_ui/DataStore/HelpPageServices.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/HelpaPortals.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/LedgrOrgs.h"
#include "search_ui/DataStore/QuilloAccounts.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/RereverovOrgs.h"
#include "search_ui/DataStore/SalixModules.h"
#include "search_ui/DataStore/StaffaDepartments.h"
#include "search_ui/DataStore/TriboPortals.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"
#include "search_ui/Filters/BillrFilterViewModal.h"
#include "search_ui/Filters/BlastrFilterViewModal.h"
#include "search_ui/Filters/BuildrFilterResultViewModal.h"
#include "search_ui/Filters/ChartrFilterResultViewModal.h"
#include "search_ui/Filters/EmptyFilterResultViewModel.h"
#include "search_ui/Filters/HelpPageFilterResultViewModal.h"
#include "search_ui/Filters/HelpaFilterResultViewModal.h"
#include "search_ui/Filters/JabbroFilterResultViewModal.h"
#include "search_ui/Filters/LedgrFilterViewModal.h"
#include "search_ui/Filters/LorraFilterResultViewModal.h"
#include "search_ui/Filters/QuilloFilterResultViewModal.h"
#include "search_ui/Filters/RereverovFilterResultViewModal.h"
#include "search_ui/Filters/SalixFilterResultViewModal.h"
#include "search_ui/Filters/ScriboFilterResultViewModal.h"
#include "search_ui/Filters/StaffaFilterResultViewModal.h"
#include "search_ui/Filters/TriboFilterResultViewModal.h"
#include "search_ui/Filters/VaultoFilterViewModel.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/Listeners/HostListener.h"
#include "search_ui/Listeners/SearchKitErrorListener.h"
#include "search_ui/Listeners/SearchKitEventListeners.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/SearchKitLogger.h"

namespace searchkit {
namespace {

using platform::objectstore::FetchRequest;
using platform::objectstore::Predicate;
using platform::objectstore::SortDescriptor;
using Services = searchclient::KSClientServiceNameConstants;

constexpr const char* kAccount = "account_kuid";
constexpr const char* kDisplayOrder = "display_order";
constexpr const char* kModuleId = "module_id";

// The current user's rows (of them, those `narrowing` keeps); none for a user whose id is not a
// number.
Predicate ofUserNumber(std::optional<Predicate> narrowing = std::nullopt) {
  const auto user = KeloSearchKit::kuidNumber(KeloSearchKit::sharedInstance()->getCurrentUserKUID());
  // An anyOf without branches is never true, so the request still runs and finds nothing, which
  // callers see as an empty list instead of nullopt. The narrowing is left out, as it could not
  // change that.
  if (!user) return Predicate::anyOf({});
  auto mine = Predicate::equal(kAccount, *user);
  if (!narrowing) return mine;
  // For user 42, fetchLedgrModules(7) asks for org_id 7 and account_kuid 42, so rows stored for
  // the same organisation under another account are kept out.
  return Predicate::allOf({std::move(*narrowing), std::move(mine)});
}

// The id text passed as it is: the store matches it against the number.
Predicate ofUserText() {
  return Predicate::equal(kAccount, KeloSearchKit::sharedInstance()->getCurrentUserKUID());
}

// The rows of the entity `predicate` picks (all without one), ordered by `sortKey` (none: store
// order). `reader` names the caller in the log.
template <class Entity>
FilterVCHelper::Rows<Entity> fetchRows(std::optional<Predicate> predicate, const char* sortKey,
                                       const std::source_location& reader = std::source_location::current()) {
  // Without a stack the result is nullopt, with neither a log entry nor a listener call; those
  // belong to a fetch that was tried and failed.
  const auto stack = KeloSearchKit::sharedInstance()->coreDataStack();
  if (!stack) return std::nullopt;
  FetchRequest request{Entity::kEntityName, std::move(predicate)};
  // true sorts ascending. Without a key the request carries no order, so callers passing nullptr
  // cannot rely on one.
  if (sortKey) request.sortDescriptors = {SortDescriptor{sortKey, true}};
  std::optional<platform::Error> failure;
  const auto rows = stack->context()->fetch(request, &failure);
  if (!rows) {
    // reader is a default argument, evaluated where fetchRows is called, so the log names the
    // fetch method that asked and not this template.
    SearchKitLogger::eLog(LogEvent::error, "Error while fetching data from core data", reader.file_name(),
                          reader.line(), reader.function_name(),
                          failure ? std::optional(failure->description()) : std::nullopt);
    tellHostListener(&SearchKitEventListeners::getErrorListener,
                     [](SearchKitErrorListener& listener) { listener.dbRecordFetchFailed(); });
    return std::nullopt;
  }
  std::vector<std::shared_ptr<Entity>> typed;
  typed.reserve(rows->size());
  for (const auto& row : *rows) {
    auto entity = std::dynamic_pointer_cast<Entity>(row);
    // All or nothing: one row of another class makes the whole result nullopt, so a returned list
    // has no null entries.
    if (!entity) return std::nullopt;
    typed.push_back(std::move(entity));
  }
  return typed;
}

// Gives the state classes makers of one common function type, returning the base pointer, so that
// the table below can hold them side by side.
template <class State>
std::shared_ptr<FilterResultViewModel> make() {
  return std::make_shared<State>();
}

// The services that have filters, and how each one's state is made.
const std::map<std::string, std::shared_ptr<FilterResultViewModel> (*)(), std::less<>>& stateMakers() {
  // Built on the first call and then reused. A service missing here gets an
  // EmptyFilterResultViewModel, so a new service with filters needs a row in this table.
  static const std::map<std::string, std::shared_ptr<FilterResultViewModel> (*)(), std::less<>> makers = {
      {Services::Jabbro, make<JabbroFilterResultViewModal>},
      {Services::Quillo, make<QuilloFilterResultViewModal>},
      {Services::Documents, make<ScriboFilterResultViewModal>},
      {Services::Staffa, make<StaffaFilterResultViewModal>},
      {Services::Tribo, make<TriboFilterResultViewModal>},
      {Services::Salix, make<SalixFilterResultViewModal>},
      {Services::Helpa, make<HelpaFilterResultViewModal>},
      {Services::Lorra, make<LorraFilterResultViewModal>},
      {Services::HelpPages, make<HelpPageFilterResultViewModal>},
      {Services::Buildr, make<BuildrFilterResultViewModal>},
      {Services::Chartr, make<ChartrFilterResultViewModal>},
      {Services::Rereverov, make<RereverovFilterResultViewModal>},
      {Services::Blastr, make<BlastrFilterViewModal>},
      {Services::Ledgr, make<LedgrFilterViewModal>},
      {Services::Billr, make<BillrFilterViewModal>},
      {Services::Vaulto, make<VaultoFilterViewModel>},
  };
  return makers;
}

}  // namespace

FilterVCHelper& FilterVCHelper::sharedInstance() {
  static FilterVCHelper instance;
  return instance;
}

// Later requests for a service with filters get the same object, so a change made through one
// pointer is seen through the others. To start afresh, the entry in FilterSections has to be
// removed or set to null, since a null entry counts as none.
std::shared_ptr<FilterResultViewModel> FilterVCHelper::getFilterViewModelForCurrentService(
    const std::string& service) {
  auto& sections = SearchResultsViewModel::FilterSections;
  if (const auto kept = sections.find(service); kept != sections.end() && kept->second) return kept->second;
  const auto maker = stateMakers().find(service);
  // The empty state is not put into FilterSections, so each request for such a service gets a new
  // one and changes to it do not reach the next caller.
  if (maker == stateMakers().end()) return std::make_shared<EmptyFilterResultViewModel>();
  auto state = maker->second();
  sections[service] = state;
  return state;
}

FilterVCHelper::Rows<LedgrOrgs> FilterVCHelper::fetchLedgrOrgs() {
  return fetchRows<LedgrOrgs>(ofUserNumber(), kDisplayOrder);
}

FilterVCHelper::Rows<LedgrOrgModules> FilterVCHelper::fetchLedgrModules(std::int64_t forOrgID) {
  return fetchRows<LedgrOrgModules>(ofUserNumber(Predicate::equal("org_id", forOrgID)), kModuleId);
}

FilterVCHelper::Rows<BlastrModules> FilterVCHelper::fetchBlastrModules() {
  return fetchRows<BlastrModules>(ofUserNumber(), kModuleId);
}

// The user's id goes in as text here, so an id that is not a number still reaches the store,
// unlike in ofUserNumber.
FilterVCHelper::Rows<QuilloAccounts> FilterVCHelper::fetchQuilloAccounts() {
  return fetchRows<QuilloAccounts>(ofUserText(), kDisplayOrder);
}

FilterVCHelper::Rows<TriboPortals> FilterVCHelper::fetchTriboPortals() {
  return fetchRows<TriboPortals>(ofUserText(), kDisplayOrder);
}

FilterVCHelper::Rows<HelpaPortals> FilterVCHelper::fetchHelpaPortals() {
  return fetchRows<HelpaPortals>(ofUserText(), kDisplayOrder);
}

// ofUserText takes no narrowing, so the type condition is joined to it by hand; both must hold.
FilterVCHelper::Rows<UserLorras> FilterVCHelper::fetchLorraPortals(std::int64_t wikiType) {
  return fetchRows<UserLorras>(Predicate::allOf({ofUserText(), Predicate::equal("lorra_type", wikiType)}),
                               kDisplayOrder);
}

// The column is compared with the enum constant's number, hence the cast; renumbering
// ChartrWorkspaceType would change which stored rows match.
FilterVCHelper::Rows<ChartrWorkspaces> FilterVCHelper::fetchChartrResults(
    searchclient::ChartrWorkspaceType type) {
  return fetchRows<ChartrWorkspaces>(
      ofUserNumber(Predicate::equal("workspace_type", static_cast<std::int64_t>(type))), kDisplayOrder);
}

FilterVCHelper::Rows<RereverovOrgs> FilterVCHelper::fetchRereverovOrgs() {
  return fetchRows<RereverovOrgs>(ofUserNumber(), kDisplayOrder);
}

FilterVCHelper::Rows<BillrOrgs> FilterVCHelper::fetchBillrOrgs() {
  return fetchRows<BillrOrgs>(ofUserNumber(), kDisplayOrder);
}

// Ordered by display_order, unlike the Ledgr, Billr and Blastr modules, which come by module id.
FilterVCHelper::Rows<RereverovModules> FilterVCHelper::fetchRereverovModules(std::int64_t forOrgID) {
  return fetchRows<RereverovModules>(ofUserNumber(Predicate::equal("rereverov_org_id", forOrgID)),
                                     kDisplayOrder);
}

FilterVCHelper::Rows<SalixModules> FilterVCHelper::fetchSalixModules() {
  return fetchRows<SalixModules>(ofUserText(), nullptr);
}

// Picked by portal alone, without the user's id, so the caller's choice of portal decides whose
// rows these are. They come unsorted.
FilterVCHelper::Rows<HelpaDepartments> FilterVCHelper::fetchHelpaDepartmentsForPortal(std::int64_t portalID) {
  return fetchRows<HelpaDepartments>(Predicate::equal("portal_id", portalID), nullptr);
}

FilterVCHelper::Rows<HelpaModules> FilterVCHelper::fetchHelpaModulesForPortal(std::int64_t portalID) {
  return fetchRows<HelpaModules>(Predicate::equal("portal_id", portalID), nullptr);
}

// The mail account id alone picks the rows, as for the tags below; the current user plays no part.
FilterVCHelper::Rows<QuilloAcntFolders> FilterVCHelper::fetchQuilloFoldersForAccount(
    std::int64_t mailAccountID) {
  return fetchRows<QuilloAcntFolders>(Predicate::equal("account_id", mailAccountID), nullptr);
}

FilterVCHelper::Rows<QuilloAcntTags> FilterVCHelper::fetchQuilloTagsForAccount(std::int64_t mailAccountID) {
  return fetchRows<QuilloAcntTags>(Predicate::equal("account_id", mailAccountID), nullptr);
}

FilterVCHelper::Rows<StaffaDepartments> FilterVCHelper::fetchStaffaDepartments() {
  return fetchRows<StaffaDepartments>(ofUserNumber(), nullptr);
}

// The one read with neither a user nor a parent id: all stored rows, ordered by name.
FilterVCHelper::Rows<HelpPageServices> FilterVCHelper::fetchHelpPageApplications() {
  return fetchRows<HelpPageServices>(std::nullopt, "service_name");
}

FilterVCHelper::Rows<BillrOrgModules> FilterVCHelper::fetchBillrModules(std::int64_t forOrgID) {
  return fetchRows<BillrOrgModules>(ofUserNumber(Predicate::equal("org_id", forOrgID)), kModuleId);
}

FilterVCHelper::Rows<VaultoTeams> FilterVCHelper::fetchVaultoTeams() {
  return fetchRows<VaultoTeams>(ofUserNumber(), kDisplayOrder);
}

FilterVCHelper::Rows<VaultoFolders> FilterVCHelper::fetchVaultoFolders(
    const std::optional<std::string>& forTeamId) {
  // Without a team the user's folders of all teams are read; with one, team_id and the user must
  // both match. The team id is passed on as text, not parsed first.
  return fetchRows<VaultoFolders>(
      forTeamId ? ofUserNumber(Predicate::equal("team_id", *forTeamId)) : ofUserNumber(), kDisplayOrder);
}


}  // namespace searchkit
