// The dependent resets of the filter engine: a parent choice (mail account, help-desk portal,
// organisation, file-storage team) rebuilds the options of the modules that hang on it.
#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/ActivityIndicatorView.h"
#include "search_client/Config/KSClientServiceNameConstants.h"
#include "search_client/Model/Search/Results/LedgrModuleType.h"
#include "search_client/Utils/Base10Integer.h"
#include "search_ui/Constants/FilterConstants.h"
#include "search_ui/Constants/I18NUtil.h"
#include "search_ui/DataStore/BillrOrgModules.h"
#include "search_ui/DataStore/ChartrWorkspaces.h"
#include "search_ui/DataStore/CoreDataQueryUtil.h"
#include "search_ui/DataStore/HelpaDepartments.h"
#include "search_ui/DataStore/HelpaModules.h"
#include "search_ui/DataStore/LedgrOrgModules.h"
#include "search_ui/DataStore/QuilloAcntFolders.h"
#include "search_ui/DataStore/QuilloAcntTags.h"
#include "search_ui/DataStore/RereverovModules.h"
#include "search_ui/DataStore/UserLorras.h"
#include "search_ui/DataStore/VaultoFolders.h"
#include "search_ui/Filters/FilterVCHelper.h"
#include "search_ui/KeloSearchKit.h"
#include "search_ui/SearchResults/MultiPortalUtil.h"
#include "search_ui/SearchResults/SearchResultsViewModel.h"
#include "search_ui/Utils/DispatchHelpers.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitle.h"
#include "search_ui/Views/FilterVCViews/FilterVCListViewTitleWithSearchBar.h"

namespace searchkit {
namespace {

using Services = searchclient::KSClientServiceNameConstants;
using Titles = I18NUtil::FilterVC;
using Values = FilterConstants::Values;
using Options = std::vector<std::pair<std::string, std::string>>;
using Indicator = std::shared_ptr<platform::ui::ActivityIndicatorView>;

// The option lists of one rebuild as they grow, with the first option fixed when it is first known:
// the first fixed option when there are any, else the first row.
class OptionLists {
 public:
  // The fixed options go in before the first option is taken, so they win over the rows: with a
  // fixed "All" of value "0", a row "Inbox" of value "5" added later leaves the first option at
  // "All" and "0".
  explicit OptionLists(FilterConstants::OptionList fixed)
      : names(std::move(fixed.names)), values(fixed.namesToValues.begin(), fixed.namesToValues.end()) {
    takeFirstOption();
  }

  // A later option of an equal name takes the map entry; both names stay listed.
  void add(const std::string& name, const std::string& value) {
    // Name and value are both stored before the first option is taken, because that step looks the
    // value up by name. Two rows "Inbox" with values "5" and "9" list the name twice and map it to
    // "9", while a first value taken from the first row stays "5".
    names.push_back(name);
    values[name] = value;
    takeFirstOption();
  }

  // Names in display order, repeats included; the map beside it has one value per name and gives
  // no display order.
  std::vector<std::string> names;
  DropDownFilterModule::NamesToValues values;
  // Both stay empty as long as no option is known, so a rebuild without options writes an empty
  // choice.
  std::string firstName;
  std::string firstValue;

