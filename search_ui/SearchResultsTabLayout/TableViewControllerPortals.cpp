#include "search_ui/SearchResultsTabLayout/TableViewController.h"

namespace searchkit {

void TableViewController::allPortalToSingle(const std::shared_ptr<Portal>&) {}
void TableViewController::singlePortalToAllPortal(const std::shared_ptr<Portal>&) {}
void TableViewController::changeCurrentPortalTo(const std::shared_ptr<Portal>&) {}
void TableViewController::changeSortBy(SortByType, const std::shared_ptr<Portal>&, const std::string&) {}
void TableViewController::changeCurrentFilter(const std::shared_ptr<DropDownFilterModule>&, const std::string&) {}
void TableViewController::sendLoadMorePortalCall() {}
TableViewController::FilterQuery TableViewController::getCurrentActiveFilters(const std::string&) { return {}; }

}  // namespace searchkit
