#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "search_client/Model/WidgetData/ChartrWorkspaceType.h"
#include "platform/ui/TableView.h"
#include "search_ui/Filters/FilterModule.h"
#include "search_ui/Filters/FilterResultViewModel.h"

namespace searchkit {

class BillrOrgs;
class BlastrModules;
class ChartrWorkspaces;
class HelpaPortals;
class LedgrOrgs;
class QuilloAccounts;
class RereverovOrgs;
class SavedSearches;
class TriboPortals;
class UserLorras;

// The filter engine's entry points that the results list calls. The filter screens, their modules
// and the saved-search restore are still to come. Main queue.
class FilterVCHelper {
 public:
  template <class Entity>
  using Rows = std::optional<std::vector<std::shared_ptr<Entity>>>;

  // The current user's widget rows, by display order (the modules by id); none, logged, when the
  // store cannot be read or there is no user.
  static Rows<QuilloAccounts> fetchQuilloAccounts();
  static Rows<TriboPortals> fetchTriboPortals();
  static Rows<HelpaPortals> fetchHelpaPortals();
  static Rows<RereverovOrgs> fetchRereverovOrgs();
  static Rows<LedgrOrgs> fetchLedgrOrgs();
  static Rows<BillrOrgs> fetchBillrOrgs();
  static Rows<BlastrModules> fetchBlastrModules();
  static Rows<UserLorras> fetchLorraPortals(std::int64_t wikiType);
  static Rows<ChartrWorkspaces> fetchChartrResults(searchclient::ChartrWorkspaceType type);

  // The service's filter state of the results screen; a new one is stored first when there is
  // none.
  static std::shared_ptr<FilterResultViewModel> getFilterViewModelForCurrentService(const std::string& service);
  // After a change of team of the file-storage service: its folder choices start again. The folder
  // options are still to come, so nothing changes yet.
  static void reSetVaultoFolders(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                 const std::string& defaultTeamId,
                                 const std::shared_ptr<platform::ui::TableView>& tableView, FilterResetMode resetMode);

  // The filters a service is searched with before the user chose any.
  static FilterResultViewModel::FilterQuery getDefaultFilters(const std::string& serviceName);
  // The request filters of the model's current choices; the current table searches again when it
  // next shows.
  static FilterResultViewModel::FilterQuery getFilterSearchQuery(const FilterResultViewModel& filterResultModal);

  // The filters are still to come: a saved search is not restored yet.
  static void ConvertDataAndPresentResultVC(const SavedSearches&) {}
};

}  // namespace searchkit