 private:
  // Name and value are filled separately: when the first name has no value yet, or an empty one, a
  // later add looks it up again under that same first name, not under the name just added.
  void takeFirstOption() {
    if (names.empty()) return;
    if (firstName.empty()) firstName = names.front();
    if (firstValue.empty()) {
      const auto value = values.find(names.front());
      if (value != values.end()) firstValue = value->second;
    }
  }
};

// The layer besides the edited one that a rebuild in `Default` mode also moves to the first option.
enum class AlsoWrites { nothing, appliedLayer, defaultLayer };

// Sets the choice of a rebuilt module from its new options or from its applied layer. It does not
// touch the lists, which writeLists replaces.
void writeChoice(DropDownFilterModule& module, const OptionLists& options, FilterResetMode mode,
                 AlsoWrites also) {
  // The applied choice comes back as it is, without a check that the new options still contain it,
  // and the first option is not used.
  if (mode == FilterResetMode::CurrentDefaultSelection) {
    module.selectionValueName = module.currentDefaultSelectionValueName;
    module.selectionValueKey = module.currentDefaultSelectionValuekey;
    return;
  }
  module.selectionValueName = options.firstName;
  module.selectionValueKey = options.firstValue;
  // The extra layer is written in this mode alone. Moving the applied layer too means that a later
  // return to the applied choices lands on the new parent's first option, not on one of the former
  // parent.
  if (also == AlsoWrites::appliedLayer) {
    module.currentDefaultSelectionValueName = options.firstName;
    module.currentDefaultSelectionValuekey = options.firstValue;
  } else if (also == AlsoWrites::defaultLayer) {
    module.defaultSelectionValueName = options.firstName;
    module.defaultSelectionValueKey = options.firstValue;
  }
}

// Both name lists and the map are replaced together, since parentRebuild finds a module's value by
// looking a listed name up in the map. The backup list is also what the resets test to see whether
// a module has options at all.
void writeLists(DropDownFilterModule& module, const OptionLists& options) {
  module.searchResults = options.names;
  module.filtersBackUp = options.names;
  module.filterNameServerValuePairs = options.values;
}

// The first drop-down of the state with the title, and its section on the filter screen.
std::pair<std::shared_ptr<DropDownFilterModule>, int> firstDropDown(const FilterResultViewModel& filters,
                                                                    const std::string& title) {
  const auto& modules = filters.filtersResultArray;
  // The index counts modules of every kind, because it doubles as the table section: a check box
  // at 0 followed by the wanted drop-down gives section 1.
  for (std::size_t index = 0; index < modules.size(); ++index) {
    auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(modules[index]);
    if (dropDown && dropDown->filterName == title) return {std::move(dropDown), static_cast<int>(index)};
  }
  // The section -1 goes with a missing module, so callers test the module before they use the
  // section.
  return {nullptr, -1};
}

// A missing service entry of the option list gives no fixed options.
FilterConstants::OptionList fixedOptions(Values::Entry dictionary, const std::string& moduleKey) {
  if (!dictionary) return {};
  return Values::loadPlistfile(*dictionary, moduleKey, "");
}

// A row without a name cannot be listed, so it is left out.
template <class Entity>
std::optional<Options> optionsOf(const std::optional<std::vector<std::shared_ptr<Entity>>>& rows,
                                 const std::function<std::optional<std::string>(const Entity&)>& nameOf,
                                 const std::function<std::string(const Entity&)>& valueOf) {
  // Absent and empty differ for the rebuilds: absent rows leave a module as it was, while an empty
  // list rebuilds it with its fixed options alone.
  if (!rows) return std::nullopt;
  Options options;
  for (const auto& row : *rows) {
    if (auto name = nameOf(*row)) options.emplace_back(std::move(*name), valueOf(*row));
  }
  return options;
}

// The refresh's rows as the entity's, absent unless every row is one.
template <class Entity>
std::optional<std::vector<std::shared_ptr<Entity>>> rowsOf(
    const std::optional<CoreDataQueryUtil::Rows>& rows) {
  if (!rows) return std::nullopt;
  std::vector<std::shared_ptr<Entity>> typed;
  for (const auto& row : *rows) {
    auto entity = std::dynamic_pointer_cast<Entity>(row);
    // One row of another type rejects the whole list, so a partly converted result is never
    // listed. An empty list passes and stays an empty list.
    if (!entity) return std::nullopt;
    typed.push_back(std::move(entity));
  }
  return typed;
}

// Steps shared by the synchronous rebuilds: nothing happens without the module or without rows.
void rebuildDependent(const FilterResultViewModel& filters, const std::string& title,
                      const FilterConstants::OptionList& fixed,
                      const std::function<std::optional<Options>()>& read, FilterResetMode mode,
                      AlsoWrites also) {
  // The module is looked up before the read, so a state without it costs no store access.
  const auto module = firstDropDown(filters, title).first;
  if (!module) return;
  const auto rows = read();
  if (!rows) return;
  // Works on a copy of the fixed options and adds the rows behind them. The module itself is
  // written at the end, once the whole list is known.
  OptionLists options(fixed);
  for (const auto& [name, value] : *rows) options.add(name, value);
  writeChoice(*module, options, mode, also);
  writeLists(*module, options);
}

// Turns a stored module id into the text the server expects. An id that is no known module type
// falls back to the value of the type for all modules, so an option is listed even for an unknown
// id. The Billr rebuild uses the same mapping.
std::string ledgrModuleValue(std::int64_t moduleID) {
  const auto type =
      searchclient::ledgrModuleTypeFromRawValue(moduleID).value_or(searchclient::LedgrModuleType::all);
  return std::string(searchclient::getModuleServerValue(type));
}

// Which refresh of each dependent module is the latest. A callback of an earlier one is dropped, so
// that the options of a parent the user has left never replace those of the current one. Main queue.
class RefreshNumbers {
 public:
  // One set of numbers for the whole process, so that refreshes started by different calls on the
  // same module are compared with each other.
  static RefreshNumbers& shared() {
    static RefreshNumbers numbers;
    return numbers;
  }

  std::uint64_t start(const std::shared_ptr<DropDownFilterModule>& module) {
    // A pending callback keeps its module alive, so a gone module has none left to tell apart.
    std::erase_if(latest_, [](const auto& entry) { return entry.first.expired(); });
    // A module seen for the first time starts at 1. If a second refresh starts before the first
    // has answered, the latest number is 2 and the answer carrying 1 is dropped.
    return ++latest_[module];
  }
  // A module without an entry counts as not the latest, so its answer is dropped as well.
  bool isLatest(const std::shared_ptr<DropDownFilterModule>& module, std::uint64_t number) const {
    const auto entry = latest_.find(module);
    return entry != latest_.end() && entry->second == number;
  }

