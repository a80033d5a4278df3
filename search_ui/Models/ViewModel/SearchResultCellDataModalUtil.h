#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

class ResultViewModel;

// Builds a row's display data by its service.
class SearchResultCellDataModalUtil {
 public:
  // The service's cell data for the row; none for a key of no searchable service, and none (with
  // a warning line) for a row that is not of the service's own kind.
  static std::shared_ptr<SearchResultCellDataModal> getSearchCellData(
      const std::string& serviceName, const std::shared_ptr<const ResultViewModel>& searchResultItem,
      const SearchResultCellDataModal::RandomDigitSource& randomDigit =
          SearchResultCellDataModal::systemRandomDigits());
};

}  // namespace searchkit
