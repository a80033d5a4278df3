/*
 * Declares the cell data of a rereverov result; the source of random digits is a parameter with
 * the system's as default, so a caller can supply predictable digits instead.
 */
#pragma once

#include <memory>
#include <string>

#include "search_ui/Models/ViewModel/RereverovResultViewModal.h"
#include "search_ui/Models/ViewModel/SearchResultCellDataModal.h"

namespace searchkit {

// The row of a record found through a rereverov.
class RereverovSearchResultCellData final : public SearchResultCellDataModal {
 public:
  RereverovSearchResultCellData(std::string serviceName,
                                const std::shared_ptr<const RereverovResultViewModal>& searchResultItem,
                                const RandomDigitSource& randomDigit = systemRandomDigits());
};

}  // namespace searchkit