 private:
  // Weak keys keep no module alive. Ordering by owner instead of by address keeps the position of
  // a key unchanged after its module is gone, which the map needs to stay in order until the entry
  // is removed.
  std::map<std::weak_ptr<DropDownFilterModule>, std::uint64_t, std::owner_less<>> latest_;
};

// The spinner of the section's header on the filter screen, when the table shows the header of the
// kind that the module's option count calls for.
Indicator headerIndicator(const std::shared_ptr<platform::ui::TableView>& tableView, int section,
                          bool withSearchBar) {
  // Several things give no spinner: no table, no header for the section, or a header of the other
  // kind. The rebuild goes on without one, so callers have to accept null.
  if (!tableView) return nullptr;
  const auto header = tableView->headerView(section);
  if (withSearchBar) {
    const auto titled = std::dynamic_pointer_cast<FilterVCListViewTitleWithSearchBar>(header);
    return titled ? titled->activityIndicator : nullptr;
  }
  const auto titled = std::dynamic_pointer_cast<FilterVCListViewTitle>(header);
  return titled ? titled->activityIndicator : nullptr;
}

// Accepts a null indicator, and hands the view change to the main queue. The block holds its own
// reference, so the view lives until it has run.
void showIndicator(const Indicator& indicator) {
  if (!indicator) return;
  performUIUpdatesOnMain([indicator] {
    indicator->setHidden(false);
    indicator->startAnimating();
  });
}

// Unlike showIndicator this expects an indicator that exists and a caller already on the main
// queue, so its callers test for null and dispatch it themselves.
void hideIndicator(const Indicator& indicator) {
  indicator->setHidden(true);
  indicator->stopAnimating();
}

using Refresh = std::function<void(std::int64_t, CoreDataQueryUtil::Completion)>;

// A Quillo folder or tag module from the store's refresh of the account. Without rows the module
// stays as it was; either way the spinner stops, and changed lists are drawn again.
template <class Entity>
void refreshQuilloModule(const std::shared_ptr<DropDownFilterModule>& module, int section,
                         std::int64_t accountID, const std::shared_ptr<platform::ui::TableView>& tableView,
                         const std::string& moduleKey, const Refresh& refresh,
                         const std::function<Options(const Entity&)>& optionOf, FilterResetMode mode) {
  // The header kind follows from the option count before the refresh, since that is what the table
  // shows now. A count equal to the threshold still means the plain header; the search bar starts
  // at one more.
  const auto indicator =
      headerIndicator(tableView, section,
                      module->filtersBackUp.size() >
                          static_cast<std::size_t>(SearchResultsViewModel::ResultVC::searchBarThreshold));
  showIndicator(indicator);
  auto fixed = fixedOptions(Values::Quillo::quilloDataDictionary(), moduleKey);
  // The number is taken before the request goes out, because the answer may come during the call.
  // Taken afterwards, an immediate answer would find no number of its own to match.
  const auto number = RefreshNumbers::shared().start(module);
  // Everything the answer needs is captured by value, since it may run after this function has
  // returned. The shared pointer also keeps the module alive until then.
  refresh(accountID, [module, section, tableView, indicator, fixed = std::move(fixed), optionOf, mode,
                      number](std::optional<CoreDataQueryUtil::Rows> rows, std::optional<platform::Error>) {
    // Comes before any write: if the user moved from account 5 to account 8, the late folders of
    // account 5 must not replace those of 8.
    if (!RefreshNumbers::shared().isLatest(module, number)) return;
    const auto typed = rowsOf<Entity>(rows);
    if (typed) {
      OptionLists options(fixed);
      for (const auto& row : *typed) {
        for (const auto& [name, value] : optionOf(*row)) options.add(name, value);
      }
      // No further layer is written, so the applied and default choices of the folder or tag
      // module survive the rebuild.
      writeChoice(*module, options, mode, AlsoWrites::nothing);
      writeLists(*module, options);
    }
    // The lists are already written here, so a call without a table still updates the module and
    // just skips the drawing.
    if (!tableView) return;
    // The spinner stops before the section is redrawn, in the same block. Only the fact that rows
    // came is passed on, so the rows themselves are not kept for the drawing.
    performUIUpdatesOnMain([tableView, indicator, section, changed = typed.has_value()] {
      if (indicator) hideIndicator(indicator);
      if (changed) tableView->reloadSections({section}, platform::ui::TableViewRowAnimation::none);
    });
  });
}

const char* const kAllFolders = "allfolders";
// The value of the Quillo account list's all-accounts option.
constexpr std::int64_t kAllQuilloAccounts = 0;
// The value of the Helpa portal list's all-portals option.
constexpr std::int64_t kAllHelpaPortals = 0;

// The rebuild that a parent module of the state's service starts with its parent value; none for a
// module that is no parent, or whose value is missing or not the number the rebuild needs.
std::function<void()> parentRebuild(const std::shared_ptr<FilterResultViewModel>& filters,
                                    const DropDownFilterModule& module, const std::string& optionName,
                                    FilterResetMode mode) {
  // The parent's value is looked up by option name in its own map, so the caller decides which
  // layer counts by passing the applied name or the first listed one. A name that is not in the
  // map starts no rebuild.
  const auto entry = module.filterNameServerValuePairs.find(optionName);
  if (entry == module.filterNameServerValuePairs.end()) return nullptr;
  const auto& value = entry->second;
  // Parsed once for all services. Quillo, Helpa and Rereverov need a number and get no rebuild
  // without one, Ledgr and Billr fall back to 0, and Vaulto uses the text as it is.
  const auto number = searchclient::Base10Integer::parse(value);
  const auto service = filters->serviceName();
  auto& helper = FilterVCHelper::sharedInstance();
  // The returned function runs after the caller's loop, so it holds the filter state and the
  // parsed id itself. It passes no table: the dependent modules are rebuilt without a spinner or a
  // redraw.
  if (service == Services::Quillo && module.filterName == Titles::Quillo::Modules::account() && number) {
    return [&helper, filters, id = *number, mode] {
      helper.resetFoldersAndTagsForQuillo(filters, id, "", nullptr, mode);
    };
  }
  if (service == Services::Helpa && module.filterName == Titles::Helpa::Modules::portals() && number) {
    return [&helper, filters, id = *number, mode] {
      helper.reSetHelpaDepartmentAndModules(filters, id, nullptr, mode);
    };
  }
  // Organisations are recognised by the module title here, while Ledgr and Billr below go by the
  // server key.
  if (service == Services::Rereverov && module.filterName == Titles::Rereverov::Modules::orgs() && number) {
    return
        [&helper, filters, id = *number, mode] { helper.reSetRereverovModules(filters, id, nullptr, mode); };
  }
  // An organisation value that is no number reads no modules: only the fixed ones stay.
  if (service == Services::Ledgr && module.serverKey == FilterConstants::Keys::LedgrFilterKeys::ORG_ID) {
    return [&helper, filters, id = number.value_or(0), mode] {
      helper.reSetLedgrModules(filters, id, nullptr, mode);
    };
  }
  if (service == Services::Billr && module.serverKey == FilterConstants::Keys::billrFilterKeys::ORG_ID) {
    return [&helper, filters, id = number.value_or(0), mode] {
      helper.reSetBillrModules(filters, id, nullptr, mode);
    };
  }
  // Takes the module by reference, which is fine because it is called within this function and not
  // stored. The title is compared first, so the edition is read just for a locations module.
  const auto enterpriseLocations = [&module] {
    return module.filterName == Titles::Vaulto::Modules::locations() &&
           FilterVCHelper::currentVaultoEdition() == searchclient::VaultoEdition::enterprise;
  };
  if (service == Services::Vaulto && (module.filterName == Titles::Vaulto::Modules::teams() || enterpriseLocations())) {
    // The value is a reference into the module's map, but the capture copies the text. That
    // matters because the rebuild can remove modules from the state before the text is last used.
    return [&helper, filters, value, mode] { helper.reSetVaultoFolders(filters, value, nullptr, mode); };
  }
  return nullptr;
}

// The workspace or wiki module of a restored search: the user's own ones, then the shared or
// subscribed ones, after an all-portals header when there are two or more.
void resetPortalList(DropDownFilterModule& module, const Options& portals, const std::string& service,
                     std::int64_t selectedID) {
  // Option values are text, so the id is turned into text once for the comparison and for the
  // stored choice.
  const auto selectedValue = std::to_string(selectedID);
  std::string selectedName;
  for (const auto& [name, value] : portals) {
    // The search does not stop at the first match, so the last portal with the id gives the name.
    // When none has it, the name stays empty and the id is still written as the value.
    if (value == selectedValue) selectedName = name;
  }
  OptionLists options(FilterConstants::OptionList{});
  // One portal needs no header for all of them. With two portals the list has three entries, the
  // header first with value "0".
  if (portals.size() >= 2)
    options.add(MultiPortalUtil::getAllPortalHeaderNameFor(service).value_or("All Portal"), "0");
  for (const auto& [name, value] : portals) options.add(name, value);
  writeLists(module, options);
  // The restored portal becomes both the applied and the edited choice, so going back to the
  // applied choices keeps it. The default is set apart from it: for portals A "5" and B "9" with 9
  // restored, the choice is B and the default is the header with "0".
  module.currentDefaultSelectionValueName = selectedName;
  module.currentDefaultSelectionValuekey = selectedValue;
  module.selectionValueName = selectedName;
  module.selectionValueKey = selectedValue;
  module.defaultSelectionValueName = options.names.empty() ? "" : options.names.front();
  // The list is tested before its first name is used, since an empty list has no first element.
  // Without portals the default becomes an empty name and value.
  const auto defaultValue =
      options.names.empty() ? options.values.end() : options.values.find(options.names.front());
  module.defaultSelectionValueKey = defaultValue == options.values.end() ? "" : defaultValue->second;
}

// A list that could not be read adds nothing, so the other half of the portals is still offered.
void appendOptions(Options& options, const std::optional<Options>& more) {
  if (more) options.insert(options.end(), more->begin(), more->end());
}

}  // namespace

// Finds the folder and tag modules by title and starts one refresh for each. Both run on their
// own: either may answer first or fail without holding up the other.
void FilterVCHelper::resetFoldersAndTagsForQuillo(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                                  std::int64_t defaultAccountEmailId,
                                                  const std::string& /*selected_Filter*/,
                                                  const std::shared_ptr<platform::ui::TableView>& tableView,
                                                  FilterResetMode resetMode) {
  // The all-accounts choice is no account of the server's: it has no folders or tags to fetch.
  if (defaultAccountEmailId == kAllQuilloAccounts) return;
  // A copy of the module list, because an answer may arrive while the loop runs, and the loop must
  // not depend on the state's list staying unchanged. The modules are shared, so the changes still
  // reach the state.
  const auto modules = filterModal->filtersResultArray;
  for (std::size_t index = 0; index < modules.size(); ++index) {
    const auto module = std::dynamic_pointer_cast<DropDownFilterModule>(modules[index]);
    if (!module) continue;
    // Modules of other kinds are skipped but still counted, so the index matches the section on
    // the filter screen.
    const auto section = static_cast<int>(index);
    if (module->filterName == Titles::Quillo::Modules::folder()) {
      refreshQuilloModule<QuilloAcntFolders>(
          module, section, defaultAccountEmailId, tableView, "searchsdk_filter_quillo_folder_folderId",
          [](std::int64_t account, CoreDataQueryUtil::Completion done) {
            CoreDataQueryUtil::fetchQuilloFoldersForAccount(account, "", std::move(done));
          },
          [](const QuilloAcntFolders& folder) {
            // A folder without a name gives no option and is left out, while the rest of the
            // answer is used.
            return folder.folder_name() ? Options{{*folder.folder_name(), std::to_string(folder.folder_id())}}
                                        : Options{};
          },
          resetMode);
    } else if (module->filterName == Titles::Quillo::Modules::tags()) {
      // The tags always start again at their first option.
      refreshQuilloModule<QuilloAcntTags>(
          module, section, defaultAccountEmailId, tableView, "searchsdk_filter_quillo_tag_labelId",
          [](std::int64_t account, CoreDataQueryUtil::Completion done) {
            CoreDataQueryUtil::fetchQuilloTagsForAccount(account, "", std::move(done));
          },
          [](const QuilloAcntTags& tag) {
            return tag.tag_name() ? Options{{*tag.tag_name(), std::to_string(tag.tag_id())}} : Options{};
          },
          FilterResetMode::Default);
    }
  }
}

// Rebuilds the two dependent lists in different ways: the departments are read from the store at
// once, the modules come from a refresh that may answer later. The reset mode applies to the
// departments.
void FilterVCHelper::reSetHelpaDepartmentAndModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                                    std::int64_t defaultPortalId,
                                                    const std::shared_ptr<platform::ui::TableView>& tableView,
                                                    FilterResetMode resetMode) {
  rebuildDependent(
      *filterModal, Titles::Helpa::Modules::department(),
      fixedOptions(Values::Helpa::HelpaDataDictionary(), "searchsdk_filter_helpa_deptId"),
      [defaultPortalId] {
        return optionsOf<HelpaDepartments>(
            fetchHelpaDepartmentsForPortal(defaultPortalId), [](const auto& row) { return row.dept_name(); },
            [](const auto& row) { return std::to_string(row.dept_id()); });
      },
      resetMode, AlsoWrites::nothing);

  const auto [module, section] = firstDropDown(*filterModal, Titles::Helpa::Modules::modules());
  // A state without the modules list ends here, with the departments already rebuilt.
  if (!module) return;
  auto fixed = fixedOptions(Values::Helpa::HelpaDataDictionary(), "searchsdk_filter_helpa_moduleId");
  // Taken before the all-portals case as well, which starts no refresh: it makes a refresh still
  // pending for the former portal out of date. Otherwise that answer would later replace the fixed
  // options with the modules of a portal no longer chosen.
  const auto number = RefreshNumbers::shared().start(module);
  // Without rows the list keeps its fixed options alone; the mode is not used.
  const auto writeModules = [module = module,
                             fixed = std::move(fixed)](const std::optional<CoreDataQueryUtil::Rows>& rows) {
    OptionLists options(fixed);
    // Absent rows become an empty list, so the loop adds nothing and the fixed options are still
    // written below. This differs from the mail folders, where an answer without rows changes
    // nothing.
    for (const auto& row :
         rowsOf<HelpaModules>(rows).value_or(std::vector<std::shared_ptr<HelpaModules>>{})) {
      if (const auto name = row->module_name()) options.add(*name, std::to_string(row->module_id()));
    }
    writeChoice(*module, options, FilterResetMode::Default, AlsoWrites::nothing);
    writeLists(*module, options);
  };
  // The all-portals choice is no portal of the server's: it has no modules to fetch.
  if (defaultPortalId == kAllHelpaPortals) return writeModules(std::nullopt);
  // The header kind comes from the number of rows the table shows in the section, not from the
  // module's backup list. Without a table there is no section to ask, hence the test first.
  const auto indicator = tableView ? headerIndicator(tableView, section,
                                                     tableView->numberOfRows(section) >
                                                         SearchResultsViewModel::ResultVC::searchBarThreshold)
                                   : nullptr;
  showIndicator(indicator);
  CoreDataQueryUtil::fetchHelpaModulesForPortal(
      defaultPortalId, [module = module, tableView, indicator, writeModules, number](
                           std::optional<CoreDataQueryUtil::Rows> rows, std::optional<platform::Error>) {
        if (!RefreshNumbers::shared().isLatest(module, number)) return;
        // Runs for a failed refresh too, so the modules of the former portal do not stay listed
        // under the new one.
        writeModules(rows);
        if (!tableView || !indicator) return;
        performUIUpdatesOnMain([indicator] { hideIndicator(indicator); });
      });
}

