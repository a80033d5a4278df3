/*
 * Turns a help-desk record's creation time into display text, with zero read as no time.
 */
#include "search_ui/Models/ViewModel/HelpaResultViewModel.h"

namespace searchkit {

std::string HelpaResultViewModel::getCreateTime() const {
  const auto created = helpaResult->getCreatedTime();
  return created == 0 ? std::string() : displayableDate(created);
}

}  // namespace searchkit
