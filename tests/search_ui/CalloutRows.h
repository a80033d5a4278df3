/*
 * Builds a results row for tests from JSON, passing it through the search client's own parsing
 * before wrapping it in the row's view model.
 */
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <variant>

#include "search_client/Model/Search/Results/LorraResult.h"
#include "search_ui/Models/ViewModel/LorraResultViewModel.h"

namespace searchkittest {

// The search client's record of `item`, as a results row holds it.
template <typename Record>
std::shared_ptr<const Record> resultOf(const nlohmann::json& item) {
  // std::get throws when the variant holds its other alternative, so an item that does not parse
  // into a record ends the test here.
  return std::get<std::shared_ptr<Record>>(Record::fromDictionary(item));
}

// A wiki page row: page 41 of wiki 42.
inline std::shared_ptr<searchkit::LorraResultViewModel> wikiPageRow() {
  // The ids are given as text, while author_kuid and last_modified_time are numbers; keep these
  // kinds when changing values.
  return std::make_shared<searchkit::LorraResultViewModel>(
      resultOf<searchclient::LorraResult>({{"page_id", "41"},
                                           {"lorra_id", "42"},
                                           {"lorra_category_id", "43"},
                                           {"type", "2"},
                                           {"page", "Plan"},
                                           {"author_kuid", 88},
                                           {"author_display_name", "Di"},
                                           {"last_modified_time", 4000}}));
}

}  // namespace searchkittest