// Reads the modules from the store during the call, so the lists are final on return and no
// spinner or refresh number is needed.
void FilterVCHelper::reSetLedgrModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                       std::int64_t defaultOrgId,
                                       const std::shared_ptr<platform::ui::TableView>& /*tableView*/,
                                       FilterResetMode resetMode) {
  rebuildDependent(
      *filterModal, Titles::Ledgr::Modules::modules(),
      fixedOptions(Values::Ledgr::ledgrDataDictionary(), "searchsdk_filter_ledgr_module_searchin"),
      [defaultOrgId] {
        // The name is wrapped in an optional because optionsOf expects one. These rows have a name
        // in every case, so none is left out.
        return optionsOf<LedgrOrgModules>(
            fetchLedgrModules(defaultOrgId), [](const auto& row) { return std::optional(row.module_name()); },
            [](const auto& row) { return ledgrModuleValue(row.module_id()); });
      },
      resetMode, AlsoWrites::nothing);
}

void FilterVCHelper::reSetBillrModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                       std::int64_t defaultOrgId,
                                       const std::shared_ptr<platform::ui::TableView>& /*tableView*/,
                                       FilterResetMode resetMode) {
  // Follows the same steps as the Ledgr rebuild, but in Default mode the first module also becomes
  // the applied choice. A later resetBackToDefaultState then returns to that module.
  rebuildDependent(
      *filterModal, Titles::Billr::Modules::modules(),
      fixedOptions(Values::Billr::billrDataDictionary(), "searchsdk_filter_billr_module_searchin"),
      [defaultOrgId] {
        return optionsOf<BillrOrgModules>(
            fetchBillrModules(defaultOrgId), [](const auto& row) { return std::optional(row.module_name()); },
            [](const auto& row) { return ledgrModuleValue(row.module_id()); });
      },
      resetMode, AlsoWrites::appliedLayer);
}

