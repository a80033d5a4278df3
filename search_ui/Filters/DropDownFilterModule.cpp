/*
 * Starts a drop-down with the given default in its default, current default and selection, and
 * with every option listed.
 */
#include "search_ui/Filters/DropDownFilterModule.h"

namespace searchkit {

// Names are copied into searchResults before the move into filtersBackUp. This relies on the class
// declaring them in that order, as declaration order decides initialisation.
DropDownFilterModule::DropDownFilterModule(std::string filtername, std::string key,
                                           const FilterNameAndValueModule& defaultValueModule,
                                           std::vector<std::string> filternames,
                                           NamesToValues filterNameVsValues)
    : filterName(std::move(filtername)),
      serverKey(std::move(key)),
      defaultSelectionValueName(defaultValueModule.name),
      defaultSelectionValueKey(defaultValueModule.value),
      currentDefaultSelectionValueName(defaultValueModule.name),
      currentDefaultSelectionValuekey(defaultValueModule.value),
      selectionValueName(defaultValueModule.name),
      selectionValueKey(defaultValueModule.value),
      searchResults(filternames),
      filtersBackUp(std::move(filternames)),
      filterNameServerValuePairs(std::move(filterNameVsValues)) {}

}  // namespace searchkit
