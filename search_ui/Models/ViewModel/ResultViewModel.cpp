/*
 * Implements two helpers for row classes: one takes the first usable text, so that (absent, "",
 * "a") gives "a", the other formats a time.
 */
#include "search_ui/Models/ViewModel/ResultViewModel.h"

#include "search_ui/Utils/DateUtils.h"

namespace searchkit {

std::optional<std::string> ResultViewModel::firstNonEmpty(
    std::initializer_list<std::optional<std::string>> texts) {
  for (const auto& text : texts) {
    if (text && !text->empty()) return text;
  }
  return std::nullopt;
}

std::string ResultViewModel::displayableDate(std::int64_t milliseconds) {
  return DateUtils::getDisaplayableDate(milliseconds);
}

}  // namespace searchkit