void FilterVCHelper::reSetRereverovModules(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                           std::int64_t defaultOrgId,
                                           const std::shared_ptr<platform::ui::TableView>& /*tableView*/,
                                           FilterResetMode resetMode) {
  rebuildDependent(
      *filterModal, Titles::Rereverov::Modules::modules(),
      fixedOptions(Values::Rereverov::rereverovDataDictionary(),
                   "searchsdk_filter_rereverov_module_rereverov_id"),
      [defaultOrgId] {
        // The name may be missing here, and such a row is dropped by optionsOf. The value is the
        // row's own id as text, without the mapping to module types that Ledgr and Billr use.
        return optionsOf<RereverovModules>(
            fetchRereverovModules(defaultOrgId), [](const auto& row) { return row.rereverov_name(); },
            [](const auto& row) { return std::to_string(row.rereverov_id()); });
      },
      resetMode, AlsoWrites::nothing);
}

// The order of steps matters: a missing team-folder module is added first so that the search below
// can find it, then its lists are filled, and last the drop-downs left without options are
// removed. The state's module list may therefore grow or shrink, so callers must not be looping
// over it.
void FilterVCHelper::reSetVaultoFolders(const std::shared_ptr<FilterResultViewModel>& filterModal,
                                        const std::string& defaultTeamId,
                                        const std::shared_ptr<platform::ui::TableView>& /*tableView*/,
                                        FilterResetMode resetMode) {
  const auto edition = FilterVCHelper::currentVaultoEdition();
  const bool enterprise = edition == searchclient::VaultoEdition::enterprise;
  auto& modules = filterModal->filtersResultArray;
  const auto teamFoldersTitle = Titles::Vaulto::Modules::teamFolders();
  // Also brings the module back after an earlier call removed it for a team without folders, so
  // that switching to a team with folders shows it again.
  if (enterprise && !firstDropDown(*filterModal, teamFoldersTitle).first) {
    // The new module starts with the fixed options alone. The team's folders are added further
    // down, and if they cannot be read the module keeps these.
    const OptionLists options(
        fixedOptions(Values::Vaulto::vaultoDataDictionary(), "searchsdk_filter_vaulto_teamfolders"));
    // Right after the first module, or first in an empty list.
    modules.insert(
        modules.begin() + std::min<std::ptrdiff_t>(1, static_cast<std::ptrdiff_t>(modules.size())),
        std::make_shared<DropDownFilterModule>(
            teamFoldersTitle, "VT_folderId", FilterNameAndValueModule(options.firstName, options.firstValue),
            options.names, options.values));
  }

  // The first matching module is taken. The team-folder title counts under every edition, the
  // team-folder locations title just under the team edition.
  std::shared_ptr<DropDownFilterModule> module;
  for (const auto& candidate : modules) {
    auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(candidate);
    if (dropDown && (dropDown->filterName == teamFoldersTitle ||
                     (dropDown->filterName == Titles::Vaulto::Modules::teamFolderLocations() &&
                      edition == searchclient::VaultoEdition::team))) {
      module = std::move(dropDown);
      break;
    }
  }
  // Without a module the store is not read. Folders that could not be read also end as absent,
  // which leaves the choice and lists unchanged.
  const auto folders = module ? fetchVaultoFolders(defaultTeamId) : std::nullopt;
  if (folders) {
    const bool teamFolders = module->filterName == teamFoldersTitle;
    const auto fixedKey =
        teamFolders ? "searchsdk_filter_vaulto_teamfolders" : "searchsdk_filter_vaulto_locations";
    // A team without folders gets no fixed options either, so its lists end up empty. The removal
    // at the end depends on that: a fixed entry left in the list would keep the module on the
    // screen.
    OptionLists options(folders->empty() ? FilterConstants::OptionList{}
                                         : fixedOptions(Values::Vaulto::vaultoDataDictionary(), fixedKey));
    for (const auto& folder : *folders) options.add(folder->folder_name(), folder->folder_id());
    // Comes before the placeholder, which has to overwrite the empty choice that Default mode
    // writes when there are no options. For team folders the default layer moves too, so
    // resetService returns to an option of the current team.
    writeChoice(*module, options, resetMode, teamFolders ? AlsoWrites::defaultLayer : AlsoWrites::nothing);
    // A team without folders leaves nothing to choose: a placeholder stands in.
    if (folders->empty()) {
      // Replaces the choice in either reset mode, so even an applied folder is not put back for a
      // team that has none.
      module->selectionValueName = teamFolders ? "Empty" : "-";
      module->selectionValueKey = kAllFolders;
      if (teamFolders) {
        module->defaultSelectionValueName = "Empty";
        module->defaultSelectionValueKey = kAllFolders;
      }
    }
    writeLists(*module, options);
  }

  // Under the other editions a module without options stays in the state and shows its
  // placeholder.
  if (!enterprise) return;
  // Tests every drop-down, whatever its title, and has to follow writeLists because the backup
  // list written there decides. Date and check-box modules are kept.
  std::erase_if(modules, [](const std::shared_ptr<FilterModule>& candidate) {
    const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(candidate);
    return dropDown && dropDown->filtersBackUp.empty();
  });
}

