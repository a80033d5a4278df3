#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "search_client/Model/WidgetData/ChartrWorkspaceType.h"
#include "search_client/Model/WidgetData/VaultoEdition.h"
#include "search_ui/Filters/CheckBoxFilterModule.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/DropDownFilterModule.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

class BillrOrgModules;
class BillrOrgs;
class BlastrModules;
class ChartrWorkspaces;
class HelpPageServices;
class HelpaDepartments;
class HelpaModules;
class HelpaPortals;
class LedgrOrgModules;
class LedgrOrgs;
class QuilloAccounts;
class QuilloAcntFolders;
class QuilloAcntTags;
class RereverovModules;
class RereverovOrgs;
class SalixModules;
class SavedSearches;
class StaffaDepartments;
class TriboPortals;
class UserLorras;
class VaultoFolders;
class VaultoTeams;

// The filter engine: the filter states of the services, the option readers over the store, the
// default and request filters, the dependent resets and the saved-search restore. Main queue.
class FilterVCHelper {
 public:
  template <class Entity>
  using Rows = std::optional<std::vector<std::shared_ptr<Entity>>>;

  // The one engine, made on first use and kept for the life of the process.
  static FilterVCHelper& sharedInstance();

  // The service's filter state, made on first use (from the store and the option list) and kept in
  // the shared search state, so later calls get the same object without reading anything. A service
  // without filters ("all", "personalContacts", any other text) gets a new empty state each time,
  // not kept.
  static std::shared_ptr<FilterResultViewModel> getFilterViewModelForCurrentService(
      const std::string& service);

  // The option readers: rows of the store's main-queue context, on the calling (main) thread.
  // Absent when no store is open, or, logged once and told to the host's error listener, when the
  // fetch fails. Rows of the current user read its id as a decimal 64-bit number: empty when it is
  // not one. Rows ordered by display order unless said otherwise; "store order" is insertion order.
  static Rows<LedgrOrgs> fetchLedgrOrgs();
  // By module id.
  static Rows<LedgrOrgModules> fetchLedgrModules(std::int64_t forOrgID);
  // By module id.
  static Rows<BlastrModules> fetchBlastrModules();
  static Rows<QuilloAccounts> fetchQuilloAccounts();
  static Rows<TriboPortals> fetchTriboPortals();
  static Rows<HelpaPortals> fetchHelpaPortals();
  // 0 the user's own wikis, 1 the subscribed ones.
  static Rows<UserLorras> fetchLorraPortals(std::int64_t wikiType);
  static Rows<ChartrWorkspaces> fetchChartrResults(searchclient::ChartrWorkspaceType type);
  static Rows<RereverovOrgs> fetchRereverovOrgs();
  static Rows<BillrOrgs> fetchBillrOrgs();
  static Rows<RereverovModules> fetchRereverovModules(std::int64_t forOrgID);
  // Store order.
  static Rows<SalixModules> fetchSalixModules();
  // Of any user; store order.
  static Rows<HelpaDepartments> fetchHelpaDepartmentsForPortal(std::int64_t portalID);
  static Rows<HelpaModules> fetchHelpaModulesForPortal(std::int64_t portalID);
  static Rows<QuilloAcntFolders> fetchQuilloFoldersForAccount(std::int64_t mailAccountID);
  static Rows<QuilloAcntTags> fetchQuilloTagsForAccount(std::int64_t mailAccountID);
  // Store order.
  static Rows<StaffaDepartments> fetchStaffaDepartments();
  // Every row whoever the user is, by service name.
  static Rows<HelpPageServices> fetchHelpPageApplications();
  // By module id.
  static Rows<BillrOrgModules> fetchBillrModules(std::int64_t forOrgID);
  static Rows<VaultoTeams> fetchVaultoTeams();
  // The folders of the team, or of all the user's teams without one.
  static Rows<VaultoFolders> fetchVaultoFolders(const std::optional<std::string>& forTeamId);
  // Dependent resets: a parent choice rebuilds the options of the modules that hang on it, in
  // place. `Default` moves a rebuilt module's choice to its first option, `CurrentDefaultSelection`
  // back to its applied one. The mail folders and tags and the help-desk modules come from the
  // store's refresh, whose answer may come during the call or later; only the latest refresh of a
  // module is applied, and the given table's section header shows a spinner meanwhile.
  static void resetFoldersAndTagsForQuillo(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                           std::int64_t defaultAccountEmailId,
                                           const std::string& selected_Filter,
                                           const std::shared_ptr<platform::ui::TableView>& tableView,
                                           FilterResetMode resetMode);
  static void reSetHelpaDepartmentAndModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                             std::int64_t defaultPortalId,
                                             const std::shared_ptr<platform::ui::TableView>& tableView,
                                             FilterResetMode resetMode);
  static void reSetLedgrModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                std::int64_t defaultOrgId,
                                const std::shared_ptr<platform::ui::TableView>& tableView,
                                FilterResetMode resetMode);
  static void reSetBillrModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                std::int64_t defaultOrgId,
                                const std::shared_ptr<platform::ui::TableView>& tableView,
                                FilterResetMode resetMode);
  static void reSetRereverovModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                    std::int64_t defaultOrgId,
                                    const std::shared_ptr<platform::ui::TableView>& tableView,
                                    FilterResetMode resetMode);
  // Also adds the enterprise edition's team-folder module when missing and drops its empty lists.
  static void reSetVaultoFolders(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                 const std::string& defaultTeamId,
                                 const std::shared_ptr<platform::ui::TableView>& tableView,
                                 FilterResetMode resetMode);
  // Every module back to its applied choice (the choices not applied are dropped).
  static void resetBackToDefaultState(const std::shared_ptr<FilterResultViewModel>& filterResultModal);
  // Every module back to its default, check boxes unticked.
  static void resetService(const std::shared_ptr<FilterResultViewModel>& filterResultModal);
  // A restored search's workspace or wiki list: the user's own, then the shared or subscribed ones,
  // with the given one chosen.
  static void resetChartrFilters(const std::shared_ptr<DropDownFilterModule>& filterModule,
                                 const std::shared_ptr<FilterResultViewModel>& filterViewModelForService,
                                 std::int64_t workspaceID);
  static void resetLorraFilters(const std::shared_ptr<DropDownFilterModule>& filterModule,
                                const std::shared_ptr<FilterResultViewModel>& filterViewModelForService,
                                std::int64_t lorraID);

  // The filters a service is searched with before the user chose any, from the store of the moment:
  // for a service searched per portal only those all its portals share.
  static FilterResultViewModel::FilterQuery getDefaultFilters(const std::string& serviceName);
  // The request filters of the model's edited choices, which every module commits as its applied
  // ones; the current table searches again when it next shows.
  static FilterResultViewModel::FilterQuery getFilterSearchQuery(
      const FilterResultViewModel& filterResultModal);
  // The current user's file-storage edition; none when none is stored or the user id is no number.
  static std::optional<searchclient::VaultoEdition> currentVaultoEdition();

  // Writes the saved search's query, mention, tab, portal and filters into the search state and
  // opens the results. A row whose query state cannot be read changes nothing and opens nothing.
  static void ConvertDataAndPresentResultVC(const SavedSearches& savedSearch);
};

}  // namespace searchkit
