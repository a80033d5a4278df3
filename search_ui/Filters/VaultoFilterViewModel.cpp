/*
 * Builds the filter modules of a file service whose set of modules depends on the user's edition.
 * The edition and the teams are read once, then a factory lambda turns option keys into modules
 * and FilterModuleBuilder::build runs with the module order of that edition. The locations or
 * teams branch stores the default team in selectedTeam and the team folders branch reads it, so
 * the order must put teams before their folders. An unknown edition gives no modules at all.
 */
#include "search_ui/Filters/VaultoFilterViewModel.h"

#include <algorithm>

#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_ui/Constants/I18NKeys.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/DataStore/VaultoTeams.h"
#include "search_ui/Filters/DateDropDownFilterModule.h"
#include "search_ui/Filters/FilterModuleBuilder.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"

namespace searchkit {
namespace {

using Teams = std::vector<std::shared_ptr<VaultoTeams>>;

// Named because it is also the dictionary key under which the teamFolderLocations branch finds its
// fixed options.
constexpr const char* kLocations = "searchsdk_filter_vaulto_locations";

// The teams listed after `options`; a flagged team (the last of several) becomes the default.
void addTeams(DropDownOptions& options, const Teams& teams) {
  for (const auto& team : teams) {
    // Making a team the default does not replace its row; it is added to the list like the others.
    if (team->isdefault()) options.setDefault(team->team_name(), team->team_id());
    options.add(team->team_name(), team->team_id());
  }
}

void addFolders(DropDownOptions& options, const std::string& teamId) {
  // Unreadable folders leave the options untouched, which the size check for team folders relies
  // on.
  if (const auto folders = FilterVCHelper::fetchVaultoFolders(teamId)) {
    options.addRows(*folders, &VaultoFolders::folder_name, &VaultoFolders::folder_id);
  }
}

}  // namespace

VaultoFilterViewModel::VaultoFilterViewModel()
    : FilterResultViewModel(createVaultoFilterData(), std::nullopt) {
  isMultiPortalService = MultiPortalUtil::isMultiPortal(serviceName());
}

std::string VaultoFilterViewModel::serviceName() const {
  return searchclient::KSClientServiceNameConstants::Vaulto;
}

FilterResultViewModel::Modules VaultoFilterViewModel::createVaultoFilterData() {
  using Titles = I18NUtil::FilterVC::Vaulto::Modules;
  using Orders = I18NKeys::FilterVC::Vaulto;
  // A user id that is not a number has no stored edition.
  const auto edition = FilterVCHelper::currentVaultoEdition();
  if (!edition) return {};
  const bool enterprise = *edition == searchclient::VaultoEdition::enterprise;
  // Unreadable teams are treated as an empty list, so the branches below need no check of their
  // own.
  const auto teams = FilterVCHelper::fetchVaultoTeams().value_or(Teams{});
  std::string selectedTeam;
  const auto moduleFor = [&](const std::string& key,
                             const FilterModuleBuilder::Entry& entry) -> std::shared_ptr<FilterModule> {
    if (key == kLocations || key == "searchsdk_filter_vaulto_teams") {
      // Locations begin with the fixed options, whereas the teams list holds teams alone.
      auto options = key == kLocations ? FilterModuleBuilder::fixedOptions(entry, key) : DropDownOptions();
      addTeams(options, teams);
      // Taken after addTeams, which may have changed the default.
      selectedTeam = options.defaultValue();
      return options.makeModule(key == kLocations ? Titles::locations() : Titles::teams(), "VT_teamId");
    }
    if (key == "searchsdk_filter_vaulto_teamfolders") {
      auto options = FilterModuleBuilder::fixedOptions(entry, key);
      // Counts the fixed options alone: 3 before and 3 after means no folders and no module, 3
      // before and 5 after means two folders.
      const auto before = options.size();
      addFolders(options, selectedTeam);
      // Left out while the team has no folders; a change of team puts it back.
      if (options.size() == before) return nullptr;
      return options.makeModule(Titles::teamFolders(), "VT_folderId");
    }
    if (key == "searchsdk_filter_vaulto_teamFolderLocations") {
      // Both editions share the fixed locations; the folders are the first flagged team's.
      auto options = FilterModuleBuilder::fixedOptions(entry, kLocations);
      const auto flagged =
          std::find_if(teams.begin(), teams.end(), [](const auto& team) { return team->isdefault(); });
      // Does not use selectedTeam, so this branch works wherever its key stands; without a flagged
      // team the folders are asked for with an empty team id.
      addFolders(options, flagged == teams.end() ? std::string() : (*flagged)->team_id());
      return options.makeModule(Titles::locations(), "VT_folderId");
    }
    if (key == "searchsdk_filter_vaulto_filetype") {
      // The file type is sent under the request key "searchin".
      return FilterModuleBuilder::fixedOptions(entry, key).makeModule(Titles::fileType(), "searchin");
    }
    if (key == I18NKeys::SharedModules::date) return DateDropDownFilterModule::createDateFilter();
    return nullptr;
  };
  const auto& entry = FilterConstants::Values::Vaulto::vaultoDataDictionary();
  // Both editions share the dictionary and the lambda and differ in the order alone; an edition
  // other than enterprise takes the team order.
  return enterprise ? FilterModuleBuilder::build(entry, Orders::EnterPriseEdition_ModuleOrder, moduleFor)
                    : FilterModuleBuilder::build(entry, Orders::TeamEdition_ModuleOrder, moduleFor);
}

}  // namespace searchkit