// The layers come back first and the parents' rebuilds run after, so that a dependent module ends
// the same whether its refresh answers during the rebuild or later.
void FilterVCHelper::resetBackToDefaultState(
    const std::shared_ptr<FilterResultViewModel>& filterResultModal) {
  // Collected instead of run at once, because the Vaulto rebuild can insert and erase modules in
  // the very list this loop goes through, which would invalidate the loop's position.
  std::vector<std::function<void()>> rebuilds;
  for (const auto& module : filterResultModal->filtersResultArray) {
    if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
      // A drop-down without options has nothing to restore, so its choice stays as it is and it
      // starts no rebuild.
      if (dropDown->filtersBackUp.empty()) continue;
      // The applied name picks the parent value, so the dependent options are those of the applied
      // parent, not of the one being dropped. The mode then gives most dependent modules their
      // applied choice within those options.
      if (auto rebuild =
              parentRebuild(filterResultModal, *dropDown, dropDown->currentDefaultSelectionValueName,
                            FilterResetMode::CurrentDefaultSelection)) {
        rebuilds.push_back(std::move(rebuild));
      }
      dropDown->selectionValueName = dropDown->currentDefaultSelectionValueName;
      dropDown->selectionValueKey = dropDown->currentDefaultSelectionValuekey;
    } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module)) {
      // Goes by title as well as type, so a date module under another title keeps its edited
      // range.
      if (date->filterName != Titles::Date::dateModuleName() || date->filtersBackUp.empty()) continue;
      // The server keys are set again together with the range, so the next query sends the bounds
      // under the standard date keys.
      date->fromDateServerKey = FilterConstants::Keys::DateFilterKeys::FROM_DATE;
      date->toDateServerKey = FilterConstants::Keys::DateFilterKeys::TO_DATE;
      date->selection_DateType = date->currentDefaultSelection_DateType;
      date->selection_FromDateValueKey = date->currentDefaultSelection_FromDateValueKey;
      date->selection_ToDateValueKey = date->currentDefaultSelection_ToDateValueKey;
    } else if (const auto checkBox = std::dynamic_pointer_cast<CheckBoxFilterModule>(module)) {
      checkBox->selectionStatus = checkBox->currentDefaultStatus;
    }
  }
  // The rebuilds run in the order of their parents in the list, each holding its own copy of the
  // parent value, so changes to the list by an earlier one do no harm.
  for (const auto& rebuild : rebuilds) rebuild();
}

void FilterVCHelper::resetService(const std::shared_ptr<FilterResultViewModel>& filterResultModal) {
  // A service with several portals goes back to its multi-portal state as part of the defaults;
  // other services keep the flag as it is.
  if (filterResultModal->isMultiPortalService) filterResultModal->isMultiPortalSelected = true;
  std::vector<std::function<void()>> rebuilds;
  for (const auto& module : filterResultModal->filtersResultArray) {
    if (const auto dropDown = std::dynamic_pointer_cast<DropDownFilterModule>(module)) {
      if (dropDown->filtersBackUp.empty()) continue;
      // Moves the edited choice alone. The applied one stays until getFilterSearchQuery commits
      // the edit, unless a rebuild below writes it as well.
      dropDown->selectionValueName = dropDown->defaultSelectionValueName;
      dropDown->selectionValueKey = dropDown->defaultSelectionValueKey;
      // The value of the first option, not of the default.
      if (auto rebuild = parentRebuild(filterResultModal, *dropDown, dropDown->filtersBackUp.front(),
                                       FilterResetMode::Default)) {
        rebuilds.push_back(std::move(rebuild));
      }
    } else if (const auto date = std::dynamic_pointer_cast<DateDropDownFilterModule>(module)) {
      if (date->filterName != Titles::Date::dateModuleName() || date->filtersBackUp.empty()) continue;
      // The bounds are cleared with the type, so a range chosen earlier does not linger behind the
      // all-days choice. The applied range is left for the next commit.
      date->selection_DateType = DateFilterType::allDays;
      date->selection_FromDateValueKey.reset();
      date->selection_ToDateValueKey.reset();
    } else if (const auto checkBox = std::dynamic_pointer_cast<CheckBoxFilterModule>(module)) {
      // The default is forced to unticked along with the edited state, so a box whose default was
      // ticked does not return to that. The applied status is not changed here.
      checkBox->defaultStatus = false;
      checkBox->selectionStatus = false;
    }
  }
  // Runs once every module has its default, so what a rebuild writes to a dependent module is not
  // overwritten by the loop.
  for (const auto& rebuild : rebuilds) rebuild();
}

void FilterVCHelper::resetChartrFilters(
    const std::shared_ptr<DropDownFilterModule>& filterModule,
    const std::shared_ptr<FilterResultViewModel>& /*filterViewModelForService*/, std::int64_t workspaceID) {
  // Gathers both kinds into one list before the module is touched, because the all-portals header
  // depends on the total: one personal and one shared workspace make two, so it is shown.
  Options workspaces;
  for (const auto type :
       {searchclient::ChartrWorkspaceType::personal, searchclient::ChartrWorkspaceType::shared}) {
    // Each kind is read on its own, so a failed read leaves out that kind alone. Workspaces
    // without a name are left out and do not count towards the header.
    appendOptions(workspaces,
                  optionsOf<ChartrWorkspaces>(
                      fetchChartrResults(type), [](const auto& row) { return row.workspace_name(); },
                      [](const auto& row) { return std::to_string(row.workspace_id()); }));
  }
  // The service name picks the text of the all-portals header. The list is rewritten even when no
  // workspace could be read, with the restored id still set as the choice.
  resetPortalList(*filterModule, workspaces, Services::Chartr, workspaceID);
}

void FilterVCHelper::resetLorraFilters(
    const std::shared_ptr<DropDownFilterModule>& filterModule,
    const std::shared_ptr<FilterResultViewModel>& /*filterViewModelForService*/, std::int64_t lorraID) {
  Options wikis;
  // The order of the two types is the order on the screen, and it also decides which wiki is the
  // default when there is just one in the list and so no header.
  for (const std::int64_t wikiType : {0, 1}) {
    appendOptions(wikis, optionsOf<UserLorras>(
                             fetchLorraPortals(wikiType), [](const auto& row) { return row.lorra_name(); },
                             [](const auto& row) { return std::to_string(row.lorra_id()); }));
  }
  // Takes the same path as the workspaces, so a restored wiki becomes the applied and the edited
  // choice while the default stays the first entry.
  resetPortalList(*filterModule, wikis, Services::Lorra, lorraID);
}

}  // namespace searchkit
